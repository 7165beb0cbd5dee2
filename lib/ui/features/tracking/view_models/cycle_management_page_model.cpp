/*
 * Runs the page where a date range is picked, saved as a period, and stored periods are adjusted
 * or deleted. A range reported by the calendar goes through setRange, and save checks it before
 * starting a coroutine. The three coroutines work on the shared view model and report the outcome
 * as a notice. The view model's changed signal leads to refreshParts, which copies its periods
 * into the calendar and the history. The day counts and progress are computed on demand from the
 * active period and the clock.
 */
#include "ui/features/tracking/view_models/cycle_management_page_model.h"

#include <algorithm>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/refresh_service.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "ui/features/tracking/view_models/cycle_texts.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/refusal.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

namespace {

const QString kHome = QStringLiteral("home");

// A refusal reads as the repository words it, after "Exception: ".
QString errorText(const std::exception_ptr &error)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. A Refusal has its own
    // display text, anything else goes to describeException.
    try {
        std::rethrow_exception(error);
    } catch (const Refusal &refusal) {
        return refusal.displayText();
    } catch (...) {
        return describeException(error);
    }
}

// A free function whose arguments are taken by value, so they live in the coroutine's frame. The
// shared pointer keeps the view model alive through the save even if the page closes, and the page
// is checked before each use.
QCoro::Task<> cycleSaveOf(QPointer<CycleManagementPageModel> page, std::shared_ptr<CycleManagementViewModel> vm,
                     CyclePeriod period, CycleManagementServices services)
{
    try {
        QCoro::Task<> add = vm->addCycle(std::move(period));
        co_await std::move(add);
        // Comes before the page check, so the refresh is triggered even when the page has gone in
        // the meantime.
        services.triggerRefresh(kHome);
        if (page) {
            page->clearRange();
            page->showNotice(QStringLiteral("Cycle period saved"), false);
        }
    } catch (...) {
        if (page)
            page->showNotice(QStringLiteral("Error: ") + errorText(std::current_exception()), true);
    }
}

// Works as the save does, with page and view model held the same way, and a failure ends as a
// notice instead of leaving the coroutine.
QCoro::Task<> adjustOf(QPointer<CycleManagementPageModel> page, std::shared_ptr<CycleManagementViewModel> vm, int days)
{
    try {
        QCoro::Task<> adjust = vm->adjustCurrentCycle(days);
        co_await std::move(adjust);
        if (page)
            page->showNotice(QStringLiteral("Cycle adjusted"), false);
    } catch (...) {
        if (page)
            page->showNotice(QStringLiteral("Error adjusting cycle: ") + errorText(std::current_exception()), true);
    }
}

// The index is a position in the stored list, which is also the row in the history.
QCoro::Task<> deleteOf(QPointer<CycleManagementPageModel> page, std::shared_ptr<CycleManagementViewModel> vm, int index,
                       CycleManagementServices services)
{
    try {
        QCoro::Task<> remove = vm->deleteCycle(index);
        co_await std::move(remove);
        services.triggerRefresh(kHome);
        if (page)
            page->showNotice(QStringLiteral("Cycle deleted"), false);
    } catch (...) {
        if (page)
            page->showNotice(QStringLiteral("Error deleting cycle: ") + errorText(std::current_exception()), true);
    }
}

} // namespace

CycleManagementServices CycleManagementServices::defaults()
{
    CycleManagementServices services;
    services.repository = sl.get<CycleTrackingRepository>();
    services.clock = &SystemClock::instance();
    services.triggerRefresh = [](const QString &name) { RefreshService::instance().triggerRefresh(name); };
    services.notice = [](const QString &message, bool error) {
        // Without root providers the default colours serve, so a notice can be shown in either
        // case.
        AppThemeColors colors;
        if (RootProviders *providers = RootProviders::current())
            colors = providers->themeProvider()->colors();
        SnackBarService::instance().showQueued(message, error ? colors.error : colors.primary, 3s);
    };
    return services;
}

CycleManagementPageModel::CycleManagementPageModel(QObject *parent)
    : CycleManagementPageModel(CycleManagementServices::defaults(), parent)
{
}

