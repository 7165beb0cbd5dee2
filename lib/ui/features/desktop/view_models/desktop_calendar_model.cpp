/*
 * Holds the days of one calendar month and derives the grid cells, the header texts and the day
 * panel from them. Navigation changes the focus, the selection or the mode and then starts
 * _load(), which asks the Hijri source for the days and on success replaces m_days and refreshes
 * the cells and the panel. Selecting a day, or a change of date at midnight, works on the days
 * already held and asks the Hijri source for nothing. Several loads can be waiting at once, and
 * m_loadGeneration tells which of them may still write its result.
 */
#include "desktop_calendar_model.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "preferences/preferences.h"
#include "ui/core/hijri_month_names.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/view_models/running_today.h"
#include "ui/features/desktop/services/calendar_day_sources.h"
#include "ui/features/desktop/services/today_prayer_source.h"
#include "utils/desktop_date_format.h"
#include "utils/guarded.h"

namespace {

// A failure whose message the page shows as it is.
class CalendarLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An absent value reads as an empty string, while a store that is not open throws. For the country
// in _load() the first ends as kNoLocation and the second as kTryAgain.
QString preference(const QString &key)
{
    Preferences *preferences = Preferences::shared();
    if (!preferences)
        throw std::runtime_error("the preferences store is not open");
    return preferences->getString(key).value_or(QString());
}

// 0 stands for a day without a Hijri date. Real days start at 1, so trimHijriMonth() never takes
// such a day for the start of a month.
int hijriDayOf(const CalendarDay &day) { return day.hijriDate ? day.hijriDate->day : 0; }

// Kept as a function-local static, so it is built on the first call and does not depend on the
// order in which files are initialised.
std::optional<DesktopCalendarModel::Services> &pageServices()
{
    static std::optional<DesktopCalendarModel::Services> services;
    return services;
}

// The process's own for every member left empty.
DesktopCalendarModel::Services completed(DesktopCalendarModel::Services services)
{
    // Both sources are made anew for the model that lacks them, while the clock and the timers are
    // shared instances held by plain pointer.
    if (!services.hijri)
        services.hijri = std::make_shared<HijriCacheCalendarSource>();
    if (!services.prayerDays)
        services.prayerDays = std::make_shared<RepositoryPrayerDaySource>();
    if (!services.clock)
        services.clock = &SystemClock::instance();
    if (!services.timers)
        services.timers = &QtTimerDriver::instance();
    return services;
}

} // namespace

// Reaches only the models constructed afterwards, since the constructor copies the services out.
void DesktopCalendarModel::setPageServices(std::optional<Services> services) { pageServices() = std::move(services); }

// The body runs after the delegated constructors have made m_panel, so the panel can be asked
// whether the services already brought a today source. One that was given is kept.
DesktopCalendarModel::DesktopCalendarModel(QObject *parent)
    : DesktopCalendarModel(pageServices().value_or(Services{}), parent)
{
    // A page of the running application reads today from the root's Today view.
    if (!m_panel->todaySource() && RootProviders::current()) {
        auto *today = new TodayViewModelPrayerSource(runningToday(), this);
        m_panel->setTodaySource(today);
        connect(today, &TodayPrayerSource::changed, this, &DesktopCalendarModel::followToday);
    }
}

// Fills the gaps first. The Completed tag selects the private overload, which dereferences the
// clock and so needs it to be set.
DesktopCalendarModel::DesktopCalendarModel(Services services, QObject *parent)
    : DesktopCalendarModel(completed(std::move(services)), Completed{}, parent)
{
}

// m_today is read through m_clock, and m_focus and m_selected copy m_today, so these members must
// stay declared in this order in the class.
DesktopCalendarModel::DesktopCalendarModel(Services services, Completed, QObject *parent)
    : QObject(parent),
      m_hijri(services.hijri),
      m_clock(*services.clock),
      m_timers(services.timers),
      m_today(m_clock.now().date()),
      m_focus(m_today),
      m_selected(m_today),
      m_panel(new DayPanelModel(services.prayerDays, m_clock, services.today, this))
{
    if (services.today)
        connect(services.today, &TodayPrayerSource::changed, this, &DesktopCalendarModel::followToday);
    armMidnight();
}

