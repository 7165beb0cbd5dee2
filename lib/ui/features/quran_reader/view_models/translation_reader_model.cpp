/*
 * Joins the translation reader's pieces into one object for the screen. They share a context of
 * state and services and call back through it: rebuild() turns the state into inputs and actions
 * for the focus view and signals the change, while focusMoved tells word study that another ayah
 * is in focus. open() must come first, as it creates the reading that the inputs are drawn from,
 * and it takes effect once. Longer work runs as spawned coroutines, which check that the reader
 * still lives before they use it after a wait.
 */
#include "ui/features/quran_reader/view_models/translation_reader_model.h"

#include <QDebug>

#include <algorithm>

#include "data/repositories/bookmark_repository.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_tafsir_source.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/quran/kit/quran_style.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_actions_model.h"
#include "ui/features/quran_reader/view_models/ayah_study/word_study_model.h"
#include "ui/features/quran_reader/view_models/reader_tafsir.h"
#include "utils/guarded.h"

// Shown as the reciter's name as long as none is selected.
const QString TranslationReaderModel::kDefaultReciterName = QStringLiteral("Default reciter");
// Looked up together with the ayah's key, so it has to match the type under which the ayah's
// bookmark was stored.
const QString TranslationReaderModel::kBookmarkType = QStringLiteral("quran_ayah");
const QString TranslationReaderModel::kGoalFailed = QStringLiteral("Could not save your goal. Please retry.");

TranslationReaderModel::TranslationReaderModel(QObject *parent)
    : TranslationReaderModel(TranslationReaderServices::defaults(), parent)
{
}

