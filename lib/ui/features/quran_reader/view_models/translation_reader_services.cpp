#include "ui/features/quran_reader/view_models/translation_reader_services.h"

#include <QColor>

#include <algorithm>
#include <chrono>

#include "data/repositories/bookmark_repository.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/quran/audio/qt_audio_backend.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_tafsir_service.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_navigator.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

ReaderLayout ReaderLayout::read(const Preferences *store)
{
    if (!store)
        throw PreferencesError("no preferences store");
    ReaderLayout layout;
    layout.showTranslation = store->getChecked<bool>(QStringLiteral("quran_reading_mode")).value_or(true);
    const std::optional<double> size = store->getChecked<double>(QStringLiteral("quran_arabic_font_size"));
    layout.arabicFontSize = std::clamp(size.value_or(kDefaultFontSize), kMinFontSize, kMaxFontSize);
    layout.wordByWord = store->getChecked<bool>(QStringLiteral("quran_wbw_enabled")).value_or(true);
    return layout;
}

void PhoneTranslationReaderNavigator::close() { PhoneNavigator::instance().pop(); }

// Each page's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call.
QCoro::Task<std::optional<QVariant>> PhoneTranslationReaderNavigator::openSummary(QuranSessionSummary summary)
{
    QVariantMap args;
    args.insert(QStringLiteral("summary"), QVariant::fromValue(summary));
    const QString route = QStringLiteral("QuranSessionCompleteScreen");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().push(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return answer;
}

QCoro::Task<std::optional<QuranMushafResult>>
PhoneTranslationReaderNavigator::openMushaf(int page, QString surahName, QuranReadingViewModel *session)
{
    QVariantMap args;
    args.insert(QStringLiteral("initialPage"), page);
    args.insert(QStringLiteral("surahName"), surahName);
    args.insert(QStringLiteral("readingModel"), QVariant::fromValue<QObject *>(session));
    const QString route = QStringLiteral("MushafScreen");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().push(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    if (!answer || !answer->canConvert<QuranMushafResult>())
        co_return std::nullopt;
    co_return answer->value<QuranMushafResult>();
}

void PhoneTranslationReaderNavigator::showMessage(QString message)
{
    SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
}

namespace {

template <typename T>
std::shared_ptr<T> registered()
{
    return sl.isRegistered<T>() ? sl.get<T>() : nullptr;
}

} // namespace

TranslationReaderServices TranslationReaderServices::defaults()
{
    TranslationReaderServices services;
    services.repository = sl.get<QuranRepository>();
    services.session.repository = sl.get<QuranReadingRepository>();
    services.lifecycle = registered<AppLifecycle>();
    services.bookmarks = registered<BookmarkRepository>();
    services.tafsir = registered<QuranTafsirService>();
    services.player = []() { return sl.get<QuranAudioPlayer>(); };
    const bool loopback = services.repository->sources().allowLoopbackHttp;
    services.wordPlayer = [loopback]() { return std::make_shared<QtAudioBackend>(loopback); };
    services.loadLayout = []() -> QCoro::Task<ReaderLayout> { co_return ReaderLayout::read(Preferences::shared()); };
    // The stored translation choice is applied by the translation switch,
    // which this reader does not offer yet: it shows the base translation.
    services.loadSavedTranslation = []() -> QCoro::Task<> { co_return; };
    services.navigator = std::make_shared<PhoneTranslationReaderNavigator>();
    return services;
}