// Without timers or a today source nothing calls followToday(), so m_today moves only through
// goToday(). The clock is kept by reference and must outlive the model.
DesktopCalendarModel::DesktopCalendarModel(std::shared_ptr<HijriCalendarSource> hijri, const Clock &clock,
                                           QObject *parent)
    : QObject(parent),
      m_hijri(std::move(hijri)),
      m_clock(clock),
      m_today(clock.now().date()),
      m_focus(m_today),
      m_selected(m_today),
      m_panel(new DayPanelModel(nullptr, clock, nullptr, this))
{
}

DesktopCalendarModel::~DesktopCalendarModel()
{
    // The timer's callback captures this, so a pending timer has to be cancelled before the model
    // is gone.
    if (m_timers && m_midnight)
        m_timers->cancel(*m_midnight);
}

void DesktopCalendarModel::load() { startLoad(); }

void DesktopCalendarModel::startLoad()
{
    spawnGuarded(QStringLiteral("Desktop calendar load failed"), _load());
}

void DesktopCalendarModel::step(int delta)
{
    if (delta != -1 && delta != 1)
        return;
    // In Hijri mode the focus moves to the day just outside the shown month, which needs no
    // knowledge of the neighbour's length: a month from 10 March to 8 April steps to 9 March or 9
    // April. The Gregorian branch, also used while no days are loaded, counts from day 1, so a
    // short month cannot clip the date.
    if (m_mode == Mode::hijri && !m_days.isEmpty())
        m_focus = delta < 0 ? m_days.first().date.addDays(-1) : m_days.last().date.addDays(1);
    else
        m_focus = QDate(m_focus.year(), m_focus.month(), 1).addMonths(delta);
    startLoad();
}

void DesktopCalendarModel::goToday()
{
    // The clock is read again, so the result is right even if the date has changed since m_today
    // was last set.
    m_today = m_clock.now().date();
    m_focus = m_today;
    m_selected = m_today;
    startLoad();
}

void DesktopCalendarModel::setMode(int mode)
{
    // Tested before the cast, so a stray number from the page never becomes a Mode outside the
    // enum.
    if (mode == int(Mode::hijri) || mode == int(Mode::gregorian))
        setMode(Mode(mode));
}

void DesktopCalendarModel::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_focus = m_selected;
    startLoad();
}

void DesktopCalendarModel::select(QDate date)
{
    const bool shown = std::any_of(m_days.cbegin(), m_days.cend(), [&](const CalendarDay &day) { return day.date == date; });
    if (!date.isValid() || !shown || date == m_selected)
        return;
    m_selected = date;
    refreshCells();
    // The month is the same, so the panel gets the new day without being told to load its times
    // anew.
    refreshPanel(false);
    emit changed();
}

void DesktopCalendarModel::selectCell(int row)
{
    // QList::at() needs a valid index, so a row outside the grid has to end here.
    if (row < 0 || row >= m_cells.cells().size())
        return;
    const CalendarCell &cell = m_cells.cells().at(row);
    if (cell.kind == CalendarCell::Kind::day)
        select(cell.date);
}

void DesktopCalendarModel::moveSelection(int days)
{
    if (m_days.isEmpty())
        return;
    const bool shown =
        std::any_of(m_days.cbegin(), m_days.cend(), [this](const CalendarDay &day) { return day.date == m_selected; });
    // The edges of the month are enforced by select(), which ignores dates not in m_days: with day
    // 30 of a 30-day month selected, neither +1 nor +7 changes anything.
    select(shown ? m_selected.addDays(days) : m_days.first().date);
}

QString DesktopCalendarModel::selectedLabel() const
{
    // Read from the built cells, so the label is as current as the last refreshCells(), and it is
    // empty when no cell is selected.
    for (const CalendarCell &cell : m_cells.cells()) {
        if (cell.selected)
            return cell.accessibleLabel;
    }
    return {};
}

// Reached from the midnight timer and from the today source's signal. Calls on an unchanged date
// do nothing, and the focus and the selection stay where the user left them.
void DesktopCalendarModel::followToday()
{
    const QDate today = m_clock.now().date();
    if (today == m_today)
        return;
    m_today = today;
    refreshCells();
    m_panel->refreshToday();
    emit changed();
}

void DesktopCalendarModel::armMidnight()
{
    if (!m_timers)
        return;
    if (m_midnight)
        m_timers->cancel(*m_midnight);
    const QDateTime now = m_clock.now();
    // The next local midnight by the calendar, so a day of 23 or 25 hours
    // still ends at its midnight.
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    // The wait is at least a second, so a timer armed just before midnight does not fire in a
    // tight loop: 100 ms before midnight it waits 1000 ms.
    const qint64 wait = std::max<qint64>(1000, now.msecsTo(midnight));
    m_midnight = m_timers->start(std::chrono::milliseconds(wait), [this]() {
        // The fired timer's id is dropped first, so that armMidnight() does not try to cancel it.
        m_midnight.reset();
        followToday();
        armMidnight();
    });
}

