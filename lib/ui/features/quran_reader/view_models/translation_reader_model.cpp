#include "ui/features/quran_reader/view_models/translation_reader_model.h"

#include <algorithm>

#include "data/repositories/bookmark_repository.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_tafsir_source.h"
#include "data/repositories/quran/quran_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/quran/kit/quran_style.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/guarded.h"

const QString TranslationReaderModel::kDefaultReciterName = QStringLiteral("Default reciter");
const QString TranslationReaderModel::kBookmarkType = QStringLiteral("quran_ayah");

TranslationReaderModel::TranslationReaderModel(QObject *parent)
    : TranslationReaderModel(TranslationReaderServices::defaults(), parent)
{
}

TranslationReaderModel::TranslationReaderModel(TranslationReaderServices services, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_context{m_state, m_services, *this, [this]() { rebuild(); }},
      m_loader(m_context),
      m_navigation(m_context, m_loader),
      m_focus(new QuranFocusViewModel(this))
{
    m_state.repository = m_services.repository;
    m_state.bookmarks = m_services.bookmarks;
    m_state.tafsirService = m_services.tafsir;
    m_state.player = m_services.player ? m_services.player() : nullptr;
    m_state.wordPlayer = m_services.wordPlayer ? m_services.wordPlayer() : nullptr;
    m_state.tafsirId = QuranTafsirSource::kDefaultId;
    m_state.tafsirName =
        QuranTafsirSource::all(m_services.repository ? m_services.repository->sources() : QuranSources{}).first().title;
}

TranslationReaderModel::~TranslationReaderModel() { dispose(); }

void TranslationReaderModel::open(const QString &surahName, int chapter, const QVariant &ayah)
{
    bool ok = false;
    const int number = ayah.toInt(&ok);
    open(surahName, chapter, ayah.isValid() && ok ? std::optional<int>(number) : std::nullopt);
}

void TranslationReaderModel::open(QString surahName, int chapter, std::optional<int> ayah)
{
    if (m_opened || m_state.disposed)
        return;
    m_opened = true;
    m_state.chapter = chapter;
    m_state.surahName = std::move(surahName);
    m_state.requestedAyah = ayah.value_or(1);

    m_state.reading = std::make_unique<QuranReadingViewModel>(m_services.session);
    connect(m_state.reading.get(), &QuranReadingViewModel::changed, this, &TranslationReaderModel::rebuild);
    if (m_services.lifecycle) {
        connect(m_services.lifecycle.get(), &AppLifecycle::resumed, this,
                [this]() { m_navigation.lifecycleChanged(true); });
        connect(m_services.lifecycle.get(), &AppLifecycle::paused, this,
                [this]() { m_navigation.lifecycleChanged(false); });
    }
    spawnGuarded(QStringLiteral("quran reader start"), m_loader.initializeReading());
    setupAudioListeners();
    spawnGuarded(QStringLiteral("quran reader notes"), m_loader.loadNotes());
}

// Recitation follows the player's position and state once it is offered;
// until then the reader keeps the last of each.
void TranslationReaderModel::setupAudioListeners()
{
    QuranAudioPlayer *player = m_state.player.get();
    if (!player)
        return;
    m_state.positionSubscription =
        connect(player, &QuranAudioPlayer::positionChangedMs, this, [this](qint64 ms) { m_state.positionMs = ms; });
    m_state.playerStateSubscription =
        connect(player, &QuranAudioPlayer::playerStateChanged, this, [this](AudioPlayerState state) {
            m_state.isPlaying = state.playing;
            rebuild();
        });
}

void TranslationReaderModel::retry()
{
    if (m_opened)
        spawnGuarded(QStringLiteral("quran reader load"), m_loader.fetchData());
}

void TranslationReaderModel::back()
{
    if (m_services.navigator)
        m_services.navigator->close();
}

void TranslationReaderModel::dispose()
{
    m_navigation.dispose();
}

void TranslationReaderModel::rebuild()
{
    if (m_state.disposed)
        return;
    if (!m_state.isLoading && m_state.hasVerse())
        m_focus->update(focusInputs(), focusActions());
    emit changed();
}

QString TranslationReaderModel::subtitle() const
{
    const auto surah = std::find_if(m_state.surahs.begin(), m_state.surahs.end(),
                                    [this](const Surah &entry) { return entry.number == m_state.chapter; });
    const QuranVerse &verse = m_state.verse();
    const qint64 juz = verse.juzNumber >= 1 ? verse.juzNumber : quranJuzForPage(int(verse.pageNumber));
    return (surah == m_state.surahs.end() ? QString() : surah->nameMeaning()) + QStringLiteral(" · Juz ") +
           QString::number(juz);
}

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
    inputs.isBookmarked = m_state.bookmarks && m_state.bookmarks->isBookmarked(inputs.verse.verseKey, kBookmarkType);
    inputs.isRepeating = m_state.repeatAyah;
    inputs.showTranslation = m_state.showTranslation;
    inputs.showWordByWord = m_state.wordByWord;
    inputs.fontScale = m_state.arabicFontSize / ReaderLayout::kDefaultFontSize;
    if (!reading.errorMessage().isEmpty())
        inputs.statusMessage = reading.errorMessage();
    return inputs;
}

QuranFocusActions TranslationReaderModel::focusActions()
{
    // Recitation, the reading options, the goal dialog, word study, the
    // ayah tools and the bookmark arrive with their own screens.
    const auto notYet = []() {};
    QuranFocusActions actions;
    actions.back = [this]() { back(); };
    actions.settings = notYet;
    actions.openMushaf = [this]() { spawnGuarded(QStringLiteral("quran reader mushaf"), openMushaf()); };
    actions.bookmark = notYet;
    actions.dailyGoal = notYet;
    actions.listen = notYet;
    actions.repeat = notYet;
    actions.ayahActions = notYet;
    actions.exploreWords = notYet;
    actions.playPause = notYet;
    actions.chooseReciter = notYet;
    actions.openFullPlayer = notYet;
    actions.readNext = [this]() { spawnGuarded(QStringLiteral("quran reader next"), readNext()); };
    actions.finishSession = [this]() { spawnGuarded(QStringLiteral("quran reader finish"), finishSession()); };
    if (m_state.index > 0 || m_state.chapter != 1)
        actions.previous = [this]() { spawnGuarded(QStringLiteral("quran reader previous"), previous()); };
    return actions;
}

MIQVERA_PHONE_ROUTE(Page, "QuranTranslationScreen",
                    "qrc:/Miqvera/ui/features/quran_reader/views/QuranTranslationScreen.qml")
