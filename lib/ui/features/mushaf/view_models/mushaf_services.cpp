/*
 * Ties the mushaf's outside needs to the running application. defaults() fills a MushafServices
 * from the service locator, the shared preferences and the timer driver, and adds a
 * PhoneMushafNavigator, whose calls go on to the phone's navigator, the session summary page and
 * the snack bar. The font loader, lifecycle and haptics may be unregistered; they are then left
 * empty or null, and users of the struct test them before use.
 */
#include "ui/features/mushaf/view_models/mushaf_services.h"

#include "data/repositories/quran/quran_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_font_loader.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/features/quran/view_models/quran_session_complete_model.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

void PhoneMushafNavigator::close(QuranMushafResult result)
{
    PhoneNavigator::instance().popWith(QVariant::fromValue(result));
}

QCoro::Task<std::optional<QVariant>> PhoneMushafNavigator::openSummary(QuranSessionSummary summary)
{
    return openSessionCompletePage(std::move(summary));
}

// Each page's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call.
QCoro::Task<std::optional<int>> PhoneMushafNavigator::askPage(int current)
{
    const QVariantMap args{{QStringLiteral("page"), current}};
    const QString route = QStringLiteral("MushafJumpDialog");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    // ok turns true only when an answer came and converts to an int, so a closed dialog and an
    // unreadable answer both end as no page.
    bool ok = false;
    const int page = answer ? answer->toInt(&ok) : 0;
    co_return ok ? std::optional<int>(page) : std::nullopt;
}

void PhoneMushafNavigator::showMessage(QString message, QColor color, std::chrono::milliseconds duration,
                                       QString icon)
{
    SnackBarService::instance().show(message, color, duration, icon);
}

namespace {

// Asks the locator for T only after checking that it is registered; null otherwise.
template <typename T>
std::shared_ptr<T> mushafRegistered()
{
    return sl.isRegistered<T>() ? sl.get<T>() : nullptr;
}

// The loader is taken by value, so the coroutine's frame keeps it alive until the font has loaded.
QCoro::Task<> mushafLoadFont(std::shared_ptr<QuranFontLoader> fonts, int page)
{
    QCoro::Task<> loading = fonts->loadFontForPage(page);
    co_await std::move(loading);
}

} // namespace

MushafServices MushafServices::defaults()
{
    MushafServices services;
    services.repository = sl.get<QuranRepository>();
    // Without a font loader the pages are set in the Quran face; nothing to warm.
    if (const std::shared_ptr<QuranFontLoader> fonts = mushafRegistered<QuranFontLoader>())
        services.loadFont = [fonts](int page) { return mushafLoadFont(fonts, page); };
    // The lookup runs when a mushaf opens and calls this, not while the services are gathered.
    services.player = []() { return sl.get<QuranAudioPlayer>(); };
    services.preferences = Preferences::shared();
    services.timers = &QtTimerDriver::instance();
    services.lifecycle = mushafRegistered<AppLifecycle>();
    services.haptics = mushafRegistered<Haptics>();
    services.navigator = std::make_shared<PhoneMushafNavigator>();
    return services;
}
