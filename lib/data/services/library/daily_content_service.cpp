/*
 * Picks the day's text from a fixed list by day of the year and keeps it in the preferences under
 * two keys, the text and the day it belongs to. A call on the same local day returns the stored
 * text; otherwise the text is built again and both keys are written.
 */
#include "data/services/library/daily_content_service.h"

#include <array>

#include "data/services/library/daily_content_day.h"
#include "utils/shared_stores.h"

namespace {

struct Entry {
    const char *category;
    const char *english;
    const char *source;
};

// The position decides the day, so inserting, removing or reordering entries changes which text a
// day gets. A text already cached for today stays until the day changes.
constexpr std::array<Entry, 15> kEntries{{
    {"Trust in Allah", "And whoever relies upon Allah - then He is sufficient for him.", "Quran 65:3"},
    {"Divine Mercy", "Allah does not burden a soul beyond that it can bear.", "Quran 2:286"},
    {"Fear of Allah", "And whoever fears Allah - He will make for him a way out.", "Quran 65:2"},
    {"Righteous Deeds",
     "And whoever does righteous deeds, whether male or female, while being a believer - those will enter Paradise.",
     "Quran 4:124"},
    {"Divine Power", "And it is He who created the heavens and earth in truth.", "Quran 6:73"},
    {"Good Character", "The best of people are those who benefit others.", "Hadith"},
    {"Seeking Knowledge", "Whoever travels a path in search of knowledge, Allah will make easy for him a path to Paradise.",
     "Hadith"},
    {"Compassion", "The believer is not one who eats his fill while his neighbor goes hungry.", "Hadith"},
    {"Service to Others", "The most beloved of people to Allah are those who are most beneficial to people.", "Hadith"},
    {"Charity", "The best charity is that given in Ramadan.", "Hadith"},
    {"Comprehensive Dua",
     "Our Lord, give us good in this world and good in the Hereafter, and protect us from the punishment of the Fire.",
     "Quran 2:201"},
    {"Ease and Guidance", "My Lord, expand for me my breast and ease for me my task.", "Quran 20:25-26"},
    {"Comprehensive Supplication", "O Allah, forgive me, have mercy on me, guide me, grant me health, and provide for me.",
     "Hadith"},
    {"Guidance and Mercy",
     "Our Lord, do not let our hearts deviate after You have guided us, and grant us mercy from Yourself.", "Quran 3:8"},
    {"Recognition of Allah", "O Allah, You are my Lord, there is no deity except You. You created me and I am Your servant.",
     "Hadith"},
}};

const QString kDateKey = QStringLiteral("daily_content_date");
const QString kCacheKey = QStringLiteral("daily_hadith_cache");

// Turns a refused write into an exception, which getDailyContent passes on to its caller.
void requireDailyTextCached(bool written)
{
    if (!written)
        throw PreferencesError("the daily text could not be cached");
}

} // namespace

QString DailyContentService::_getDailyContent(int dayIndex)
{
    // The index must not be negative, since the cast would turn it into a huge number. The list
    // starts again every 15 days: index 364 gives 364 % 15 = 4, the "Divine Power" entry.
    const Entry &entry = kEntries[std::size_t(dayIndex) % kEntries.size()];
    return QString::fromUtf8(entry.category) + QStringLiteral("\n\"") + QString::fromUtf8(entry.english)
           + QStringLiteral("\"\n") + QString::fromUtf8(entry.source);
}

QCoro::Task<QString> DailyContentService::getDailyContent(const Clock &clock)
{
    Preferences &preferences = sharedPreferences();
    const DailyContentDay day = DailyContentDay::of(clock);
    // On the first run there is no stored date, which compares unequal and leads to a fresh text.
    if (preferences.getString(kDateKey) == day.key) {
        const QString cached = preferences.getString(kCacheKey).value_or(QString());
        // An empty or missing text under today's date counts as no cache and is built again.
        if (!cached.isEmpty())
            co_return cached;
    }
    const QString text = _getDailyContent(day.index);
    // The text goes first and the date last. If the second write fails, the old date stays and the
    // next call rebuilds the text; the other way round, today's date could vouch for yesterday's
    // text.
    requireDailyTextCached(preferences.setString(kCacheKey, text));
    requireDailyTextCached(preferences.setString(kDateKey, day.key));
    co_return text;
}
