/*
 * Drives a calendar page made of a month grid and the prayer times of one selected day. The
 * focused month and the selected day are separate: paging moves the first and leaves the second
 * alone. Changes to either are pushed to the grid by syncGrid() and then start coroutines that
 * fetch the day's times or the month's completion marks. Those coroutines hold a QPointer to the
 * model and test it after waiting, before they write any member. Nothing is fetched until start(),
 * a selection or a month change.
 */
#include "ui/features/calendars/view_models/prayer_calendar_model.h"

#include <QLocale>
#include <QPointer>

#include <vector>

#include "data/repositories/cycle_tracking_repository.h"
#include "domain/models/prayer_day_times.h"
#include "data/repositories/streak_repository.h"
#include "data/services/user_profile_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/calendars/view_models/month_grid_layout.h"
#include "ui/features/calendars/view_models/prayer_calendar_day_source.h"
#include "utils/clock.h"
#include "utils/desktop_date_format.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"
#include "utils/service_locator.h"

namespace {

// Pairs the name given to the view with the key under which the day's map holds the time.
struct Entry {
    const char *name;
    const char *key;
};
// Listed in the order of the day, which currentKey() depends on: the last entry that has passed
// wins.
constexpr Entry kEntries[] = {{"Fajr", "fajr"},   {"Sunrise", "sunrise"}, {"Dhuhr", "dhuhr"},
                              {"Asr", "asr"},     {"Maghrib", "maghrib"}, {"Isha", "isha"}};
// Shown after the six main rows and not considered by currentKey().
constexpr Entry kExtras[] = {{"Sahr", "sehr"}, {"Asr (Hanafi)", "asr_hanafi"}};

// A missing key and a null value both come back as an empty text, which rows() takes as no row.
QString textOf(const PrayerDayMap &times, const char *key)
{
    const QVariant value = times.value(QLatin1String(key));
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

PrayerCalendarServices PrayerCalendarServices::defaults()
{
    PrayerCalendarServices services;
    services.now = []() { return locatedNow(); };
    services.loadDay = [](QDate date) -> QCoro::Task<PrayerDayMap> {
        // The source lives in this coroutine's frame, so it outlasts load(), which still reads its
        // hijriOverride member after suspending.
        const PrayerCalendarDaySource source = PrayerCalendarDaySource::defaults();
        QCoro::Task<PrayerDayMap> loading = source.load(date);
        const PrayerDayMap day = co_await std::move(loading);
        co_return day;
    };
    services.completionForDate = [](QDate date) {
        return sl.get<StreakRepository>()->getPrayerCompletionForDate(date.startOfDay());
    };
    services.restDays = []() -> QCoro::Task<QList<QDate>> {
        QList<QDate> days;
        // With cycle tracking off, the repository is not asked and the list stays empty.
        if (!sl.get<UserProfileService>()->isCycleTrackingEnabled())
            co_return days;
        const QList<QDateTime> dates = co_await sl.get<CycleTrackingRepository>()->getAllCycleDates();
        for (const QDateTime &date : dates)
            days.append(date.date());
        co_return days;
    };
    return services;
}

PrayerCalendarModel::PrayerCalendarModel(QObject *parent)
    : PrayerCalendarModel(PrayerCalendarServices::defaults(), parent)
{
}

PrayerCalendarModel::PrayerCalendarModel(PrayerCalendarServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_grid(new PrayerMonthGridModel(this))
{
    // The order matters: the focused month is derived from the selected day, and syncGrid() reads
    // both.
    m_selected = m_services.now();
    m_focused = MonthGridLayout::firstOfMonth(m_selected.date());
    syncGrid();
}

void PrayerCalendarModel::start()
{
    // Later calls return here, so the three initial loads are started once.
    if (m_started)
        return;
    m_started = true;
    spawnGuarded(QStringLiteral("prayer calendar day"), load(m_selected));
    spawnGuarded(QStringLiteral("prayer calendar rest days"), loadRestDays());
    spawnGuarded(QStringLiteral("prayer calendar marks"), loadCompletionForMonth(m_focused));
}

void PrayerCalendarModel::syncGrid()
{
    // The grid is handed its own month, today and selection, so a change to m_focused or
    // m_selected must be followed by this call. Today is read from the clock afresh, so a passed
    // midnight shows at the next sync.
    m_grid->setMonth(m_focused);
    m_grid->setToday(m_services.now().date());
    m_grid->setSelected(m_selected.date());
}

QString PrayerCalendarModel::monthTitle() const
{
    return DesktopDateFormat::format(m_focused, u"MMMM yyyy");
}

bool PrayerCalendarModel::showMonthToday() const
{
    const QDate today = m_services.now().date();
    // False only when the current month is in view and today is selected. On 10 May it is true
    // with 3 May selected, and also when June is in view with 10 May still selected.
    return !(m_focused == MonthGridLayout::firstOfMonth(today) && m_selected.date() == today);
}

PrayerCalendarModel::DayState PrayerCalendarModel::dayState() const
{
    // m_times keeps the previous day's times during a load and after a failed one, so these two
    // states must be tested before it.
    if (m_loading)
        return Loading;
    if (m_error)
        return Failed;
    return m_times ? Times : Empty;
}

QString PrayerCalendarModel::dayTitle() const { return DesktopDateFormat::format(m_selected.date(), u"EEEE, d MMMM yyyy"); }

QString PrayerCalendarModel::hijriText() const
{
    if (!m_times)
        return {};
    // A missing "hijri" entry converts to an empty map, which the test for "day" then catches. A
    // day of 1, a month whose "en" is "Muharram" and a year of 1447 give "1 Muharram 1447 AH".
    const OrderedVariantMap hijri = m_times->value(QStringLiteral("hijri")).value<OrderedVariantMap>();
    if (!hijri.contains(QStringLiteral("day")))
        return {};
    const OrderedVariantMap month = hijri.value(QStringLiteral("month")).value<OrderedVariantMap>();
    return hijri.value(QStringLiteral("day")).toString() + ' ' + month.value(QStringLiteral("en")).toString() + ' '
        + hijri.value(QStringLiteral("year")).toString() + QStringLiteral(" AH");
}

bool PrayerCalendarModel::selectedIsToday() const { return m_selected.date() == m_services.now().date(); }

bool PrayerCalendarModel::selectedIsRestDay() const { return m_restDays.contains(dayKey()); }

std::optional<QDateTime> PrayerCalendarModel::storedTime(const QString &value)
{
    return prayer_day_times::fromValue(value);
}

QString PrayerCalendarModel::formatTime(const QString &value) const
{
    const std::optional<QDateTime> time = storedTime(value);
    // Text that cannot be read as a time is shown as it stands.
    return time ? DesktopDateFormat::format(*time, u"h:mm a") : value;
}

QString PrayerCalendarModel::currentKey() const
{
    // Any day other than today has no current prayer.
    if (!m_times || !selectedIsToday())
        return {};
    const QDateTime now = m_services.now();
    QString current;
    for (const Entry &entry : kEntries) {
        const std::optional<QDateTime> time = storedTime(textOf(*m_times, entry.key));
        // Later entries overwrite earlier ones: at 13:00, with Dhuhr at 12:15 and Asr at 15:30,
        // the result ends as "dhuhr". The comparison is strict, so a prayer becomes current just
        // after its time, and before Fajr the key stays empty.
        if (time && *time < now)
            current = QLatin1String(entry.key);
    }
    return current;
}

QVariantList PrayerCalendarModel::rows() const
{
    QVariantList rows;
    if (!m_times)
        return rows;
    const QString current = currentKey();
    for (const Entry &entry : kEntries) {
        const QString value = textOf(*m_times, entry.key);
        if (value.isEmpty())
            continue;
        // "prayer" carries the fixed name from the table, while "name" is looked up with the
        // selected date.
        rows.append(QVariantMap{{"prayer", entry.name},
                                {"name", PrayerUtils::getPrayerDisplayName(entry.name, m_selected.date())},
                                {"time", formatTime(value)},
                                {"current", current == QLatin1String(entry.key)},
                                {"extra", false}});
    }
    for (const Entry &entry : kExtras) {
        const QString value = textOf(*m_times, entry.key);
        if (!value.isEmpty())
            rows.append(QVariantMap{{"prayer", entry.name}, {"name", entry.name}, {"time", formatTime(value)},
                                    {"current", false}, {"extra", true}});
    }
    return rows;
}

void PrayerCalendarModel::selectCell(int cell)
{
    // A blank cell gives an invalid date, and tapping it changes nothing.
    const QDate day = m_grid->dateAt(cell);
    if (day.isValid())
        selectDay(day.startOfDay());
}

void PrayerCalendarModel::selectDay(const QDateTime &day)
{
    // Must be set before load() starts, because load() compares its own day with m_selected to
    // tell whether its answer is still wanted.
    m_selected = day;
    syncGrid();
    emit monthChanged();
    spawnGuarded(QStringLiteral("prayer calendar day"), load(day));
}

void PrayerCalendarModel::changeMonth(int delta)
{
    // m_focused is the first of a month, so addMonths() has no day to shorten, as it would from
    // the 31st.
    m_focused = m_focused.addMonths(delta);
    syncGrid();
    emit monthChanged();
    user_action::spawn(QStringLiteral("prayer calendar marks"), loadCompletionForMonth(m_focused));
}

void PrayerCalendarModel::goToday()
{
    // One reading of the clock serves both the day and the month, so they cannot fall on different
    // sides of midnight.
    const QDateTime now = m_services.now();
    m_selected = now;
    m_focused = MonthGridLayout::firstOfMonth(now.date());
    syncGrid();
    emit monthChanged();
    user_action::spawn(QStringLiteral("prayer calendar day"), load(now));
    user_action::spawn(QStringLiteral("prayer calendar marks"), loadCompletionForMonth(m_focused));
}

// Takes the day by value, so the coroutine keeps its own copy across the wait while m_selected may
// move on.
QCoro::Task<> PrayerCalendarModel::load(QDateTime day)
{
    QPointer<PrayerCalendarModel> self(this);
    m_loading = true;
    m_error.reset();
    emit dayChanged();
    std::optional<PrayerDayMap> times;
    try {
        QCoro::Task<PrayerDayMap> loading = m_services.loadDay(day.date());
        times = co_await std::move(loading);
    } catch (...) {
        // Every cause reads the same to the user; another day tries again.
    }
    // A quick second tap outruns this one: its day is the one on show.
    if (!self || m_selected.date() != day.date())
        co_return;
    // A load that gave up above leaves m_loading set; the load for the newer day clears it. On
    // failure m_times is left untouched and m_error decides the state.
    if (times)
        m_times = std::move(times);
    else
        m_error = kFailure;
    m_loading = false;
    emit dayChanged();
}

QCoro::Task<> PrayerCalendarModel::loadCompletionForMonth(QDate month)
{
    const QDate first = MonthGridLayout::firstOfMonth(month);
    if (first == m_lastCompletionMonth)
        co_return;
    // Recorded before any request goes out, so a second call for the same month during the wait
    // returns early. Only the latest month is remembered: paging away and back asks again.
    m_lastCompletionMonth = first;
    const QDate today = m_services.now().date();
    // Days after today are not asked for. On 10 May, April asks for days 1 to 30 and May for 1 to
    // 10, while June starts after its last day and returns below.
    const QDate last = std::min(QDate(first.year(), first.month(), first.daysInMonth()), today);
    if (first > last)
        co_return;

    QPointer<PrayerCalendarModel> self(this);
    // Issued together, awaited together.
    std::vector<QCoro::Task<QMap<QString, bool>>> requests;
    // QCoro tasks start running when they are created, so the requests overlap rather than queue.
    // Day 1 sits at index 0, hence day - 1 when they are awaited.
    for (int day = 1; day <= last.day(); ++day)
        requests.push_back(m_services.completionForDate(QDate(first.year(), first.month(), day)));
    QHash<QString, PrayerMonthGridModel::Completion> fetched;
    bool failed = false;
    for (int day = 1; day <= last.day(); ++day) {
        try {
            const QMap<QString, bool> marks = co_await std::move(requests[day - 1]);
            fetched.insert(PrayerMonthGridModel::dayKey(QDate(first.year(), first.month(), day)), marks);
        } catch (...) {
            // The month stays as it was; every request is still awaited.
            failed = true;
        }
    }
    if (!self || failed)
        co_return;
    // Merges into the marks of months fetched earlier. Keys name the full day, so an answer
    // arriving after the user has paged on still lands on its own month.
    m_completion.insert(fetched);
    m_grid->setCompletion(m_completion);
}

QCoro::Task<> PrayerCalendarModel::loadRestDays()
{
    QPointer<PrayerCalendarModel> self(this);
    QList<QDate> days;
    try {
        QCoro::Task<QList<QDate>> asking = m_services.restDays();
        days = co_await std::move(asking);
    } catch (...) {
        // Without rest days nothing is tinted; there is nothing to tell.
        co_return;
    }
    if (!self)
        co_return;
    // Stored under the same day keys as the completion marks.
    for (const QDate &day : days)
        m_restDays.insert(PrayerMonthGridModel::dayKey(day));
    m_grid->setRestDays(m_restDays);
    // selectedIsRestDay() may now answer differently for the day already on show, so the day is
    // announced again although its times did not change.
    emit dayChanged();
}

MIQVERA_PHONE_ROUTE(Page, "PrayerCalendarScreen", "qrc:/Miqvera/ui/features/calendars/views/PrayerCalendarScreen.qml")

#include "moc_prayer_calendar_model.cpp"
