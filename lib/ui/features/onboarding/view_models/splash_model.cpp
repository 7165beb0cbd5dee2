/*
 * Starts a timer on construction and, when it fires, marks the splash finished, tries to store the
 * time and replaces the screen with the main one. The timer's id doubles as the pending flag: the
 * callback zeroes it, and the destructor cancels only while it is set, so the callback can't run
 * on a destroyed model.
 */
#include "ui/features/onboarding/view_models/splash_model.h"

#include "preferences/preferences.h"
#include "ui/features/about/view_models/product_settings.h"
#include "utils/clock.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/timer_driver.h"

namespace {

const QString kLastSplash = QStringLiteral("last_splash_date");

} // namespace

SplashModel::SplashModel(QObject *parent) : SplashModel(OnboardingServices::defaults(), parent) {}

SplashModel::SplashModel(OnboardingServices services, QObject *parent)
    : OnboardingScreenModel(std::move(services), parent)
{
    // The id is cleared before the hand-over, so a teardown caused by it doesn't cancel a timer
    // that has already fired.
    m_timer = m_services.timers->start(kDuration, [this]() {
        m_timer = 0;
        runGuarded(QStringLiteral("splash: hand-over"), [this]() { handOver(); });
    });
}

SplashModel::~SplashModel()
{
    // Taken down early: nothing is stored and Main is not opened.
    if (m_timer)
        m_services.timers->cancel(m_timer);
}

QString SplashModel::makerLine()
{
    return QStringLiteral("A %1 PROJECT").arg(ProductSettings::fromBuild().makersName.toUpper());
}

void SplashModel::handOver()
{
    m_finished = true;
    emit finishedChanged();
    const qint64 now = m_services.clock->now().toMSecsSinceEpoch();
    bool stored = false;
    // Missing preferences, a false result and an exception all leave stored false.
    try {
        stored = m_services.preferences && m_services.preferences->setInt(kLastSplash, now);
    } catch (...) {
        stored = false;
    }
    // Nothing reads the value, so a failed write must not keep the user here.
    if (!stored)
        debugPrint(QStringLiteral("⚠️ Could not store ") + kLastSplash);
    goOn(QStringLiteral("MainScreen"), {}, PageTransitions::ZoomFade, OnboardingServices::Placement::Replace);
}

MIQVERA_PHONE_ROUTE(Page, "SplashScreen", "qrc:/Miqvera/ui/features/onboarding/views/SplashScreen.qml")

#include "moc_splash_model.cpp"
