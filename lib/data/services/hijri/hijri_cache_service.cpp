/*
 * Answers Hijri date lookups by region. Sri Lanka days are looked for in process memory, then in
 * the preferences store, then at the backend; for other regions the converter computes the date on
 * the spot. A day without a usable row of its own leads to a load of its whole month, which places
 * the days from the announced rows and writes them to memory and store. If that load fails, the
 * gaps are reckoned from days already known, or filled by the converter. The shared state has no
 * lock, so the calls belong on one thread.
 */
#include "data/services/hijri/hijri_cache_service.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <stdexcept>

#include "backend/backend_client.h"
#include "data/services/diagnostics/app_log.h"
#include "data/services/hijri/backend_sri_lanka_hijri_source.h"
#include "data/services/hijri/sri_lanka_hijri_source.h"
#include "data/services/hijri/umm_al_qura_table.h"
#include "data/services/refresh_service.h"
#include "utils/day_key.h"
#include "utils/guarded.h"
#include "utils/shared_stores.h"

const QString HijriCacheService::kSriLanka = QStringLiteral("Sri Lanka");

namespace {

// These texts are written to the store, in day entries and month marks, and compared when read
// back. Changing one makes existing entries stop matching.
const QString kSupabase = QStringLiteral("supabase");
const QString kLibrary = QStringLiteral("library");
const QString kMixed = QStringLiteral("mixed");

// Sri Lanka days only: the Umm al-Qura calendar is computed afresh for every
// read, so the two calendars can never serve each other's dates.
struct HijriMemory {
    // Announced, reckoned and converter days lie here side by side; an entry does not tell which
    // kind it is.
    QHash<QDate, HijriDateInfo> days;
    // Month keys whose refresh was started, or whose load ended, in this run. They keep reads of
    // known days from asking the backend again each time.
    QSet<QString> refreshedThisSession;
    std::shared_ptr<SriLankaHijriSource> source =
        std::make_shared<BackendSriLankaHijriSource>(BackendClient::instance());
};

HijriMemory &memory()
{
    // Built on the first call, so the backend client is not requested during static
    // initialisation.
    static HijriMemory instance;
    return instance;
}

SriLankaHijriSource &source()
{
    if (!memory().source)
        throw std::runtime_error("no source of announced Hijri dates");
    return *memory().source;
}

} // namespace

void HijriCacheService::setSriLankaSource(std::shared_ptr<SriLankaHijriSource> newSource)
{
    // Null puts the backend source back. Days already in memory stay, whichever source they came
    // from.
    memory().source = newSource ? std::move(newSource)
                                : std::make_shared<BackendSriLankaHijriSource>(BackendClient::instance());
}

void HijriCacheService::resetForTests()
{
    // The source and the preferences store are left alone, so stored days can still be read
    // afterwards.
    memory().days.clear();
    memory().refreshedThisSession.clear();
}

// 9 March 2025 gives "2025-03". The same key serves the session set and the stored month mark.
QString HijriCacheService::_monthKey(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM")); }

// ---- reads -----------------------------------------------------------------

QCoro::Task<HijriDateInfo> HijriCacheService::getHijriForDate(QDate date, QString region)
{
    // The comparison is exact, including case. Other regions get the converter's own month names,
    // and nothing is cached for them.
    if (region != kSriLanka)
        co_return _libraryInfo(date, false);
    if (auto it = memory().days.constFind(date); it != memory().days.constEnd()) {
        _maybeRefreshMonth(date);
        co_return HijriDateInfo(*it);
    }
    // A missing entry and a damaged one both come back empty, and the date is then fetched.
    if (auto stored = _readFromDisk(date)) {
        memory().days.insert(date, *stored);
        _maybeRefreshMonth(date);
        co_return std::move(*stored);
    }
    // A day answered by its own row does not mark the month as refreshed, so a later read from
    // memory can still start the month's load.
    co_return co_await _fetchAndCacheSriLankaDate(date);
}

QCoro::Task<QMap<int, HijriDateInfo>> HijriCacheService::getHijriForMonth(QDate date, QString region)
{
    const QDate first(date.year(), date.month(), 1);
    QMap<int, HijriDateInfo> days;
    if (region != kSriLanka) {
        for (int day = 1; day <= first.daysInMonth(); ++day)
            days.insert(day, _libraryInfo(first.addDays(day - 1), false));
        co_return days;
    }
    // Only memory is checked, up to the first gap; the month load itself looks in the store before
    // it asks the backend.
    bool missing = false;
    for (int day = 1; day <= first.daysInMonth() && !missing; ++day)
        missing = !memory().days.contains(first.addDays(day - 1));
    if (missing)
        co_await _fetchAndCacheSriLankaMonth(first);
    // Does nothing after a load that reached the backend or failed there, since both mark the
    // month. It matters when all the days were already in memory.
    _maybeRefreshMonth(first);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        if (auto it = memory().days.constFind(first.addDays(day - 1)); it != memory().days.constEnd())
            days.insert(day, *it);
    }
    co_return days;
}

