/*
 * Connects the free recitation screen to the running app. Repositories and services come from the
 * service locator: the needed ones are fetched outright, the optional ones become null when not
 * registered. What the screen does outwardly (sheets, messages, copying, sharing, closing) is
 * wrapped in lambdas that look up their target when called, so building the struct opens and sends
 * nothing.
 */
#include "ui/features/free_recitation/view_models/free_recitation_services.h"

#include <QColor>
#include <QObject>
#include <QVariant>

#include <chrono>

#include "data/repositories/bookmark_repository.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/diagnostics/analytics_service.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_tafsir_service.h"
#include "data/services/sharing/share_sheet.h"
#include "ui/core/navigation/phone_navigator.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

using namespace std::chrono_literals;

namespace free_recitation_services_detail {

// Asks isRegistered first, so an absent service becomes the null pointer that the optional fields
// allow for.
template <typename T>
std::shared_ptr<T> registeredOrNull()
{
    return sl.isRegistered<T>() ? sl.get<T>() : nullptr;
}

} // namespace free_recitation_services_detail

using namespace free_recitation_services_detail;

FreeRecitationAyahTools FreeRecitationAyahTools::phone()
{
    FreeRecitationAyahTools tools;
    tools.openMenu = [](bool bookmarked, bool hasNote) {
        return showQuranAyahToolsMenu(PhoneNavigator::instance(), bookmarked, hasNote);
    };
    tools.openTafsir = [](QuranVerse verse, QList<QuranVerse> verses, NoteLookup notes,
                          std::shared_ptr<QuranTafsirService> tafsir) {
        // The arguments arrive by value and are moved on. The sheet takes them in another order
        // than the callback: notes and tafsir first, then the verse and its list.
        return showQuranTafsirSheet(PhoneNavigator::instance(), std::move(notes), std::move(tafsir), std::move(verse),
                                    std::move(verses));
    };
    tools.openNoteEditor = [](std::optional<QString> existing, QString verseKey) {
        return showQuranNoteEditor(PhoneNavigator::instance(), std::move(existing), std::move(verseKey));
    };
    return tools;
}

FreeRecitationServices FreeRecitationServices::defaults()
{
    FreeRecitationServices services;
    services.repository = sl.get<QuranRepository>();
    services.reading = sl.get<QuranReadingRepository>();
    services.bookmarks = registeredOrNull<BookmarkRepository>();
    services.tafsir = registeredOrNull<QuranTafsirService>();
    // Left to the call: building the services does not yet ask the locator for a player.
    services.player = []() { return sl.get<QuranAudioPlayer>(); };
    // The struct keeps a raw pointer, so a registered driver has to be kept alive by another
    // owner.
    services.timers = sl.isRegistered<TimerDriver>() ? sl.get<TimerDriver>().get() : &QtTimerDriver::instance();
    services.haptics = registeredOrNull<Haptics>();
    services.ayahTools = FreeRecitationAyahTools::phone();
    services.showMessage = [](const QString &message) {
        SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
    };
    services.copyText = [](const QString &text) {
        ClipboardShareSheet clipboard;
        clipboard.shareText(text, std::nullopt);
    };
    services.shareText = [](const QString &text) { ShareSheet::platform().shareText(text, std::nullopt); };
    services.logTafsirViewed = []() { AnalyticsService::logQuranTafsirNotesViewed(); };
    services.openSheet = [](const QString &route, QObject *model) {
        // The model travels as a plain QObject pointer, so it must live for as long as the sheet
        // uses it.
        PhoneNavigator::instance().openSheet(route, {{QStringLiteral("model"), QVariant::fromValue(model)}});
    };
    services.close = []() { PhoneNavigator::instance().pop(); };
    return services;
}
