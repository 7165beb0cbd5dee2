// The translation reader's services on the phone: its navigator over the
// phone's pages, sheets and snack bar, and the process's own repositories,
// players and preferences.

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
#include "data/services/phone/haptics.h"
#include "http/http_client.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/features/quran_audio/view_models/quran_full_player_request.h"
#include "ui/features/quran_reader/view_models/ayah_study/phone_ayah_study_host.h"
#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools.h"
#include "ui/features/quran/view_models/quran_session_complete_model.h"
#include "ui/features/quran_ayah_tools/view_models/tafsir_sheet_model.h"
#include "ui/features/quran_reader/view_models/quran_reading_options.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

using namespace std::chrono_literals;

namespace {

// Over the phone's navigator and its snack bar (4 seconds).
class PhoneTranslationReaderNavigator : public TranslationReaderNavigator {
public:
    void close() override;
    QCoro::Task<std::optional<QVariant>> openSummary(QuranSessionSummary summary) override;
    QCoro::Task<std::optional<QuranMushafResult>> openMushaf(int page, QString surahName,
                                                            QuranReadingViewModel *session) override;
    void showMessage(QString message) override;
    QCoro::Task<std::optional<qint64>> chooseReciter(QList<Reciter> reciters, std::optional<qint64> current) override;
    QCoro::Task<> openFullPlayer(QuranFullPlayerRequest request) override;
    QCoro::Task<std::optional<int>> askGoal(int current) override;
    void openReadingOptions(QuranReadingOptions *options) override;
    QCoro::Task<std::optional<int>> chooseTranslation(QVariantList translations, int currentId) override;
    QCoro::Task<> openTafsirSheet(TafsirSheetRequest request) override;
};

} // namespace

// Pops whatever page is on top of the phone's navigator, so it must be called while the reader is
// that page.
void PhoneTranslationReaderNavigator::close() { PhoneNavigator::instance().pop(); }

QCoro::Task<std::optional<QVariant>> PhoneTranslationReaderNavigator::openSummary(QuranSessionSummary summary)
{
    // No coroutine of its own: the page's task is handed straight to the caller, who awaits it.
    return openSessionCompletePage(std::move(summary));
}

