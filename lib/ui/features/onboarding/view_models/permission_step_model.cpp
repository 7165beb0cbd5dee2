/*
 * Keeps two maps keyed by permission, one for grants and one for requests under way, and rebuilds
 * the rows, chip and button label from them and a fixed table. Grants come from two places:
 * checkExisting replaces the whole map with what the repository reports, while requestNow writes
 * the answer for one key. The invokable methods only start coroutines, which suspend while a
 * prompt, dialog or pause lasts and test a QPointer before they touch members again. Continuing
 * leads to the next screen whether or not location was granted.
 */
#include "ui/features/onboarding/view_models/permission_step_model.h"

#include "data/repositories/permission_repository.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/push_messaging.h"
#include "data/services/user_profile_service.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/timer_driver.h"

namespace {

// key refers to the class's static string instead of copying it, so an entry may only name a
// string that lives as long as the table.
struct Item {
    const QString &key;
    const char *icon;
    const char *title;
    const char *description;
    bool required;
    bool opensSettings;
};

// The order here is both the order of the rows and the order in which requestAllNow asks. A new
// row also needs a branch in ask, which answers false for a key it doesn't know, and a new number
// in showsContinueAll, which compares with a literal 3.
const Item kItems[] = {
    {PermissionStepModel::kLocation, "location_on_outlined", "Location", "Required for accurate prayer times", true,
     false},
    {PermissionStepModel::kNotification, "notifications_active_outlined", "Notifications",
     "Receive prayer time alerts & reminders", false, false},
    {PermissionStepModel::kBackgroundRefresh, "refresh_outlined", "Background App Refresh",
     "Enable in Settings for notifications while closed", false, true},
};

} // namespace

PermissionStepModel::PermissionStepModel(QObject *parent)
    : PermissionStepModel(OnboardingServices::defaults(), parent)
{
}

PermissionStepModel::PermissionStepModel(OnboardingServices services, QObject *parent)
    : OnboardingScreenModel(std::move(services), parent)
{
    // The factories are optional. Without a repository, checkExisting changes nothing and ask
    // answers false.
    m_repository = m_services.permissions ? m_services.permissions() : nullptr;
    m_lifecycle = m_services.lifecycle ? m_services.lifecycle() : nullptr;
    // Grants can change in the system's settings while the app is away, so each resume reads them
    // again. Passing this as the context ends the connection together with the model.
    if (m_lifecycle) {
        connect(m_lifecycle.get(), &AppLifecycle::resumed, this, [this]() {
            spawnGuarded(QStringLiteral("permission step: check on return"), checkExisting());
        });
    }
    spawnGuarded(QStringLiteral("permission step: first check"), checkExisting());
}

QVariantList PermissionStepModel::items() const
{
    QVariantList result;
    for (const Item &item : kItems) {
        result.append(QVariantMap{
            {QStringLiteral("key"), item.key},
            {QStringLiteral("icon"), QString::fromUtf8(item.icon)},
            {QStringLiteral("title"), QString::fromUtf8(item.title)},
            {QStringLiteral("description"), QString::fromUtf8(item.description)},
            {QStringLiteral("required"), item.required},
            {QStringLiteral("opensSettings"), item.opensSettings},
            {QStringLiteral("granted"), isGranted(item.key)},
            {QStringLiteral("requesting"), isRequesting(item.key)},
            {QStringLiteral("buttonLabel"),
             item.opensSettings ? QStringLiteral("Settings") : QStringLiteral("Continue")},
        });
    }
    return result;
}

int PermissionStepModel::grantedCount() const
{
    int count = 0;
    for (const Item &item : kItems)
        count += isGranted(item.key) ? 1 : 0;
    return count;
}

// The total is the table's size: with location alone granted this reads "1 of 3 granted".
QString PermissionStepModel::chipText() const
{
    return QString::number(grantedCount()) + QStringLiteral(" of ") + QString::number(std::size(kItems))
        + QStringLiteral(" granted");
}

QString PermissionStepModel::continueLabel() const
{
    return isGranted(kLocation) ? QStringLiteral("Continue") : QStringLiteral("Continue without location");
}

// The local shared_ptr keeps the repository alive during the wait even if the model is destroyed.
// A result that arrives after the model is gone or no longer shown is dropped. Since the new map
// replaces the old one, a key the repository leaves out reads as not granted.
QCoro::Task<> PermissionStepModel::checkExisting()
{
    QPointer<PermissionStepModel> self(this);
    const std::shared_ptr<PermissionRepository> repository = m_repository;
    if (!repository)
        co_return;
    const OrderedVariantMap statuses = co_await repository->checkPhonePermissions();
    if (!self || !self->stillShown())
        co_return;
    QHash<QString, bool> granted;
    for (const QString &key : statuses.keys())
        granted.insert(key, statuses.value(key).toBool());
    self->m_granted = std::move(granted);
    emit self->changed();
}

