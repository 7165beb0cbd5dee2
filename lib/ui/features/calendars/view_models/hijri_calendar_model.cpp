/*
 * Drives a calendar of month pages with details for one selected day. Page numbers count months
 * from kTodayPage; gridFor() builds a page's grid on first use and keeps it, and later changes of
 * selection and region are passed to all grids kept. The header is filled from the Umm al-Qura
 * converter at once and replaced when the shown page's grid reports its own names. Day details are
 * looked up asynchronously, and a counter lets only the newest request store its answer. Region,
 * details and refreshes begin with start(), not with construction.
 */
#include "ui/features/calendars/view_models/hijri_calendar_model.h"

#include <QPointer>
#include <QTimer>

#include "data/services/hijri/hijri_cache_service.h"
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "data/services/refresh_service.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/hijri_month_names.h"
#include "ui/features/calendars/view_models/hijri_day_event.h"
#include "ui/features/calendars/view_models/month_grid_layout.h"
#include "utils/clock.h"
#include "utils/desktop_date_format.h"
#include "utils/guarded.h"
#include "utils/shared_stores.h"

// The model reaches clock, cache and preferences only through these functions, so the second
// constructor can be given others.
HijriCalendarServices HijriCalendarServices::defaults()
{
    HijriCalendarServices services;
    services.now = []() { return locatedNow(); };
    services.monthData = [](QDate month, QString region) {
        return HijriCacheService::getHijriForMonth(month, std::move(region));
    };
    services.dayData = [](QDate day, QString region) {
        return HijriCacheService::getHijriForDate(day, std::move(region));
    };
    services.storedRegion = []() -> QCoro::Task<QString> {
        // With no country stored, the region falls back to kSriLanka.
        co_return sharedPreferences().getString(QStringLiteral("user_country")).value_or(HijriMonthGridModel::kSriLanka);
    };
    return services;
}

HijriCalendarModel::HijriCalendarModel(QObject *parent) : HijriCalendarModel(HijriCalendarServices::defaults(), parent)
{
}