CycleManagementPageModel::CycleManagementPageModel(CycleManagementServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_vm(std::make_shared<CycleManagementViewModel>(m_services.repository))
{
    m_calendar.setToday(today());
    m_calendar.setFocusedDay(today());
    // The page is the connection's context: a running coroutine can keep the view model alive
    // longer than the page, and the connection must end with the page.
    connect(m_vm.get(), &CycleManagementViewModel::changed, this, [this]() {
        // The grid is dropped while loading and comes back fresh.
        if (m_vm->isLoading())
            m_calendar.forgetPendingDay();
        refreshParts();
    });
    connect(&m_calendar, &RangeCalendarModel::rangeReported, this,
            [this](const QDateTime &focus, const QDateTime &start, const QDateTime &end) { setRange(focus, start, end); });
    // Started last, because a QCoro task runs at once up to its first suspension and could emit
    // changed before the connections exist.
    spawnGuarded(QStringLiteral("cycle page load"), m_vm->load());
}

QDate CycleManagementPageModel::today() const { return m_services.clock->now().date(); }

void CycleManagementPageModel::refreshParts()
{
    // Read from the clock again on each refresh, so a page left open past midnight moves on with
    // the next change.
    m_calendar.setToday(today());
    m_calendar.setPeriods(m_vm->cycles());
    // Unset ends give invalid dates here, which stand for no selection.
    m_calendar.setRange(m_start.date(), m_end.date());
    m_history.setPeriods(m_vm->cycles());
    emit changed();
}

int CycleManagementPageModel::activeDay() const
{
    if (!hasActive())
        return 0;
    // Counts calendar days from 1: a start on 3 March makes 5 March day 3. Zero is left to mean
    // that no period is active.
    return int(m_vm->activeCycle()->startDate.date().daysTo(today())) + 1;
}

QString CycleManagementPageModel::protectedLabel() const
{
    return QStringLiteral("PROTECTED · DAY ") + QString::number(activeDay());
}

QString CycleManagementPageModel::dayOfText() const
{
    if (!hasActive())
        return {};
    return QStringLiteral("Day %1 of %2").arg(activeDay()).arg(m_vm->activeCycle()->durationInDays());
}

double CycleManagementPageModel::progress() const
{
    if (!hasActive())
        return 0;
    const int total = m_vm->activeCycle()->durationInDays();
    // Day 3 of 6 gives 0.5. The clamp keeps the bar within its ends when today lies outside the
    // period, and the check before it avoids dividing by zero.
    return total <= 0 ? 0.0 : std::clamp(double(activeDay()) / total, 0.0, 1.0);
}

QString CycleManagementPageModel::protectedUntilText() const
{
    if (!hasActive())
        return {};
    return QStringLiteral("Your streak is protected until ") + cycle_texts::date(m_vm->activeCycle()->endDate);
}

QString CycleManagementPageModel::startText() const
{
    return m_start.isValid() ? cycle_texts::date(m_start) : QStringLiteral("Not set");
}

QString CycleManagementPageModel::endText() const
{
    return m_end.isValid() ? cycle_texts::date(m_end) : QStringLiteral("Not set");
}

int CycleManagementPageModel::span() const
{
    if (!rangeComplete())
        return 0;
    // Counts the first and the last day: 1 March to 5 March at the same hour is four full days
    // apart and gives 5. An incomplete range gives 0.
    return int(m_start.msecsTo(m_end) / (24 * 3600 * 1000LL)) + 1;
}

QString CycleManagementPageModel::spanText() const
{
    return QStringLiteral("Duration: %1 day%2").arg(span()).arg(span() == 1 ? QString() : QStringLiteral("s"));
}

void CycleManagementPageModel::setRange(const QDateTime &focus, const QDateTime &start, const QDateTime &end)
{
    // Both ends are stored before refreshParts, which hands them back to the calendar and emits
    // changed for the texts.
    m_start = start;
    m_end = end;
    m_calendar.setFocusedDay(focus.date());
    refreshParts();
}

void CycleManagementPageModel::clearRange()
{
    m_start = {};
    // With both dates null the texts return to "Not set".
    m_end = {};
    m_calendar.forgetPendingDay();
    refreshParts();
}

void CycleManagementPageModel::showNotice(const QString &message, bool error) const
{
    // The callback may be left empty in the services passed in, and then notices are dropped.
    if (m_services.notice)
        m_services.notice(message, error);
}

void CycleManagementPageModel::save()
{
    user_action::run(QStringLiteral("cycle save"), [this]() {
        if (!canSave())
            return;
        // The pill only acts on a valid span; these hold for any other caller.
        if (!rangeComplete()) {
            showNotice(QStringLiteral("Please select start and end dates"), true);
            return;
        }
        // Has to follow the completeness check, since comparing an unset date would mean nothing.
        if (m_end < m_start) {
            showNotice(QStringLiteral("End date must be after start date"), true);
            return;
        }
        if (spanTooLong()) {
            showNotice(QStringLiteral("Cycle duration cannot exceed 15 days"), true);
            return;
        }
        CyclePeriod period{m_start, m_end, false, QString()};
        // The coroutine gets copies of what it needs, so it does not depend on the page staying
        // open.
        user_action::spawn(QStringLiteral("cycle save"), cycleSaveOf(QPointer(this), m_vm, std::move(period), m_services));
    });
}

void CycleManagementPageModel::startAdjust()
{
    user_action::run(QStringLiteral("cycle adjust"), [this]() {
        if (!hasActive()) {
            showNotice(QStringLiteral("No active cycle to adjust"), true);
            return;
        }
        // An earlier dialog's model may still be in use by its view, so it is deleted only once
        // control returns to the event loop.
        if (m_adjust)
            m_adjust->deleteLater();
        // The model takes its own copy of the active period, so a reload does not change the
        // figures under an open dialog.
        m_adjust = new AdjustCycleModel(*m_vm->activeCycle(), this);
        // Announced before the request, so that whoever opens the dialog on adjustRequested
        // already finds the new model.
        emit adjustChanged();
        emit adjustRequested();
    });
}

void CycleManagementPageModel::finishAdjust(const QVariant &result)
{
    user_action::run(QStringLiteral("cycle adjust"), [this, result]() {
        bool ok = false;
        const int days = result.toInt(&ok);
        // A dismissed dialog gives no value, and an offset of 0 changes nothing, so neither
        // reaches the view model.
        if (!result.isValid() || result.isNull() || !ok || days == 0)
            return;
        user_action::spawn(QStringLiteral("cycle adjust"), adjustOf(QPointer(this), m_vm, days));
    });
}

void CycleManagementPageModel::finishDelete(int index, const QVariant &confirmed)
{
    user_action::run(QStringLiteral("cycle delete"), [this, index, confirmed]() {
        // Only a real boolean true deletes. QVariant would also convert a number such as 1 to
        // true, which the type check rules out.
        if (confirmed.typeId() != QMetaType::Bool || !confirmed.toBool())
            return;
        user_action::spawn(QStringLiteral("cycle delete"), deleteOf(QPointer(this), m_vm, index, m_services));
    });
}

MIQVERA_PHONE_ROUTE(Page, "CycleManagementScreen", "qrc:/Miqvera/ui/features/tracking/views/CycleManagementScreen.qml")

#include "moc_cycle_management_page_model.cpp"