QCoro::Task<OrderedVariantMap> HijriCacheService::getHijriOverrideMap(QDate date, QString region)
{
    const HijriDateInfo info = co_await getHijriForDate(date, region);
    // The weekday comes from the Gregorian date and is named in English whatever the device
    // language.
    const QString weekday = QLocale(QLocale::English).dayName(date.dayOfWeek(), QLocale::LongFormat);
    co_return OrderedVariantMap{
        {QStringLiteral("date"), QStringLiteral("%1-%2-%3").arg(info.day).arg(info.monthName).arg(info.year)},
        {QStringLiteral("format"), QStringLiteral("DD-MM-YYYY")},
        {QStringLiteral("day"), QString::number(info.day)},
        {QStringLiteral("weekday"),
         QVariant::fromValue(OrderedVariantMap{{QStringLiteral("en"), weekday}, {QStringLiteral("ar"), QString()}})},
        {QStringLiteral("month"), QVariant::fromValue(OrderedVariantMap{{QStringLiteral("number"), info.month},
                                                                        {QStringLiteral("en"), info.monthName},
                                                                        {QStringLiteral("ar"), QString()}})},
        {QStringLiteral("year"), QString::number(info.year)},
        {QStringLiteral("designation"),
         QVariant::fromValue(OrderedVariantMap{{QStringLiteral("abbreviated"), QStringLiteral("AH")},
                                               {QStringLiteral("expanded"), QStringLiteral("Anno Hegirae")}})},
    };
}

// ---- the backend -----------------------------------------------------------

QCoro::Task<HijriDateInfo> HijriCacheService::_fetchAndCacheSriLankaDate(QDate date)
{
    // Tries the day's own row, then the month around it. An exception on the way leads to the
    // stored copy and finally to the converter, so a backend failure still yields a date.
    try {
        const std::optional<QVariantMap> row = co_await source().fetchDay(date);
        std::optional<HijriDateInfo> announced;
        if (row) {
            try {
                announced = _rowToHijriDateInfo(*row);
            } catch (const std::invalid_argument &error) {
                // Never stored: the day is placed from the month's other rows instead.
                AppLog::d(QStringLiteral("⚠️ Skipped a malformed Hijri row: ") + QString::fromUtf8(error.what()));
            }
        }
        if (announced) {
            _saveToDisk(date, *announced, kSupabase);
            memory().days.insert(date, *announced);
            co_return std::move(*announced);
        }
        // Without a usable row the day is counted from its neighbours: if the only anchor puts day
        // 1 of a Hijri month on 1 March, 10 March becomes day 10.
        co_await _fetchAndCacheSriLankaMonth(date);
        // The load returns no result and handles backend failures itself, so the outcome is picked
        // up from memory.
        if (auto it = memory().days.constFind(date); it != memory().days.constEnd())
            co_return HijriDateInfo(*it);
    } catch (...) {
        try {
            // The caller found no stored entry earlier, but another load may have written one
            // while this one was waiting.
            if (auto stored = _readFromDisk(date)) {
                memory().days.insert(date, *stored);
                co_return std::move(*stored);
            }
        } catch (...) {
            // A stored value that does not decode is as good as none here.
        }
    }
    co_return _cacheLibraryDay(date);
}

