/*
 * Leads the first-run setup from choosing a place to the finished stage, where notifications can
 * be switched. The city dialog and the device's location both lead to _finish(), which loads
 * today's times and sets m_setupStage only if that gave some. Repositories, preferences and the
 * running Today model are reached through the functions in Services, so a model can be built with
 * others in their place. m_busy is set while a location is detected or notifications are switched,
 * and the public actions return at once during that time.
 */
#include "ui/features/desktop/view_models/onboarding_model.h"

#include <QPointer>
#include <QQuickItem>

#include "data/repositories/permission_repository.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/stored_place_calculation.h"
#include "data/services/geo/qt_position_source.h"
#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "preferences/preferences.h"
#include "ui/features/desktop/services/desktop_dialogs.h"
#include "ui/features/desktop/view_models/running_today.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace {

const QString kDenied = QStringLiteral("Location access was denied. Choose your city instead.");
const QString kNotFound = QStringLiteral("Could not determine your city. Choose it manually.");
const QString kFailed = QStringLiteral("Could not detect your location. Choose your city instead.");
const QString kNoPositionSource = QStringLiteral("This computer cannot tell its location. Choose your city instead.");
const QString kNotificationsFailed = QStringLiteral("Could not turn notifications on. Try again in Preferences.");

// Each function looks up what it needs when it is called, so it works with the Today model running
// at that moment and not with the one present when the services were made.
OnboardingModel::Services onboardingServices()
{
    OnboardingModel::Services s;
    s.locationServiceEnabled = []() { return devicePositionSource()->isLocationServiceEnabled(); };
    s.requestLocationPermission = []() { return sl.get<PermissionRepository>()->requestLocationPermission(); };
    s.checkForLocationChange = []() { return sl.get<AutoLocationRepository>()->checkForLocationChange(); };
    s.applyLocationChange = [](DetectedLocationChange change) {
        return sl.get<AutoLocationRepository>()->applyLocationChange(std::move(change));
    };
    s.loadToday = []() -> QCoro::Task<> {
        // With no running Today model this completes at once. todayHasTimes then answers false, so
        // _finish() reports an error and does not move on.
        if (TodayViewModel *today = runningToday())
            co_await today->loadAndWait();
    };
    s.todayCity = []() { return runningToday() ? runningToday()->city() : QString(); };
    s.todayHasTimes = []() { return runningToday() && !runningToday()->prayerSlots().isEmpty(); };
    s.todayAlerts = []() {
        QList<WindowsPrayerAlert> alerts;
        if (TodayViewModel *today = runningToday())
            for (const PrayerSlot &slot : today->prayerSlots())
                alerts.append({slot.name, slot.time});
        return alerts;
    };
    s.setAlertsEnabled = [](bool on, QList<WindowsPrayerAlert> alerts) {
        return WindowsPrayerNotificationService::instance().setEnabled(on, std::move(alerts));
    };
    s.refreshNotifications = []() -> QCoro::Task<> {
        if (TodayViewModel *today = runningToday())
            co_await today->refreshNotifications();
    };
    s.storedMethodName = []() {
        Preferences *preferences = Preferences::shared();
        if (!preferences)
            return QString();
        // Only the exact stored text matches. The timetable is then named whatever calculation
        // method is stored.
        if (preferences->getString(QStringLiteral("user_country")) == QStringLiteral("Sri Lanka"))
            return QStringLiteral("the ACJU timetable");
        return PrayerTimesRepository::getCalculationMethodName(StoredPlaceCalculation::methodOf(*preferences));
    };
    s.storedCity = []() {
        Preferences *preferences = Preferences::shared();
        return preferences ? preferences->getString(QStringLiteral("user_city")).value_or(QString()) : QString();
    };
    return s;
}

} // namespace

OnboardingModel::OnboardingModel(QObject *parent) : OnboardingModel(onboardingServices(), parent) {}

OnboardingModel::OnboardingModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

QString OnboardingModel::cityLine() const
{
    // A service function may be left empty, so it is tested before the call. With neither source
    // giving a city the line is just the full stop.
    QString city = m_services.todayCity ? m_services.todayCity() : QString();
    // A first load that failed leaves the model without a city; the stored
    // one is the city the user just chose.
    if (city.isEmpty() && m_services.storedCity)
        city = m_services.storedCity().trimmed();
    return city + QLatin1Char('.');
}

QString OnboardingModel::methodLine() const
{
    const QString name = m_services.storedMethodName ? m_services.storedMethodName() : QString();
    // With no method name the whole line is empty, so the page does not show half a sentence.
    return name.isEmpty() ? QString() : QStringLiteral("Prayer times by ") + name + QLatin1Char('.');
}

void OnboardingModel::setAvailableWidth(double width)
{
    // Only crossing the threshold is announced, not each change of width.
    const bool wide = width >= kWideWidth;
    if (wide == m_wide)
        return;
    m_wide = wide;
    emit changed();
}

void OnboardingModel::setDialogContext(QQuickItem *context)
{
    // Replaces this model's own dialogs only; dialogs() still prefers those given in the services.
    m_ownDialogs = std::make_shared<AppDesktopDialogs>(context);
}

DesktopDialogs &OnboardingModel::dialogs()
{
    if (m_services.dialogs)
        return *m_services.dialogs;
    // Covers a dialog asked for before setDialogContext() was called: it is made without a context
    // item and kept until one is set.
    if (!m_ownDialogs)
        m_ownDialogs = std::make_shared<AppDesktopDialogs>(nullptr);
    return *m_ownDialogs;
}

void OnboardingModel::chooseCity()
{
    if (m_busy)
        return;
    spawnGuarded(QStringLiteral("Could not choose a city during setup"), _chooseCity());
}

