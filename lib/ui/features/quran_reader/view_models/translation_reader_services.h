#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/quran/quran_mushaf_result.h"
#include "domain/models/quran/quran_session_summary.h"
#include "domain/models/quran/recitation_audio.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"

class AppLifecycle;
class AudioBackend;
class AyahStudyHost;
class BookmarkRepository;
class Haptics;
class HttpClient;
class Preferences;
class QuranReadingOptions;
class TimerDriver;
struct QuranFullPlayerRequest;
struct TafsirSheetRequest;
class QuranAudioPlayer;
class QuranRepository;
class QuranTafsirService;

// The reader's layout choices as stored.
struct ReaderLayout {
    static constexpr double kDefaultFontSize = 32;
    static constexpr double kMinFontSize = 16;
    static constexpr double kMaxFontSize = 40;

    // The translation layout (true) or the reading layout (false).
    bool showTranslation = true;
    double arabicFontSize = kDefaultFontSize;
    bool wordByWord = true;

    friend bool operator==(const ReaderLayout &, const ReaderLayout &) = default;

    // Absent keys take the defaults; the size is clamped to 16..40. Throws
    // PreferencesError when the store is missing or a key holds another type.
    static ReaderLayout read(const Preferences *store);
};

// The stored translation choice.
struct TranslationChoice {
    int id = 131;
    QString name = QStringLiteral("Sahih International");
    QString language = QStringLiteral("English");

    // Absent keys take the base translation. Throws PreferencesError when
    // the store is missing or a key holds another type.
    static TranslationChoice read(const Preferences *store);
};

// Where the reader leads: the phone's navigator in the application, a
// recording fake in tests.
class TranslationReaderNavigator {
public:
    virtual ~TranslationReaderNavigator() = default;

    // Closes the reader's own page.
    virtual void close() = 0;
    // The session summary's answer: true for "Back to Quran", none on a plain back.
    virtual QCoro::Task<std::optional<QVariant>> openSummary(QuranSessionSummary summary) = 0;
    // The mushaf on a page, continuing this reader's session.
    virtual QCoro::Task<std::optional<QuranMushafResult>> openMushaf(int page, QString surahName,
                                                                    QuranReadingViewModel *session) = 0;
    virtual void showMessage(QString message) = 0;
    // The reciter sheet: the chosen reciter's id, none when dismissed.
    virtual QCoro::Task<std::optional<qint64>> chooseReciter(QList<Reciter> reciters,
                                                             std::optional<qint64> current) = 0;
    // The full player on the reader's own player; ends when it closes.
    virtual QCoro::Task<> openFullPlayer(QuranFullPlayerRequest request) = 0;
    // The daily goal dialog: a goal in 1..100, none when cancelled.
    virtual QCoro::Task<std::optional<int>> askGoal(int current) = 0;
    virtual void openReadingOptions(QuranReadingOptions *options) = 0;
    // The translation picker: the chosen translation's id, none when dismissed.
    virtual QCoro::Task<std::optional<int>> chooseTranslation(QVariantList translations, int currentId) = 0;
    // The tafsir sheet; ends when it closes. A request without a picker
    // gets the navigator's own.
    virtual QCoro::Task<> openTafsirSheet(TafsirSheetRequest request) = 0;
};

// Everything the reader takes from outside. defaults() gives the process's
// own; tests replace what they script.
struct TranslationReaderServices {
    std::shared_ptr<QuranRepository> repository;
    QuranReadingViewModel::Dependencies session;
    std::shared_ptr<AppLifecycle> lifecycle;
    // Null: nothing is bookmarked.
    std::shared_ptr<BookmarkRepository> bookmarks;
    // Null: the tafsir sheet has nothing to ask.
    std::shared_ptr<QuranTafsirService> tafsir;
    // A new recitation player for this reader (the locator's factory).
    std::function<std::shared_ptr<QuranAudioPlayer>()> player;
    // A new plain player for word pronunciation.
    std::function<std::shared_ptr<AudioBackend>()> wordPlayer;
    std::function<QCoro::Task<ReaderLayout>()> loadLayout;
    std::function<QCoro::Task<TranslationChoice>()> loadSavedTranslation;
    // Stores one preference (bool, integer, real or text); false when the
    // write failed.
    std::function<bool(const QString &key, const QVariant &value)> writePreference;
    // The translation service's client.
    std::shared_ptr<HttpClient> http;
    // Arms the recitation's time limit.
    TimerDriver *timers = nullptr;
    // Null: no feedback.
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<TranslationReaderNavigator> navigator;
    // Word study's and the ayah actions' sheets, clipboard, share sheet and
    // snack bar; null: they do nothing.
    std::shared_ptr<AyahStudyHost> study;

    // Defined with the phone's navigator and sheets.
    static TranslationReaderServices defaults();
};