HijriCalendarModel::HijriCalendarModel(HijriCalendarServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_description(new ExpandableTextModel(this))
{
    // The selected day comes first, because the displayed month is computed from it.
    m_selected = today();
    m_displayed = monthOfPage(kTodayPage, m_selected);
}

void HijriCalendarModel::start()
{
    // A second call would connect the refresh stream again, and each refresh would then load the
    // day twice.
    if (m_started)
        return;
    m_started = true;
    spawnGuarded(QStringLiteral("Hijri calendar region"), initRegion());
    updateHeaderFromConverter();
    // initRegion() also asks for the day once it has the region. The two requests may overlap, and
    // the later one wins.
    spawnGuarded(QStringLiteral("Hijri calendar day"), loadSelectedDayInfo());
    connect(RefreshService::instance().getRefreshStream(HijriMonthGridModel::kRefreshKey), &RefreshStream::refreshed,
            this, [this]() { spawnGuarded(QStringLiteral("Hijri calendar day"), loadSelectedDayInfo()); });
}

QDate HijriCalendarModel::monthOfPage(int page, QDate today)
{
    // Counting from the first of the month keeps every result a first. From 31 January, one month
    // on would be clamped to the end of February.
    return MonthGridLayout::firstOfMonth(today).addMonths(page - kTodayPage);
}

void HijriCalendarModel::setCurrentPage(int page)
{
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    m_displayed = monthOfPage(page, today());
    // The converter answers without waiting, so the header does not keep the previous page's names
    // while a grid loads.
    updateHeaderFromConverter();
}

QString HijriCalendarModel::monthTitle() const { return DesktopDateFormat::format(m_displayed, u"MMMM yyyy"); }

void HijriCalendarModel::updateHeaderFromConverter()
{
    const QDate first = m_displayed;
    const QDate last(first.year(), first.month(), first.daysInMonth());
    // Outside the converter's table only the Gregorian title is shown.
    if (first < UmmAlQuraCalendar::firstDate() || last > UmmAlQuraCalendar::lastDate()) {
        m_english.clear();
        m_arabic.clear();
        m_year.clear();
        emit headerChanged();
        return;
    }
    // A Gregorian month usually spans two Hijri months, so its first and last days are both
    // converted. July 2024 runs from 1445 into 1446, which gives the year line "1445 / 1446"; when
    // both ends agree, the value is shown once.
    const UmmAlQuraDate start = UmmAlQuraCalendar::fromGregorian(first);
    const UmmAlQuraDate end = UmmAlQuraCalendar::fromGregorian(last);
    const QString separator = QStringLiteral(" / ");
    m_english = UmmAlQuraCalendar::monthName(start.month);
    if (end.month != start.month)
        m_english += separator + UmmAlQuraCalendar::monthName(end.month);
    m_year = QString::number(start.year);
    if (end.year != start.year)
        m_year += separator + QString::number(end.year);
    const QStringList &arabic = hijriMonthNamesArabic();
    // Months count from 1 and the list from 0, so month 9 is at index 8.
    m_arabic = arabic[start.month - 1];
    if (end.month != start.month)
        m_arabic += separator + arabic[end.month - 1];
    emit headerChanged();
}

void HijriCalendarModel::acceptNames(int page, const QString &english, const QString &arabic, const QString &years)
{
    // Grids load out of view too; only the shown page names the header.
    if (page != m_currentPage)
        return;
    // The header changes in a later turn of the event loop, after the grid has finished reporting.
    // The page may be turned in between, so it is compared again inside.
    QTimer::singleShot(0, this, [this, page, english, arabic, years]() {
        if (page != m_currentPage)
            return;
        m_english = english;
        m_arabic = arabic;
        m_year = years;
        emit headerChanged();
    });
}

HijriMonthGridModel *HijriCalendarModel::gridFor(int page)
{
    if (HijriMonthGridModel *grid = m_grids.value(page))
        return grid;
    // The grid is a child of this model and stays in the map, so the pointer returned is valid for
    // the model's lifetime.
    auto *grid = new HijriMonthGridModel(page, monthOfPage(page, today()), m_services.monthData, this);
    // Connected before the region is set below, so names reported from then on reach the header.
    connect(grid, &HijriMonthGridModel::monthNamesReported, this, &HijriCalendarModel::acceptNames);
    m_grids.insert(page, grid);
    grid->setToday(today());
    grid->setSelected(m_selected);
    // The region may not have been read yet; initRegion() sets it again on the grids already in
    // the map.
    grid->setRegion(m_region);
    return grid;
}

void HijriCalendarModel::selectCell(int page, int cell)
{
    const QDate day = gridFor(page)->dateAt(cell);
    // A cell that carries no date gives an invalid one, and tapping it leaves the selection alone.
    if (day.isValid())
        selectDay(day);
}

void HijriCalendarModel::selectDay(QDate day)
{
    m_selected = day;
    for (HijriMonthGridModel *grid : std::as_const(m_grids))
        grid->setSelected(day);
    // Announces the new date at once; loadSelectedDayInfo() emits the signal again when the Hijri
    // date and event are in.
    emit selectionChanged();
    spawnGuarded(QStringLiteral("Hijri calendar day"), loadSelectedDayInfo());
}

void HijriCalendarModel::jumpToToday()
{
    selectDay(today());
    // The current page is not changed here but in setCurrentPage(), once that is called for the
    // new page.
    emit pageRequested(kTodayPage);
}

bool HijriCalendarModel::showToday() const { return m_selected != today(); }

QString HijriCalendarModel::detailsTitle() const { return DesktopDateFormat::format(m_selected, u"EEEE, d MMMM"); }

QString HijriCalendarModel::detailsHijri() const
{
    // Stays empty until the first answer arrives; after that it reads like "9 Ramadan 1445 AH".
    if (!m_selectedHijri)
        return {};
    return QString::number(m_selectedHijri->day) + ' ' + m_selectedHijri->monthName + ' '
        + QString::number(m_selectedHijri->year) + QStringLiteral(" AH");
}

QCoro::Task<> HijriCalendarModel::initRegion()
{
    QPointer<HijriCalendarModel> self(this);
    QCoro::Task<QString> reading = m_services.storedRegion();
    const QString region = co_await std::move(reading);
    if (!self)
        co_return;
    // Stored before the grids and the day are reloaded, because loadSelectedDayInfo() and later
    // gridFor() calls read the member.
    m_region = region;
    emit regionChanged();
    // The first region reloads every grid built while it was still loading.
    for (HijriMonthGridModel *grid : std::as_const(m_grids))
        grid->setRegion(region);
    QCoro::Task<> loading = loadSelectedDayInfo();
    co_await std::move(loading);
}

QCoro::Task<> HijriCalendarModel::loadSelectedDayInfo()
{
    QPointer<HijriCalendarModel> self(this);
    // Two quick selections take, say, 5 and 6. The answer to 5 then finds the counter at 6 and is
    // dropped, even if it arrives last.
    const quint64 generation = ++m_dayGeneration;
    const QDate day = m_selected;
    QCoro::Task<HijriDateInfo> asking = m_services.dayData(day, m_region);
    const HijriDateInfo info = co_await std::move(asking);
    // An older answer would put another day's date under the selected one.
    if (!self || generation != m_dayGeneration)
        co_return;
    m_selectedHijri = info;
    m_event = HijriDayEvent::of(info, day);
    // A day without an event clears the text left by the day before it.
    m_description->setText(m_event ? m_event->description : QString());
    emit selectionChanged();
}

MIQVERA_PHONE_ROUTE(Page, "HijriCalendarScreen", "qrc:/Miqvera/ui/features/calendars/views/HijriCalendarScreen.qml")

#include "moc_hijri_calendar_model.cpp"
