/*
 * Answers the day's content from the first source that has it: the preferences cache for the local
 * day, then the backend row, then a built-in entry. fetchFromSupabase handles a failed query
 * itself and marks its result as not cacheable, while getDailyContent catches whatever else goes
 * wrong from the fetch on. The cache is spread over one key per field plus a date key, and it
 * counts only when the date matches and the four fields are present.
 */
#include "data/services/library/supabase_daily_content_service.h"

#include <array>
#include <exception>

#include "backend/backend_client.h"
#include "data/services/library/daily_content_day.h"
#include "utils/crash_reporter.h"
#include "utils/shared_stores.h"

namespace {

// These names serve both as the keys of the returned map and as the endings of the cache keys, so
// renaming one also abandons the values stored under it.
const QString kCategory = QStringLiteral("category");
const QString kArabic = QStringLiteral("arabic");
const QString kEnglish = QStringLiteral("english");
const QString kSource = QStringLiteral("source");
// The cache, in the order it is written; the date goes last.
const std::array<QString, 4> kFields{kCategory, kArabic, kEnglish, kSource};
const QString kCachePrefix = QStringLiteral("supabase_daily_content_cache_");
const QString kSupabaseDateKey = QStringLiteral("supabase_daily_content_date");

struct Fallback {
    const char *category;
    const char *arabic;
    const char *english;
    const char *source;
};

// Chosen by position, so the order decides which entry a day falls back to.
constexpr std::array<Fallback, 3> kFallbacks{{
    {"Trust in Allah", "وَمَن يَتَوَكَّلْ عَلَى اللَّهِ فَهُوَ حَسْبُهُ",
     "And whoever relies upon Allah - then He is sufficient for him.", "Quran 65:3"},
    {"Good Character", "خَيْرُ النَّاسِ أَنْفَعُهُمْ لِلنَّاسِ", "The best of people are those who benefit others.",
     "Hadith"},
    {"Divine Mercy", "لَا يُكَلِّفُ اللَّهُ نَفْسًا إِلَّا وُسْعَهَا", "Allah does not burden a soul beyond that it can bear.",
     "Quran 2:286"},
}};

// What the backend gave for the day, and whether it may stand for the day.
struct Fetched {
    SupabaseDailyContentService::Entry entry;
    // False only for the entry that stands in after a failed query; caching that would keep the
    // backend from being asked again that day.
    bool cacheable = true;
};

// A missing column, a JSON null and a number all give nullopt; an empty string still counts as
// text.
std::optional<QString> textOf(const QJsonObject &row, const QString &column)
{
    const QJsonValue value = row.value(column);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QCoro::Task<Fetched> fetchFromSupabase(BackendClient &backend, int dayIndex)
{
    // A missing client is not the query's failure: it fails the whole call.
    if (!backend.isInitialized())
        throw BackendNotInitializedError();
    std::optional<QJsonObject> row;
    try {
        // The offset runs from 0 to 99, so the rows repeat within the year: day indexes 50, 150,
        // 250 and 350 all ask for row 50.
        const qint64 offset = dayIndex % 100;
        row = co_await backend.from(QStringLiteral("hadiths"))
                  .select(QStringLiteral("text, source, category"))
                  .range(offset, offset)
                  .maybeSingle();
    } catch (...) {
        CrashReporter::log(QStringLiteral("Error fetching from Supabase: ") + describeException(std::current_exception()));
        co_return Fetched{SupabaseDailyContentService::_getFallbackContent(dayIndex), false};
    }
    // A row whose text is missing or not a string is treated like no row at all: the built-in
    // entry becomes the day's content and is cached.
    const std::optional<QString> text = row ? textOf(*row, QStringLiteral("text")) : std::nullopt;
    if (!text)
        co_return Fetched{SupabaseDailyContentService::_getFallbackContent(dayIndex), true};
    // The query does not select Arabic text, so that value is empty, but its key must be there for
    // the map to keep its four keys. A missing category or source gets a general label.
    co_return Fetched{{{kCategory, textOf(*row, kCategory).value_or(QStringLiteral("Islamic Teaching"))},
                       {kArabic, QString()},
                       {kEnglish, *text},
                       {kSource, textOf(*row, kSource).value_or(QStringLiteral("Hadith"))}},
                      true};
}

// Called inside the try block of getDailyContent, so a refused write is logged there and the
// built-in entry is returned; the exception does not reach the caller.
void requireDailyContentCached(bool written)
{
    if (!written)
        throw PreferencesError("the daily content could not be cached");
}

} // namespace

SupabaseDailyContentService::Entry SupabaseDailyContentService::_getFallbackContent(int dayIndex)
{
    // The index must not be negative because of the cast. Index 364 gives 364 % 3 = 1, the "Good
    // Character" entry.
    const Fallback &fallback = kFallbacks[std::size_t(dayIndex) % kFallbacks.size()];
    return {{kCategory, QString::fromUtf8(fallback.category)},
            {kArabic, QString::fromUtf8(fallback.arabic)},
            {kEnglish, QString::fromUtf8(fallback.english)},
            {kSource, QString::fromUtf8(fallback.source)}};
}

QCoro::Task<SupabaseDailyContentService::Entry> SupabaseDailyContentService::getDailyContent(const Clock &clock,
                                                                                             BackendClient *backend)
{
    const DailyContentDay day = DailyContentDay::of(clock);
    // Fetched outside the try block, so a failure to get the store reaches the caller and is not
    // covered by the built-in entry.
    Preferences &preferences = sharedPreferences();
    if (preferences.getString(kSupabaseDateKey) == day.key) {
        Entry cached;
        for (const QString &field : kFields) {
            if (const auto value = preferences.getString(kCachePrefix + field))
                cached.insert(field, *value);
        }
        // The map holds one value per field, so a full size means none is missing. A partly
        // written cache is ignored and fetched again.
        if (cached.size() == int(kFields.size()))
            co_return cached;
    }
    try {
        // The process's client is looked up inside the try block, so a failure there, like a
        // client that is not initialized, also ends in the built-in entry.
        const Fetched fetched = co_await fetchFromSupabase(backend ? *backend : BackendClient::instance(), day.index);
        if (fetched.cacheable) {
            for (const QString &field : kFields)
                requireDailyContentCached(preferences.setString(kCachePrefix + field, fetched.entry.value(field)));
            // The date is written last, so a write that fails halfway does not mark a mix of old
            // and new fields as today's content.
            requireDailyContentCached(preferences.setString(kSupabaseDateKey, day.key));
        }
        co_return fetched.entry;
    } catch (...) {
        CrashReporter::log(QStringLiteral("Error fetching daily content from Supabase: ")
                           + describeException(std::current_exception()));
    }
    co_return _getFallbackContent(day.index);
}