// Loads the Gregorian month that contains the date: first from the store, then, unless it is known
// to be fully announced, from the backend. New rows replace what memory held, whereas the fallback
// after a failure fills only the gaps.
QCoro::Task<> HijriCacheService::_fetchAndCacheSriLankaMonth(QDate date)
{
    const QDate first(date.year(), date.month(), 1);
    const int length = first.daysInMonth();
    const QDate last = first.addDays(length - 1);
    const QString monthKey = _monthKey(first);

    bool missing = false;
    for (int day = 0; day < length; ++day) {
        const QDate current = first.addDays(day);
        if (memory().days.contains(current))
            continue;
        // Stored days are brought in even when the backend is asked next, because they are the
        // anchors if the request fails.
        if (auto stored = _readFromDisk(current))
            memory().days.insert(current, *stored);
        else
            missing = true;
    }
    // The mark alone is not enough: a day that is neither in memory nor readable from the store
    // forces a fetch.
    if (!missing && _readMeta(monthKey) == kSupabase)
        co_return; // every day had its own row at the last fetch

    try {
        // The three queries run side by side.
        auto inMonthTask = source().fetchRange(first, last);
        // The nearest rows outside the month anchor the days before its first and after its last
        // announced day.
        auto beforeTask = source().fetchLatestBefore(first);
        auto afterTask = source().fetchEarliestAfter(last);
        const QList<QVariantMap> inMonth = co_await std::move(inMonthTask);
        const std::optional<QVariantMap> before = co_await std::move(beforeTask);
        const std::optional<QVariantMap> after = co_await std::move(afterTask);

        QList<QVariantMap> rows;
        if (before)
            rows << *before;
        rows << inMonth;
        if (after)
            rows << *after;
        // One usable row is enough to place every day of the month, so the converter branch below
        // fills either the whole month or none of it.
        const QMap<int, HijriDateInfo> placed = sriLankaMonthFromRows(first.year(), first.month(), rows);
        for (int day = 1; day <= length; ++day) {
            const QDate current = first.addDays(day - 1);
            if (auto it = placed.constFind(day); it != placed.constEnd()) {
                memory().days.insert(current, *it);
                // A day counted from rows is stored under the same source as an announced one;
                // only the month mark tells whether every day had its own row.
                _saveToDisk(current, *it, kSupabase);
            } else {
                _cacheLibraryDay(current);
            }
        }
        // Only well-formed rows count: a month with a bad row is fetched again
        // until the row is mended.
        QSet<QDate> announcedDays;
        // A set of dates, so duplicate rows for one day count once.
        for (const QVariantMap &row : inMonth) {
            try {
                announcedDays.insert(_anchorFromRow(row).date);
            } catch (const std::invalid_argument &) {
                // Already reported while the month was reckoned.
            }
        }
        // In a 30-day month, 30 distinct dates mark it complete, while 29 leave it mixed, and a
        // later run asks the backend again.
        _saveMeta(monthKey, announcedDays.size() == length ? kSupabase : kMixed);
        // Marked before the refresh signal: a listener that reads the month at once would
        // otherwise start another load, and with it another signal.
        memory().refreshedThisSession.insert(monthKey);
        RefreshService::instance().triggerRefresh(QStringLiteral("hijri_calendar"));
    } catch (...) {
        // No month mark is written here, so an incomplete month is tried again in a later run,
        // while the session entry stops repeated attempts from reads in this one.
        _reckonFromKnownDays(first, length);
        memory().refreshedThisSession.insert(monthKey);
    }
}

void HijriCacheService::_reckonFromKnownDays(const QDate &first, int length)
{
    // Collected before any gap is filled, so a day reckoned below never becomes an anchor for the
    // next. If only 10 March is known, as day 9, the month starts on 2 March and 12 March becomes
    // day 11.
    std::vector<Anchor> anchors;
    for (int day = 0; day < length; ++day) {
        const QDate current = first.addDays(day);
        if (auto it = memory().days.constFind(current); it != memory().days.constEnd())
            anchors.push_back(Anchor{current, *it});
    }
    for (int day = 0; day < length; ++day) {
        const QDate current = first.addDays(day);
        if (memory().days.contains(current))
            continue;
        // Empty only when no day of the month was known; the converter then supplies all of them.
        if (auto reckoned = _deriveFromAnchors(current, anchors))
            memory().days.insert(current, *reckoned); // a guess: kept for this run only
        else
            _cacheLibraryDay(current);
    }
}