void DesktopCalendarModel::refreshCells()
{
    // The cells are built wholly from these five values, so a change to one of them shows in the
    // grid only after this call.
    m_cells.setCells(CalendarCellsModel::build({m_days, m_mode == Mode::hijri, m_selected, m_today, m_layout.compact}));
}

void DesktopCalendarModel::refreshPanel(bool reload)
{
    if (m_days.isEmpty())
        return;
    auto found = std::find_if(m_days.cbegin(), m_days.cend(), [this](const CalendarDay &day) { return day.date == m_selected; });
    // A selection outside the shown month, as after step(), falls back to the first day for the
    // panel alone; m_selected is not changed.
    const CalendarDay day = found != m_days.cend() ? *found : m_days.first();
    m_panel->setDay(day, m_days, m_mode == Mode::hijri, m_city, m_country, reload);
}

void DesktopCalendarModel::setAvailableWidth(double width)
{
    // NaN must not reach the comparison below: it is unequal even to itself, so each call would
    // count as a change.
    if (!std::isfinite(width) || width < 0)
        width = 0;
    if (width == m_width)
        return;
    m_width = width;
    const CalendarLayout layout = CalendarLayoutRules::layoutFor(width);
    const bool compactChanged = layout.compact != m_layout.compact;
    m_layout = layout;
    if (compactChanged)
        refreshCells();
    emit layoutChanged();
    // tight depends on compact as well as on the row height but notifies through
    // cellHeightChanged, so that signal is needed here too.
    if (compactChanged)
        emit cellHeightChanged();
}

void DesktopCalendarModel::setCellHeight(double height)
{
    if (!std::isfinite(height) || height < 0)
        height = 0;
    if (height == m_cellHeight)
        return;
    m_cellHeight = height;
    emit cellHeightChanged();
}

QString DesktopCalendarModel::eyebrow() const
{
    return m_mode == Mode::hijri ? QStringLiteral("Hijri calendar") : QStringLiteral("Gregorian calendar");
}

QString DesktopCalendarModel::_title() const
{
    if (m_mode == Mode::gregorian)
        return DesktopDateFormat::format(m_focus, u"MMMM");
    // The month number is used as index month - 1, so it is checked first. Until a load has set
    // m_focusHijri the general text stands in.
    if (m_focusHijri && m_focusHijri->month >= 1 && m_focusHijri->month <= 12)
        return hijriMonthNames().at(m_focusHijri->month - 1);
    return QStringLiteral("Hijri calendar");
}

QString DesktopCalendarModel::_subtitle() const
{
    if (m_days.isEmpty())
        return QStringLiteral("A different way to mark the passing days.");
    const CalendarDay &first = m_days.first();
    const CalendarDay &last = m_days.last();
    // A month from 10 March to 8 April has 22 + 8 days, so its line ends in "30 days".
    if (m_mode == Mode::hijri) {
        return DesktopDateFormat::format(first.date, u"d MMMM") + QStringLiteral(" \u2013 ")
               + DesktopDateFormat::format(last.date, u"d MMMM y") + QStringLiteral(" · ")
               + QString::number(m_days.size()) + QStringLiteral(" days");
    }
    // Needs a Hijri date at both ends of the month; otherwise the line shows just the Gregorian
    // year.
    if (first.hijriDate && last.hijriDate) {
        return hijriMonthName(first.hijriDate->month, first.hijriDate->monthName) + QStringLiteral(" \u2013 ")
               + hijriMonthName(last.hijriDate->month, last.hijriDate->monthName) + QLatin1Char(' ')
               + QString::number(last.hijriDate->year) + QStringLiteral(" AH");
    }
    return DesktopDateFormat::format(first.date, u"y");
}

QString DesktopCalendarModel::ornamentYear() const
{
    if (m_mode == Mode::gregorian)
        return QString::number(m_focus.year());
    return m_focusHijri ? QString::number(m_focusHijri->year) : QString();
}

QString DesktopCalendarModel::ornamentArabic() const
{
    if (m_mode != Mode::hijri || !m_focusHijri || m_focusHijri->month < 1 || m_focusHijri->month > 12)
        return {};
    return hijriMonthNamesArabic().at(m_focusHijri->month - 1);
}