void OnboardingModel::useMyLocation()
{
    if (m_busy)
        return;
    spawnGuarded(QStringLiteral("Could not detect the location during setup"), _useMyLocation());
}

void OnboardingModel::setNotificationsOn(bool on)
{
    if (m_busy)
        return;
    spawnGuarded(QStringLiteral("Could not change notifications during setup"), _setNotifications(on));
}

QCoro::Task<> OnboardingModel::_chooseCity()
{
    QPointer<OnboardingModel> self(this);
    auto choosing = dialogs().showCitySelectionDialog();
    const bool chosen = co_await std::move(choosing);
    // A dismissed dialog changes nothing. _finish() is started on its own and not awaited, so this
    // coroutine ends without waiting for today's times.
    if (self && chosen)
        spawnGuarded(QStringLiteral("Could not finish setup"), self->_finish());
}

QCoro::Task<> OnboardingModel::_useMyLocation()
{
    QPointer<OnboardingModel> self(this);
    m_busy = true;
    m_error.reset();
    emit changed();
    // The branches below only note the outcome here and in the two flags; it is applied to the
    // members once, after the try block.
    std::optional<QString> message;
    // Set when the model was destroyed during a wait, after which no member may be touched.
    bool stopped = false;
    bool chooseInstead = false;
    try {
        // Starts as true, so a model without the availability check goes straight on to asking for
        // permission.
        bool canTell = true;
        if (m_services.locationServiceEnabled) {
            auto checking = m_services.locationServiceEnabled();
            canTell = co_await std::move(checking);
        }
        bool granted = false;
        // Permission is requested only when the device can tell its location, so the user is not
        // asked in vain.
        if (self && canTell) {
            auto asking = self->m_services.requestLocationPermission();
            granted = co_await std::move(asking);
        }
        if (!self) {
            stopped = true;
        } else if (!canTell) {
            message = kNoPositionSource;
            chooseInstead = true;
        } else if (!granted) {
            // A refusal leaves just the message, unlike a missing position source, which also
            // opens the city dialog.
            message = kDenied;
        } else {
            auto detecting = self->m_services.checkForLocationChange();
            const std::optional<DetectedLocationChange> change = co_await std::move(detecting);
            // The wait may have outlived the model, so self is tested again before its dialogs are
            // used. The same test follows each later wait.
            if (!self) {
                stopped = true;
            } else if (!change) {
                message = kNotFound;
            } else {
                auto confirming = self->dialogs().confirmDetectedLocation(*change);
                const bool confirmed = co_await std::move(confirming);
                if (!self) {
                    stopped = true;
                } else if (confirmed) {
                    // Only a confirmed location is applied. Declining sets no message, so it is
                    // not shown as an error.
                    auto applying = self->m_services.applyLocationChange(*change);
                    co_await std::move(applying);
                    if (!self) {
                        stopped = true;
                    } else {
                        auto method = self->dialogs().chooseMethodForDetectedLocation(*change);
                        // No result is taken from the method dialog: once it closes, setup goes on
                        // to _finish().
                        co_await std::move(method);
                        if (!self)
                            stopped = true;
                        else
                            spawnGuarded(QStringLiteral("Could not finish setup"), self->_finish());
                    }
                }
            }
        }
    } catch (...) {
        // A failure in any of the steps above ends in this one message.
        message = kFailed;
    }
    if (stopped || !self)
        co_return;
    self->m_error = message;
    self->m_busy = false;
    emit self->changed();
    // Done after m_busy was cleared and the reason announced, so the page already shows why the
    // dialog opens.
    if (chooseInstead) {
        auto choosing = self->_chooseCity();
        co_await std::move(choosing);
    }
}

QCoro::Task<> OnboardingModel::_finish()
{
    QPointer<OnboardingModel> self(this);
    if (m_services.loadToday) {
        auto loading = m_services.loadToday();
        co_await std::move(loading);
    }
    if (!self)
        co_return;
    // "You're set" only follows a day with times; otherwise the user stays
    // where a city can be chosen again.
    if (self->m_services.todayHasTimes && !self->m_services.todayHasTimes()) {
        // The stage is left as it is, and the city comes from the store because the Today model
        // may have none after a failed load.
        self->m_error = QStringLiteral("Prayer times for %1 could not be worked out. Try again, or choose another city.")
                            .arg(self->m_services.storedCity ? self->m_services.storedCity().trimmed() : QString());
        emit self->changed();
        co_return;
    }
    // The stage is set and the old error cleared before the single signal, so the page does not
    // show the new stage with an old message.
    self->m_setupStage = true;
    self->m_error.reset();
    emit self->changed();
}

QCoro::Task<> OnboardingModel::_setNotifications(bool on)
{
    QPointer<OnboardingModel> self(this);
    m_busy = true;
    emit changed();
    try {
        // Taken before the first wait; without the service the switch is made with an empty list.
        const QList<WindowsPrayerAlert> alerts = m_services.todayAlerts ? m_services.todayAlerts() : QList<WindowsPrayerAlert>();
        auto switching = m_services.setAlertsEnabled(on, alerts);
        co_await std::move(switching);
        auto refreshing = m_services.refreshNotifications();
        co_await std::move(refreshing);
        if (self)
            self->m_notifications = on;
    } catch (...) {
        // The exception ends here and does not reach spawnGuarded(), so it is recorded by hand.
        // m_notifications keeps its earlier value.
        CrashReporter::recordNonFatal(describeException(std::current_exception()), QString(),
                                      QStringLiteral("Could not change notifications during setup"));
        if (self)
            self->m_error = kNotificationsFailed;
    }
    if (!self)
        co_return;
    // Reached after success and after failure alike, so a failed switch does not leave the page
    // busy.
    self->m_busy = false;
    emit self->changed();
}

#include "moc_onboarding_model.cpp"