void HijriCacheService::_maybeRefreshMonth(const QDate &date)
{
    const QString monthKey = _monthKey(date);
    if (memory().refreshedThisSession.contains(monthKey))
        return;
    // Entered before the load starts, because reads arriving while it waits would each start one
    // more.
    memory().refreshedThisSession.insert(monthKey);
    spawnGuarded(QStringLiteral("Hijri month refresh failed"), _fetchAndCacheSriLankaMonth(date));
}

HijriDateInfo HijriCacheService::_cacheLibraryDay(const QDate &date)
{
    // Sri Lanka month names are used, so converter days match the announced days around them.
    const HijriDateInfo info = _libraryInfo(date, true);
    // Memory is filled first, so the day is kept for this run even if storing it fails.
    memory().days.insert(date, info);
    try {
        _saveToDisk(date, info, kLibrary);
    } catch (...) {
        // The converter can give this day again at any time.
    }
    return info;
}

// ---- the preferences store -------------------------------------------------

void HijriCacheService::_saveToDisk(const QDate &date, const HijriDateInfo &info, const QString &source)
{
    const QJsonObject json{{QStringLiteral("day"), info.day},
                           {QStringLiteral("month"), info.month},
                           {QStringLiteral("year"), info.year},
                           {QStringLiteral("monthName"), info.monthName},
                           {QStringLiteral("source"), source}};
    sharedPreferences().setString(QStringLiteral("hijri_cache_") + dayKey(date),
                            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

std::optional<HijriDateInfo> HijriCacheService::_readFromDisk(const QDate &date)
{
    const QString key = QStringLiteral("hijri_cache_") + dayKey(date);
    const auto text = sharedPreferences().getString(key);
    if (!text)
        return std::nullopt;
    // Text that is not JSON gives an empty object, which fails the checks below like any other
    // damaged entry.
    const QJsonObject json = QJsonDocument::fromJson(text->toUtf8()).object();
    const auto integer = [&json](const char *name, int first, int last) -> std::optional<int> {
        const QJsonValue value = json.value(QLatin1String(name));
        // For a fraction toInt() gives 0, so 12.5 is compared with 0 and refused instead of being
        // cut to 12.
        if (!value.isDouble() || value.toDouble() != double(value.toInt()))
            return std::nullopt;
        const int number = value.toInt();
        if (number < first || number > last)
            return std::nullopt;
        return number;
    };
    const QJsonValue name = json.value(QLatin1String("monthName"));
    const std::optional<int> day = integer("day", 1, 30);
    const std::optional<int> month = integer("month", 1, 12);
    // The converter table's first and last years are the limits, as they are for backend rows.
    const std::optional<int> year = integer("year", ummAlQuraMonths().front().year, ummAlQuraMonths().back().year);
    if (!name.isString() || !day || !month || !year) {
        // Kept as a failure, the damaged entry would fail this date on every
        // read: it counts as a miss, and the date obtained again is written
        // over it.
        AppLog::d(QStringLiteral("⚠️ The stored Hijri date under ") + key
                  + QStringLiteral(" does not decode; obtaining it again"));
        return std::nullopt;
    }
    HijriDateInfo info{*day, *month, *year, name.toString()};
    // For backend days the name is looked up again from the month number, so a differently spelled
    // stored name is replaced. Converter days keep the name they were stored with.
    if (json.value(QLatin1String("source")).toString() == kSupabase)
        info.monthName = _sriLankaMonthName(info.month, info.monthName);
    return info;
}

void HijriCacheService::_saveMeta(const QString &monthKey, const QString &meta)
{
    // One mark per month, kept apart from the day entries and written after them.
    sharedPreferences().setString(QStringLiteral("hijri_meta_") + monthKey, meta);
}

QString HijriCacheService::_readMeta(const QString &monthKey)
{
    // A month without a mark does not count as fully announced, so its load goes on to the
    // backend.
    return sharedPreferences().getString(QStringLiteral("hijri_meta_") + monthKey).value_or(QString());
}