// The pieces receive m_context by reference and reach this object through its two callbacks, so
// the model has to outlive them. The translation sheet and the tafsir sheet are handed to the
// options and the ayah actions as callbacks, which spares those models from knowing this class.
TranslationReaderModel::TranslationReaderModel(TranslationReaderServices services, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_context{m_state, m_services, *this, [this]() { rebuild(); }, [this]() { emit focusMoved(); }},
      m_translations(m_context),
      m_recitation(m_context),
      m_loader(m_context, m_translations, m_recitation),
      m_navigation(m_context, m_loader),
      m_focus(new QuranFocusViewModel(this)),
      m_options(new QuranReadingOptions(
          m_context,
          [this]() { spawnGuarded(QStringLiteral("quran reader translations"), showTranslationSheet()); }, this)),
      m_wordStudy(new WordStudyModel(m_context, this)),
      m_ayahActions(new AyahActionsModel(m_context, [this]() { showTafsirSheet(); }, this))
{
    // Services are copied into the state because the pieces read them there. The players come from
    // factories, and a missing factory leaves a null player.
    m_state.repository = m_services.repository;
    m_state.bookmarks = m_services.bookmarks;
    m_state.tafsirService = m_services.tafsir;
    m_state.player = m_services.player ? m_services.player() : nullptr;
    m_state.wordPlayer = m_services.wordPlayer ? m_services.wordPlayer() : nullptr;
    m_state.tafsirId = QuranTafsirSource::kDefaultId;
    // first() needs a non-empty list, so the sources built from a default QuranSources must hold
    // at least one entry too.
    m_state.tafsirName =
        QuranTafsirSource::all(m_services.repository ? m_services.repository->sources() : QuranSources{}).first().title;
    // Gives the picker something to offer at once; fetchAvailableTranslations() replaces it when
    // the service answers.
    m_state.availableTranslations =
        ReaderTranslations::builtIn(m_services.repository ? m_services.repository->sources() : QuranSources{});
    // The context's focusMoved callback only emits the signal; this connection is what carries it
    // on to word study.
    connect(this, &TranslationReaderModel::focusMoved, m_wordStudy, &WordStudyModel::followFocus);
}

TranslationReaderModel::~TranslationReaderModel() { dispose(); }

// Accepts the ayah as a loosely typed value: 255 and "255" both open ayah 255, while an invalid
// value or a text such as "abc" counts as no ayah given.
void TranslationReaderModel::open(const QString &surahName, int chapter, const QVariant &ayah)
{
    bool ok = false;
    const int number = ayah.toInt(&ok);
    open(surahName, chapter, ayah.isValid() && ok ? std::optional<int>(number) : std::nullopt);
}

void TranslationReaderModel::open(QString surahName, int chapter, std::optional<int> ayah)
{
    // A second call is ignored, as it would replace the reading under running coroutines and
    // connect the listeners twice. A disposed reader cannot be opened again.
    if (m_opened || m_state.disposed)
        return;
    m_opened = true;
    m_state.chapter = chapter;
    m_state.surahName = std::move(surahName);
    // Without a requested ayah the reader starts at the first one.
    m_state.requestedAyah = ayah.value_or(1);

    // Has to exist before the tasks below: a QCoro task runs at once up to its first wait, and a
    // rebuild with an ayah loaded dereferences the reading.
    m_state.reading = std::make_unique<QuranReadingViewModel>(m_services.session);
    connect(m_state.reading.get(), &QuranReadingViewModel::changed, this, &TranslationReaderModel::rebuild);
    // Without a lifecycle service the reader does not react to the app being paused or resumed.
    // Naming this object as receiver ends the connections with it.
    if (m_services.lifecycle) {
        connect(m_services.lifecycle.get(), &AppLifecycle::resumed, this,
                [this]() { m_navigation.lifecycleChanged(true); });
        connect(m_services.lifecycle.get(), &AppLifecycle::paused, this,
                [this]() { m_navigation.lifecycleChanged(false); });
    }
    spawnGuarded(QStringLiteral("quran reader start"), m_loader.initializeReading());
    m_recitation.setupAudioListeners(this);
    spawnGuarded(QStringLiteral("quran reader translations list"), m_translations.fetchAvailableTranslations());
    spawnGuarded(QStringLiteral("quran reader notes"), m_loader.loadNotes());
}

void TranslationReaderModel::retry()
{
    // Before open() there is no chapter to load, so the call does nothing.
    if (m_opened)
        user_action::spawn(QStringLiteral("quran reader load"), m_loader.fetchData());
}

void TranslationReaderModel::back()
{
    if (m_services.navigator)
        m_services.navigator->close();
}

void TranslationReaderModel::showReadingOptionsSheet()
{
    if (m_services.haptics)
        m_services.haptics->lightImpact();
    m_services.navigator->openReadingOptions(m_options);
}

QCoro::Task<> TranslationReaderModel::showTranslationSheet()
{
    const ReaderMount mount(m_context);
    if (m_services.haptics)
        m_services.haptics->lightImpact();
    // The list is copied before the wait because the service's own list may replace it while the
    // sheet is open; the chosen id is then looked up among the entries that were shown.
    const QVariantList offered = m_state.availableTranslations;
    QCoro::Task<std::optional<int>> choosing =
        m_services.navigator->chooseTranslation(offered, m_state.translationId);
    const std::optional<int> chosen = co_await std::move(choosing);
    if (!mount || !chosen)
        co_return;
    for (const QVariant &entry : offered) {
        const QVariantMap descriptor = entry.toMap();
        if (descriptor.value(QStringLiteral("id")).toInt() == *chosen) {
            // Choosing the translation in use also comes here, and changeTranslation() returns
            // from it without a change.
            QCoro::Task<> switching = m_translations.changeTranslation(descriptor);
            co_await std::move(switching);
            co_return;
        }
    }
}

QCoro::Task<> TranslationReaderModel::showDailyGoalDialog()
{
    const ReaderMount mount(m_context);
    // The dialog starts from the reading's present goal, so it cannot be asked before open().
    if (!m_state.reading)
        co_return;
    QCoro::Task<std::optional<int>> asking = m_services.navigator->askGoal(m_state.reading->dailyGoal());
    const std::optional<int> goal = co_await std::move(asking);
    if (!mount || !goal)
        co_return;
    // The frame keeps its own hold on the repository, so a save under way can finish after the
    // reader closes. Only the failure message needs the reader to be there still.
    const std::shared_ptr<QuranReadingRepository> repository = m_services.session.repository;
    try {
        QCoro::Task<> saving = repository->setGoal(*goal);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qWarning().noquote() << "⚠️ Quran reader goal:" << error.what();
        if (mount)
            m_services.navigator->showMessage(kGoalFailed);
    }
}

void TranslationReaderModel::showTafsirSheet()
{
    // The request copies the ayahs and the focused key, so it is not built during a load, when
    // they may be about to change.
    if (m_state.isLoading || !m_state.hasVerse() || !m_services.navigator)
        return;
    if (m_services.haptics)
        m_services.haptics->lightImpact();
    spawnGuarded(QStringLiteral("quran reader tafsir"),
                 m_services.navigator->openTafsirSheet(readerTafsirRequest(m_context)));
}

void TranslationReaderModel::dispose()
{
    m_navigation.dispose();
}

void TranslationReaderModel::rebuild()
{
    // Late callbacks may arrive after disposal, so they stop here before anything is read or
    // signalled.
    if (m_state.disposed)
        return;
    // During a load, or without an ayah, the focus view keeps its last values, since focusInputs()
    // needs an ayah to read. The signals still go out, so the screen can show the loading state
    // and the options follow every redraw.
    if (!m_state.isLoading && m_state.hasVerse())
        m_focus->update(focusInputs(), focusActions());
    emit changed();
    emit m_options->changed();
}

QString TranslationReaderModel::subtitle() const
{
    // A chapter not found in the list leaves the meaning empty: with juz 3 the text is then " ·
    // Juz 3". A juz below 1 counts as unknown and is worked out from the page number instead.
    const auto surah = std::find_if(m_state.surahs.begin(), m_state.surahs.end(),
                                    [this](const Surah &entry) { return entry.number == m_state.chapter; });
    const QuranVerse &verse = m_state.verse();
    const qint64 juz = verse.juzNumber >= 1 ? verse.juzNumber : quranJuzForPage(int(verse.pageNumber));
    return (surah == m_state.surahs.end() ? QString() : surah->nameMeaning()) + QStringLiteral(" · Juz ") +
           QString::number(juz);
}

// Needs both the reading and an ayah in focus; rebuild() checks for the ayah before it calls.
QuranFocusInputs TranslationReaderModel::focusInputs() const
{
    const QuranReadingViewModel &reading = *m_state.reading;
    QuranFocusInputs inputs;
    inputs.verse = m_state.verse();
    inputs.verseCount = int(m_state.verses.size());
    inputs.todayCount = reading.todayCount();
    inputs.dailyGoal = reading.dailyGoal();
    inputs.surahName = m_state.surahName;
    inputs.subtitle = subtitle();
    inputs.translationLabel = m_state.translationLanguage + QStringLiteral(" · ") + m_state.translationName;
    inputs.elapsedLabel = reading.elapsedLabel();
    inputs.reciterName = m_state.selectedReciter ? m_state.selectedReciter->name : kDefaultReciterName;
    inputs.isPlaying = m_state.isPlaying;
    inputs.isAudioLoading = m_state.isAudioLoading;
    inputs.isBusy = m_state.busy();
    // Rebuilt on every change of the reading: a store that cannot be read
    // shows the ayah as not bookmarked.
    runGuarded(QStringLiteral("quran reader: bookmark state"), [&]() {
        inputs.isBookmarked = m_state.bookmarks && m_state.bookmarks->isBookmarked(inputs.verse.verseKey, kBookmarkType);
    });
    inputs.isRepeating = m_state.repeatAyah;
    inputs.showTranslation = m_state.showTranslation;
    inputs.showWordByWord = m_state.wordByWord;
    // Relative to the default size, so the default itself gives a scale of 1.
    inputs.fontScale = m_state.arabicFontSize / ReaderLayout::kDefaultFontSize;
    if (!reading.errorMessage().isEmpty())
        inputs.statusMessage = reading.errorMessage();
    return inputs;
}

// Made anew at each update because which actions exist depends on the position. The callbacks read
// the state when they run, not when they are made.
QuranFocusActions TranslationReaderModel::focusActions()
{
    QuranFocusActions actions;
    actions.back = [this]() { back(); };
    actions.settings = [this]() { showReadingOptionsSheet(); };
    actions.openMushaf = [this]() { spawnGuarded(QStringLiteral("quran reader mushaf"), openMushaf()); };
    actions.bookmark = [this]() {
        // Checked again at the tap, since the ayahs may have changed after this action was made.
        if (m_state.hasVerse())
            spawnGuarded(QStringLiteral("quran reader bookmark"), m_ayahActions->toggleBookmark(m_state.verse()));
    };
    actions.dailyGoal = [this]() { spawnGuarded(QStringLiteral("quran reader goal"), showDailyGoalDialog()); };
    actions.listen = [this]() { spawnGuarded(QStringLiteral("quran reader listen"), m_recitation.listenAyah()); };
    actions.repeat = [this]() { m_recitation.toggleRepeat(); };
    actions.ayahActions = [this]() {
        spawnGuarded(QStringLiteral("quran reader ayah actions"), m_ayahActions->showAyahActions());
    };
    actions.exploreWords = [this]() {
        spawnGuarded(QStringLiteral("quran reader word study"), m_wordStudy->exploreWords());
    };
    actions.playPause = [this]() { m_recitation.playPause(); };
    actions.chooseReciter = [this]() {
        spawnGuarded(QStringLiteral("quran reader reciter"), m_recitation.chooseReciter());
    };
    actions.openFullPlayer = [this]() {
        spawnGuarded(QStringLiteral("quran reader full player"), m_recitation.openFullPlayer());
    };
    actions.readNext = [this]() { spawnGuarded(QStringLiteral("quran reader next"), readNext()); };
    actions.finishSession = [this]() { spawnGuarded(QStringLiteral("quran reader finish"), finishSession()); };
    // Left unset only at the very first ayah, index 0 of chapter 1. At index 0 of chapter 2 it is
    // set, because there is a chapter before it.
    if (m_state.index > 0 || m_state.chapter != 1)
        actions.previous = [this]() { spawnGuarded(QStringLiteral("quran reader previous"), previous()); };
    return actions;
}

MIQVERA_PHONE_ROUTE(Page, "QuranTranslationScreen",
                    "qrc:/Miqvera/ui/features/quran_reader/views/QuranTranslationScreen.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranReadingOptionsSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/QuranReadingOptionsSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranTranslationPickerSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/QuranTranslationPickerSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranReaderTafsirSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/QuranReaderTafsirSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranReaderReciterSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/QuranReaderReciterSheet.qml")

#include "moc_translation_reader_model.cpp"
