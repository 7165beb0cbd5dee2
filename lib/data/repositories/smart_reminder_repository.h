#pragma once

#include <QDate>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

#include "data/services/calendar/busy_time_source.h"

// Plans reminders and follow-ups around the user's busy time.
class SmartReminderRepository {
public:
    // Whether a date lies in a rest period.
    using CycleDayTest = std::function<bool(const QDate &)>;
    // The completion flags of the five prayers of a date.
    using CompletionLookup = std::function<QMap<QString, bool>(const QDate &)>;

    // Without the two functions the repository uses its own defaults.
    explicit SmartReminderRepository(std::shared_ptr<BusyTimeSource> source, CycleDayTest cycleDay = {},
                                     CompletionLookup completion = {})
        : m_source(std::move(source)), _cycleDay(std::move(cycleDay)), _completion(std::move(completion))
    {
    }
    virtual ~SmartReminderRepository() = default;

    BusyTimeSource &busyTimeSource() const { return *m_source; }
    const CycleDayTest &cycleDayTest() const { return _cycleDay; }
    const CompletionLookup &completionLookup() const { return _completion; }

private:
    std::shared_ptr<BusyTimeSource> m_source;
    CycleDayTest _cycleDay;
    CompletionLookup _completion;
};