void PermissionStepModel::requestPermission(const QString &key)
{
    user_action::spawn(QStringLiteral("permission step: request"), requestNow(key));
}

// Takes the key by value because the coroutine can outlive the caller's string.
QCoro::Task<bool> PermissionStepModel::ask(QString key)
{
    const std::shared_ptr<PermissionRepository> repository = m_repository;
    if (!repository)
        co_return false;
    if (key == kLocation)
        co_return co_await repository->requestLocationPermission();
    if (key == kNotification)
        co_return co_await repository->requestNotificationPermission();
    if (key == kBackgroundRefresh)
        co_return co_await repository->requestBackgroundRefreshPermission(m_services.timers);
    co_return false;
}

// Emits changed twice: once so the row shows its request under way, and once with the answer in
// place and the request mark gone. Removing the entry is enough, as isRequesting reads a missing
// key as false.
QCoro::Task<> PermissionStepModel::requestNow(QString key)
{
    QPointer<PermissionStepModel> self(this);
    m_requesting.insert(key, true);
    emit changed();
    QCoro::Task<bool> asking = ask(key);
    const bool granted = co_await std::move(asking);
    if (!self)
        co_return;
    // Push messaging starts only on a grant obtained through a request; checkExisting finding
    // notifications granted doesn't start it.
    if (key == kNotification && granted)
        startPushMessaging();
    m_granted.insert(key, granted);
    m_requesting.remove(key);
    emit changed();
}

void PermissionStepModel::startPushMessaging()
{
    std::shared_ptr<PushMessaging> push = m_services.push ? m_services.push() : nullptr;
    if (!push)
        return;
    // The service is a parameter, not a capture: parameters move into the coroutine's frame, while
    // captures would die with the temporary lambda as soon as this statement ends.
    spawnGuarded(QStringLiteral("permission step: push messaging"), [](std::shared_ptr<PushMessaging> service) -> QCoro::Task<> {
        try {
            co_await service->initialize();
        } catch (...) {
            debugPrint(QStringLiteral("Error triggering FCM init: ") + describeException(std::current_exception()));
        }
    }(std::move(push)));
}

void PermissionStepModel::requestAll()
{
    user_action::spawn(QStringLiteral("permission step: every request"), requestAllNow());
}

// Works through the table one request at a time, passing over what is granted already. With only
// location granted it asks for notifications, pauses 200 ms, asks for background refresh and
// pauses again. The timers pointer is read before the loop because the pause comes right after a
// wait, before self is tested.
QCoro::Task<> PermissionStepModel::requestAllNow()
{
    QPointer<PermissionStepModel> self(this);
    TimerDriver *timers = m_services.timers;
    for (const Item &item : kItems) {
        if (!self)
            co_return;
        if (self->isGranted(item.key))
            continue;
        QCoro::Task<> requesting = self->requestNow(item.key);
        co_await std::move(requesting);
        // The system's prompts come one after another, never together.
        if (timers)
            co_await delay(*timers, kRequestPause);
    }
}

void PermissionStepModel::continueOn()
{
    user_action::spawn(QStringLiteral("permission step: continue"), continueNow());
}

// Without location the order is dialog, pause, request, next screen; the dialog's answer isn't
// looked at. With location granted the whole block is passed over. A missing showDialog or timer
// driver only drops its own part.
QCoro::Task<> PermissionStepModel::continueNow()
{
    QPointer<PermissionStepModel> self(this);
    if (!isGranted(kLocation)) {
        PhoneModalOptions options;
        options.barrierDismissible = false;
        if (m_services.showDialog) {
            QCoro::Task<OnboardingServices::Answer> showing =
                m_services.showDialog(QStringLiteral("LocationRequiredDialog"), options);
            co_await std::move(showing);
        }
        if (!self)
            co_return;
        if (m_services.timers)
            co_await delay(*m_services.timers, kDialogPause);
        if (!self)
            co_return;
        // Refused or not, the journey goes on: a city can be picked by hand.
        QCoro::Task<> requesting = requestNow(kLocation);
        co_await std::move(requesting);
        if (!self)
            co_return;
    }
    m_services.profile->setOnboardingStep(3);
    goOn(QStringLiteral("GenderSelectionScreen"), {}, PageTransitions::JourneyStep);
}

MIQVERA_PHONE_ROUTE(Page, "PermissionScreen", "qrc:/Miqvera/ui/features/onboarding/views/PermissionScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "LocationRequiredDialog", "qrc:/Miqvera/ui/features/onboarding/views/LocationRequiredDialog.qml")

#include "moc_permission_step_model.cpp"