// Each page's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call.
QCoro::Task<std::optional<QuranMushafResult>>
PhoneTranslationReaderNavigator::openMushaf(int page, QString surahName, QuranReadingViewModel *session)
{
    // The keys are the names the page knows its arguments by. The reading session goes along as a
    // pointer, so the page works on the reader's own object and not on a copy; the session has to
    // outlive the page.
    QVariantMap args;
    args.insert(QStringLiteral("initialPage"), page);
    args.insert(QStringLiteral("surahName"), surahName);
    args.insert(QStringLiteral("readingModel"), QVariant::fromValue<QObject *>(session));
    const QString route = QStringLiteral("MushafScreen");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().push(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    // A page closed without an answer, or with one of another type, counts as no result. Without
    // the type test, value() would return a default-made result that looks like a real one.
    if (!answer || !answer->canConvert<QuranMushafResult>())
        co_return std::nullopt;
    co_return answer->value<QuranMushafResult>();
}

void PhoneTranslationReaderNavigator::showMessage(QString message)
{
    // The same dark grey as the ayah actions' default bar, but for 4 seconds instead of 2.
    SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
}

QCoro::Task<std::optional<qint64>> PhoneTranslationReaderNavigator::chooseReciter(QList<Reciter> reciters,
                                                                                std::optional<qint64> current)
{
    // The sheet gets plain maps instead of Reciter objects. With a current id of 7 the row whose
    // id is 7 is marked; with none, no row is.
    QVariantList rows;
    for (const Reciter &reciter : reciters)
        rows.append(QVariantMap{{QStringLiteral("id"), reciter.id},
                                {QStringLiteral("name"), reciter.name},
                                {QStringLiteral("current"), current && *current == reciter.id}});
    // The id is asked for as qint64 to match the type it was put into the rows with, so a large id
    // is not cut short.
    return PhoneNavigator::instance().askFor<qint64>(QStringLiteral("QuranReaderReciterSheet"),
                                                     {{QStringLiteral("reciters"), rows}});
}

QCoro::Task<> PhoneTranslationReaderNavigator::openFullPlayer(QuranFullPlayerRequest request)
{
    QVariantMap args;
    args.insert(QStringLiteral("request"), QVariant::fromValue(request));
    const QString route = QStringLiteral("QuranFullAudioPlayerScreen");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().push(route, args);
    // The page's answer is dropped; awaiting it just makes this task last as long as the
    // navigator's.
    co_await std::move(showing);
}

QCoro::Task<std::optional<int>> PhoneTranslationReaderNavigator::askGoal(int current)
{
    // The current goal is passed in for the dialog to start from, and the answer is none when no
    // number comes back.
    return PhoneNavigator::instance().askFor<int>(QStringLiteral("QuranGoalDialog"),
                                                  {{QStringLiteral("goal"), current}});
}

void PhoneTranslationReaderNavigator::openReadingOptions(QuranReadingOptions *options)
{
    // Unlike the other sheets this one is not awaited, so the call returns with the sheet still
    // up. The options are passed as a bare pointer and must stay alive for as long as the sheet
    // uses them.
    PhoneNavigator::instance().openSheet(QStringLiteral("QuranReadingOptionsSheet"),
                                         {{QStringLiteral("options"), QVariant::fromValue<QObject *>(options)}});
}

QCoro::Task<std::optional<int>> PhoneTranslationReaderNavigator::chooseTranslation(QVariantList translations,
                                                                                 int currentId)
{
    // The current id travels beside the rows here, whereas chooseReciter marks the current one in
    // the row itself.
    return PhoneNavigator::instance().askFor<int>(
        QStringLiteral("QuranTranslationPickerSheet"),
        {{QStringLiteral("translations"), translations}, {QStringLiteral("currentId"), currentId}});
}

QCoro::Task<> PhoneTranslationReaderNavigator::openTafsirSheet(TafsirSheetRequest request)
{
    // A picker the caller has set is kept; otherwise the phone's own is filled in. This has to
    // come before the request is wrapped below, because fromValue stores a copy and a later change
    // would not reach the sheet.
    if (!request.pickSource)
        request.pickSource = [](QVariantMap args) {
            return showQuranTafsirSourcePicker(PhoneNavigator::instance(), std::move(args));
        };
    QVariantMap args;
    args.insert(QStringLiteral("request"), QVariant::fromValue(request));
    const QString route = QStringLiteral("QuranReaderTafsirSheet");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showBottomSheet(route, args);
    co_await std::move(showing);
}

namespace {

// Bools, whole numbers, reals and texts, each by its own setter.
bool writeShared(const QString &key, const QVariant &value)
{
    // Without a shared store nothing is written and the caller is told so by false.
    Preferences *store = Preferences::shared();
    if (!store)
        return false;
    // The value's own type picks the setter. A QVariant of int 5 is stored as a whole number,
    // while an unsigned 5 matches no case and is stored as the text "5", so callers should pass
    // bool, int, qint64, double or QString.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return store->setBool(key, value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return store->setInt(key, value.toLongLong());
    case QMetaType::Double:
        return store->setDouble(key, value.toDouble());
    default:
        return store->setString(key, value.toString());
    }
}

QtTimerDriver &readerTimers()
{
    // Made on the first call and kept until the process ends, so the bare pointer that defaults()
    // gives out stays valid for each reader that shares it.
    static QtTimerDriver timers;
    return timers;
}

// For services the reader can do without: one that is not registered becomes a null pointer, which
// users of the service must test for, as word study does with haptics.
template <typename T>
std::shared_ptr<T> registered()
{
    return sl.isRegistered<T>() ? sl.get<T>() : nullptr;
}

} // namespace

TranslationReaderServices TranslationReaderServices::defaults()
{
    TranslationReaderServices services;
    // The two repositories are fetched directly, without the test that registered() makes, so they
    // must be in the locator before this runs. This one comes first because the loopback flag and
    // the HTTP client below are read from its sources.
    services.repository = sl.get<QuranRepository>();
    services.session.repository = sl.get<QuranReadingRepository>();
    services.lifecycle = registered<AppLifecycle>();
    services.bookmarks = registered<BookmarkRepository>();
    services.tafsir = registered<QuranTafsirService>();
    // Looked up when the reader calls for it, not now, so building the services does not yet need
    // the player.
    services.player = []() { return sl.get<QuranAudioPlayer>(); };
    // Copied into a plain bool for the lambda to capture by value; a reference to the local
    // services would dangle once this function returns.
    const bool loopback = services.repository->sources().allowLoopbackHttp;
    // Each call makes a new backend, separate from the recitation's player, so that stopping a
    // word does not stop the recitation.
    services.wordPlayer = [loopback]() { return std::make_shared<QtAudioBackend>(loopback); };
    // Read when awaited by the reader, so a layout saved since the services were made is picked
    // up. The lambda captures nothing, and the coroutine therefore does not depend on the closure
    // staying alive.
    services.loadLayout = []() -> QCoro::Task<ReaderLayout> { co_return ReaderLayout::read(Preferences::shared()); };
    services.loadSavedTranslation = []() -> QCoro::Task<TranslationChoice> {
        co_return TranslationChoice::read(Preferences::shared());
    };
    services.writePreference = writeShared;
    services.http = services.repository->sources().clientOr(nullptr);
    services.timers = &readerTimers();
    services.haptics = registered<Haptics>();
    // The navigator and the study host hold no state, so a fresh pair for each set of services
    // costs nothing and shares nothing between readers.
    services.navigator = std::make_shared<PhoneTranslationReaderNavigator>();
    services.study = std::make_shared<PhoneAyahStudyHost>();
    return services;
}