// Traced on the Hijri days 29, 30, 1, 2, 3, 2 in date order: the last day 1 is at index 2, so two
// days are removed from the front, and the final 2 does not rise above 3, so the list is cut to 1,
// 2, 3.
QList<CalendarDay> DesktopCalendarModel::trimHijriMonth(QList<CalendarDay> days)
{
    std::stable_sort(days.begin(), days.end(),
                     [](const CalendarDay &a, const CalendarDay &b) { return a.date < b.date; });
    qsizetype lastFirst = -1;
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (hijriDayOf(days[i]) == 1)
            lastFirst = i;
    }
    // Index 0 needs no removal, and -1 means that no day 1 was found, in which case the list keeps
    // its start.
    if (lastFirst > 0)
        days.remove(0, lastFirst);
    for (qsizetype i = 1; i < days.size(); ++i) {
        if (hijriDayOf(days[i]) <= hijriDayOf(days[i - 1])) {
            days.resize(i);
            break;
        }
    }
    return days;
}

QCoro::Task<> DesktopCalendarModel::_load()
{
    // Taken before the first wait, so a load started later makes this number outdated. Focus and
    // mode are copied for the same reason: both may change while this coroutine is suspended.
    const int generation = ++m_loadGeneration;
    const QDate focus = m_focus;
    const Mode mode = m_mode;
    QPointer<DesktopCalendarModel> self(this);
    // The source outlives this page if the page goes while a call waits.
    const std::shared_ptr<HijriCalendarSource> hijri = m_hijri;
    m_loading = true;
    m_error.reset();
    emit changed();

    // Results are gathered in locals and reach the members only at the end, so a failed or
    // outdated load leaves the shown month as it was.
    QList<CalendarDay> days;
    std::optional<HijriDateInfo> focusHijri;
    QString country;
    QString city;
    std::optional<QString> failure;
    try {
        country = preference(QStringLiteral("user_country"));
        city = preference(QStringLiteral("user_city"));
        if (country.trimmed().isEmpty())
            throw CalendarLoadError(kNoLocation);

        if (mode == Mode::gregorian) {
            const QDate first(focus.year(), focus.month(), 1);
            auto asking = hijri->hijriForMonth(first, country);
            const QMap<int, HijriDateInfo> month = co_await asking;
            // Each day of the month gets an entry, with or without a Hijri date, so the list has
            // the month's full length.
            for (int d = 1; d <= first.daysInMonth(); ++d) {
                const auto found = month.constFind(d);
                days.append({QDate(first.year(), first.month(), d),
                             found == month.constEnd() ? std::nullopt : std::optional<HijriDateInfo>(*found)});
            }
        } else {
            auto askingDate = hijri->hijriForDate(focus, country);
            focusHijri = co_await askingDate;
            // The Hijri month around the focus can begin in the previous Gregorian month or end in
            // the next. With the focus on 1 April and a month from 10 March to 8 April, March
            // gives 22 days, April 8 and May none.
            for (const int offset : {-1, 0, 1}) {
                const QDate first = QDate(focus.year(), focus.month(), 1).addMonths(offset);
                auto askingMonth = hijri->hijriForMonth(first, country);
                const QMap<int, HijriDateInfo> month = co_await askingMonth;
                for (auto it = month.constBegin(); it != month.constEnd(); ++it) {
                    if (it->month != focusHijri->month || it->year != focusHijri->year)
                        continue;
                    const QDate date(first.year(), first.month(), it.key());
                    if (date.isValid())
                        days.append({date, *it});
                }
            }
            days = trimHijriMonth(std::move(days));
            if (days.isEmpty())
                throw CalendarLoadError(kUnavailable);
        }
    } catch (const CalendarLoadError &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        // Other failures, such as a store that is not open, get a general text, so their own
        // messages do not reach the page.
        failure = QString::fromUtf8(kTryAgain);
    }

    // self is tested first, since m_loadGeneration cannot be read once the model is destroyed. An
    // outdated load also leaves m_loading and m_error to the newer one.
    if (!self || generation != m_loadGeneration)
        co_return;
    if (failure) {
        m_error = failure;
    } else {
        // The members are set before the refreshes below, because those read the days, the city
        // and the country from them.
        m_days = std::move(days);
        m_focusHijri = focusHijri;
        m_country = country;
        m_city = city;
        // A new month view: its cells, and a panel that loads its times anew.
        refreshCells();
        refreshPanel(true);
    }
    m_loading = false;
    emit changed();
}

#include "moc_desktop_calendar_model.cpp"
