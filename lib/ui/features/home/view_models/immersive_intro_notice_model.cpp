/*
 * Opens a one-time dialog after a short wait and records the user's answer to it. The notice model
 * checks the stored answer and a per-run flag, then starts a timer whose end asks the host to open
 * the dialog. The dialog model stores the answer first and then closes the dialog through the same
 * host. The default host is one shared object, because the dialog model relies on the shown state
 * that the notice's opening set.
 */
#include "ui/features/home/view_models/immersive_intro_notice_model.h"

#include <QColor>

#include "preferences/preferences.h"
#include "ui/core/navigation/phone_navigator.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"

MIQVERA_PHONE_ROUTE(Dialog, "ImmersiveIntroDialog", "qrc:/Miqvera/ui/features/home/views/ImmersiveIntroDialog.qml");

namespace {

// Shared by all notice models and kept only in memory; the lasting answer is the stored kSeenKey.
bool g_shownThisRun = false;

class PhoneImmersiveIntroHost : public ImmersiveIntroHost {
public:
    void openDialog() override
    {
        PhoneModalOptions options;
        options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.6f);
        options.barrierDismissible = false;
        options.barrierLabel = QStringLiteral("Immersive Home");
        options.transitionDuration = std::chrono::milliseconds(400);
        options.curve = QEasingCurve(QEasingCurve::OutBack);
        // Set before the wait starts, since waitForClose clears it at its end; set afterwards, a
        // wait that ended at once would leave it true.
        m_shown = true;
        spawnGuarded(QStringLiteral("immersive notice"), waitForClose(options));
    }
    bool dialogShown() const override { return m_shown; }
    void closeDialog() override
    {
        if (m_shown)
            PhoneNavigator::instance().pop();
    }
    void openAppearance() override
    {
        spawnGuarded(QStringLiteral("appearance settings"), push(QStringLiteral("AppearanceSettingsScreen")));
    }

private:
    // Takes the options by value: the coroutine can outlive openDialog, whose local they were.
    QCoro::Task<> waitForClose(PhoneModalOptions options)
    {
        co_await PhoneNavigator::instance().showDialog(QStringLiteral("ImmersiveIntroDialog"), {}, options);
        m_shown = false;
    }
    static QCoro::Task<> push(QString route) { co_await PhoneNavigator::instance().push(std::move(route)); }

    bool m_shown = false;
};

Preferences *sharedPreferences(Preferences *given) { return given ? given : Preferences::shared(); }

} // namespace

std::shared_ptr<ImmersiveIntroHost> ImmersiveIntroHost::phone()
{
    static const std::shared_ptr<ImmersiveIntroHost> host = std::make_shared<PhoneImmersiveIntroHost>();
    return host;
}

ImmersiveIntroNoticeModel::ImmersiveIntroNoticeModel(QObject *parent)
    : ImmersiveIntroNoticeModel(Dependencies{}, parent)
{
}

ImmersiveIntroNoticeModel::ImmersiveIntroNoticeModel(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_preferences(dependencies.preferences),
      m_timers(dependencies.timers ? dependencies.timers : &QtTimerDriver::instance()),
      m_host(dependencies.host ? std::move(dependencies.host) : ImmersiveIntroHost::phone())
{
}

ImmersiveIntroNoticeModel::~ImmersiveIntroNoticeModel()
{
    if (m_timer)
        m_timers->cancel(m_timer);
}

void ImmersiveIntroNoticeModel::start()
{
    // The one check is spent even when it leaves early, so a model that found no preferences does
    // not try again.
    if (std::exchange(m_started, true) || g_shownThisRun)
        return;
    // Anything that goes wrong here ends the check quietly: no dialog.
    Preferences *preferences = sharedPreferences(m_preferences);
    if (!preferences)
        return;
    try {
        // A key that was never stored counts as not answered.
        if (preferences->getBool(QString::fromLatin1(kSeenKey)).value_or(false))
            return;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Immersive notice skipped: ") + QString::fromUtf8(error.what()));
        return;
    }
    m_timer = m_timers->start(kDelay, [this]() {
        // The timer has ended, so its id is cleared and the destructor has nothing to cancel.
        m_timer = 0;
        fire();
    });
}

void ImmersiveIntroNoticeModel::fire()
{
    // Another notice that waited alongside may have opened it meanwhile.
    if (g_shownThisRun)
        return;
    // Set before opening: of two notices started at 0 and 300 ms, the one firing at 900 ms opens
    // the dialog and the one at 1200 ms returns above.
    g_shownThisRun = true;
    m_host->openDialog();
}

bool ImmersiveIntroNoticeModel::shownThisRun() { return g_shownThisRun; }

void ImmersiveIntroNoticeModel::resetRunForTests() { g_shownThisRun = false; }

ImmersiveIntroDialogModel::ImmersiveIntroDialogModel(QObject *parent)
    : ImmersiveIntroDialogModel(nullptr, nullptr, parent)
{
}

ImmersiveIntroDialogModel::ImmersiveIntroDialogModel(Preferences *preferences,
                                                     std::shared_ptr<ImmersiveIntroHost> host, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_host(host ? std::move(host) : ImmersiveIntroHost::phone())
{
}

bool ImmersiveIntroDialogModel::answer()
{
    Preferences *preferences = sharedPreferences(m_preferences);
    try {
        if (!preferences || !preferences->setBool(QString::fromLatin1(ImmersiveIntroNoticeModel::kSeenKey), true))
            return false;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Immersive notice answer not saved: ") + QString::fromUtf8(error.what()));
        return false;
    }
    // False here does not mean unsaved: the answer is already stored, but there is no dialog to
    // close.
    if (!m_host->dialogShown())
        return false;
    m_host->closeDialog();
    return true;
}

bool ImmersiveIntroDialogModel::acknowledge() { return answer(); }

bool ImmersiveIntroDialogModel::openAppearance()
{
    // The dialog is popped before the settings screen is pushed; in the other order the pop would
    // meet the new screen first.
    if (!answer())
        return false;
    m_host->openAppearance();
    return true;
}

#include "moc_immersive_intro_notice_model.cpp"
