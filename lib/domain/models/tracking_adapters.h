#pragma once

#include "box_store/box_type_adapter.h"
#include "domain/models/achievement.h"
#include "domain/models/prayer_streak.h"

// Both write a count byte, then for each field its index byte and its tagged
// value. Reading keeps the last value of a repeated index, ignores indexes the
// record does not know, and gives an absent or null field its default. A
// field of another kind than the record's fails the read.

// Field 2 (lastPrayerDate) has no default: a body without it is not a record.
class PrayerStreakAdapter : public TypedBoxAdapter<PrayerStreak> {
public:
    static constexpr int kTypeId = 0;
    int typeId() const override { return kTypeId; }

protected:
    PrayerStreak readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const PrayerStreak &record) const override;
};

class AchievementAdapter : public TypedBoxAdapter<Achievement> {
public:
    static constexpr int kTypeId = 1;
    int typeId() const override { return kTypeId; }

protected:
    Achievement readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const Achievement &record) const override;
};
