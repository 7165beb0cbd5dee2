/*
 * Runs the screen for listening to one surah. open() starts load(), which reads verses, notes,
 * reciters and the stored reciter choice, then fills the cards model. Audio is fetched when
 * playback is first asked for, through audioReady() and prepareAudio(), and the player's signals
 * then drive the highlighted card and the playing flag. The actions are coroutines, so the model
 * can be disposed of or deleted while one waits; they watch a QPointer and m_disposed before
 * touching its members again. A reciter change drops the fetched audio, and a generation counter
 * keeps an older fetch from replacing it.
 */
#include "ui/features/free_recitation/view_models/free_recitation_model.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "data/repositories/bookmark_repository.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_audio_player.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/quran_reader/view_models/word_study_support.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/settled_task.h"
#include "utils/task_limit.h"

// showReciters() and showSettings() pass these same sheet names to openSheet, so a rename has to
// be made in both places.
MIQVERA_PHONE_ROUTE(Page, "QuranFreeRecitationScreen",
                    "qrc:/Miqvera/ui/features/free_recitation/views/QuranFreeRecitationScreen.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranFreeRecitationReciterSheet",
                    "qrc:/Miqvera/ui/features/free_recitation/views/QuranFreeRecitationReciterSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranFreeRecitationSettingsSheet",
                    "qrc:/Miqvera/ui/features/free_recitation/views/QuranFreeRecitationSettingsSheet.qml")

const QString FreeRecitationModel::kLoadFailed = QStringLiteral("Could not open this surah. Please retry.");
// Said for whatever std::exception ends a preparation: a failed fetch, the time limit or an error
// from the player while it installs the audio.
const QString FreeRecitationModel::kNeedsConnection = QStringLiteral("Recitation requires an internet connection.");
const QString FreeRecitationModel::kCopied = QStringLiteral("Ayah copied");
const QString FreeRecitationModel::kNoteSaveFailed = QStringLiteral("Could not save the note. Please retry.");
const QString FreeRecitationModel::kNoteDeleteFailed = QStringLiteral("Could not delete the note. Please retry.");
// Lookup, adding and removing all pass this type along with the verse key, so the three have to
// keep using the same value to speak of the same bookmark.
const QString FreeRecitationModel::kBookmarkType = QStringLiteral("quran_ayah");
const QString FreeRecitationModel::kFavorites = QStringLiteral("favorites");

namespace free_recitation_detail {

QString describe(const std::exception &error) { return QString::fromUtf8(error.what()); }

// A free function holding its own shared_ptr: the model's destructor may start it, so it has to
// keep the player alive after the model and its m_player are gone.
QCoro::Task<> disposeRecitationPlayer(std::shared_ptr<QuranAudioPlayer> player)
{
    QCoro::Task<> disposing = player->dispose();
    co_await std::move(disposing);
}

} // namespace free_recitation_detail

using namespace free_recitation_detail;

FreeRecitationModel::FreeRecitationModel(QObject *parent) : FreeRecitationModel(FreeRecitationServices::defaults(), parent)
{
}

// The cards are a child of the model, so Qt deletes them with it and the lookup's captured this
// stays within the model's life. The player may be null; the surah can still be read then, and the
// play actions return without doing anything.
FreeRecitationModel::FreeRecitationModel(FreeRecitationServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_cards(new FreeRecitationCards(this))
{
    m_cards->setBookmarkLookup([this](const QString &verseKey) { return isBookmarked(verseKey); });
    m_player = m_services.player ? m_services.player() : nullptr;
    if (m_player) {
        connect(m_player.get(), &QuranAudioPlayer::positionChangedMs, this, &FreeRecitationModel::followPosition);
        connect(m_player.get(), &QuranAudioPlayer::playerStateChanged, this, &FreeRecitationModel::followState);
    }
}

FreeRecitationModel::~FreeRecitationModel() { dispose(); }

// Later calls are ignored, so a second surah needs a new model. The start ayah is kept counting
// from 1, so 0 or -3 becomes 1. The first changed() lets the view show the surah's name while the
// load is still running.
void FreeRecitationModel::open(const QString &surahName, int chapter, int startAyah)
{
    if (m_opened || m_disposed)
        return;
    m_opened = true;
    m_surahName = surahName;
    m_chapter = chapter;
    m_startAyah = std::max(1, startAyah);
    emit changed();
    spawnGuarded(QStringLiteral("free recitation load"), load());
}

// Loads the same chapter again. An earlier error stays in place until a load succeeds, since only
// the successful path of load() clears it.
void FreeRecitationModel::retry()
{
    if (m_opened && !m_disposed)
        user_action::spawn(QStringLiteral("free recitation load"), load());
}

// Only asks for the screen to be closed; the player is let go separately, by dispose().
void FreeRecitationModel::back()
{
    if (m_services.close)
        m_services.close();
}

// May run twice, once by call and once from the destructor; the flag makes the second run do
// nothing. It is set before anything else because the waiting coroutines and the player's slots
// test it to learn that the screen has gone.
void FreeRecitationModel::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (!m_player)
        return;
    // Cut before the player's disposal starts, so that states or positions it reports while
    // shutting down no longer reach this model.
    QObject::disconnect(m_player.get(), nullptr, this, nullptr);
    spawnGuarded(QStringLiteral("free recitation player"), disposeRecitationPlayer(m_player));
}

// Succeeds only as a whole: if one of the four reads fails, nothing is put on the cards. The
// repositories and the chapter are copied into the coroutine, so the reads do not lean on the
// model while they run.
QCoro::Task<> FreeRecitationModel::load()
{
    const QPointer<FreeRecitationModel> self(this);
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    const std::shared_ptr<QuranReadingRepository> reading = m_services.reading;
    const int chapter = m_chapter;
    // Declared ahead of the tasks that are given its address, so it outlives them in the
    // coroutine's frame.
    std::exception_ptr failure;
    std::optional<QList<QuranVerse>> verses;
    std::optional<QMap<QString, QString>> notes;
    std::optional<QList<Reciter>> reciters;
    std::optional<std::optional<qint64>> stored;
    if (!repository || !reading) {
        failure = std::make_exception_ptr(std::logic_error("no Quran repositories"));
    } else {
        // All four start before the first is awaited.
        QCoro::Task<std::optional<QList<QuranVerse>>> versesRead =
            settledTask(repository->fetchSurahWithTranslation(chapter), &failure);
        QCoro::Task<std::optional<QMap<QString, QString>>> notesRead =
            settledTask(reading->loadNotesForChapter(chapter), &failure);
        QCoro::Task<std::optional<QList<Reciter>>> recitersRead = settledTask(repository->fetchReciters(), &failure);
        QCoro::Task<std::optional<std::optional<qint64>>> storedRead =
            settledTask(reading->loadSelectedReciterId(), &failure);
        verses = co_await std::move(versesRead);
        notes = co_await std::move(notesRead);
        reciters = co_await std::move(recitersRead);
        stored = co_await std::move(storedRead);
    }
    // self has to be tested first: once the model is deleted, reading m_disposed would already
    // touch freed memory.
    if (!self || m_disposed)
        co_return;
    m_loading = false;
    // An empty reciter list counts as a failure too, although no exception exists for it; hence
    // the separate message below. A surah without verses is not a failure. The null tests come
    // before reciters is dereferenced.
    if (failure || !verses || !notes || !reciters || !stored || reciters->isEmpty()) {
        try {
            if (failure)
                std::rethrow_exception(failure);
            debugPrint(QStringLiteral("⚠️ Free recitation: no reciters on offer"));
        } catch (const std::exception &error) {
            debugPrint(QStringLiteral("⚠️ Free recitation load: ") + describe(error));
        }
        m_error = kLoadFailed;
        emit changed();
        co_return;
    }
    m_reciters = *reciters;
    // The list is known not to be empty here, so a reciter is always picked and the play bar can
    // show once loading is over.
    m_selectedReciter = pickReciter(m_reciters, *stored);
    m_error.reset();
    // Filled before changed() is emitted, because wordMeaningsNote is worked out from the cards'
    // verses when the view reads it again.
    m_cards->reset(*verses, *notes);
    emit changed();
    const int count = m_cards->rowCount();
    // Ayah numbers start at 1 and rows at 0. With 7 cards, start ayah 5 gives row 4, and start
    // ayah 20 is held to row 6. The count is tested first because std::clamp is undefined when its
    // upper bound, here -1 for no cards, lies below the lower one.
    if (count > 0)
        emit jumpToCardRequested(std::clamp(m_startAyah - 1, 0, count - 1));
}

// The default id stands in only when nothing is stored, not when the stored reciter has left the
// list. With reciters 5 and 7 on offer, a stored 3 gives 5, the first, while no stored id gives 7.
std::optional<Reciter> FreeRecitationModel::pickReciter(const QList<Reciter> &reciters, std::optional<qint64> stored)
{
    if (reciters.isEmpty())
        return std::nullopt;
    const qint64 wanted = stored.value_or(kDefaultReciterId);
    const auto found = std::find_if(reciters.begin(), reciters.end(),
                                    [wanted](const Reciter &reciter) { return reciter.id == wanted; });
    return found != reciters.end() ? *found : reciters.first();
}

// Runs at each position the player reports, but acts only when the ayah changes, so the list is
// not scrolled again for every word. A position with no active word leaves the last ayah
// highlighted.
void FreeRecitationModel::followPosition(qint64 ms)
{
    if (m_disposed || !m_player)
        return;
    const std::optional<ActiveWordInfo> word = m_player->getActiveWordInfo(ms);
    if (!word || word->verseKey == m_activeVerseKey)
        return;
    setActiveVerseKey(word->verseKey);
    const int index = m_cards->indexOf(word->verseKey);
    if (index >= 0)
        emit scrollToCardRequested(index);
}

void FreeRecitationModel::followState(const AudioPlayerState &state)
{
    if (m_disposed)
        return;
    // A finished recitation counts as stopped even if the player's playing flag is still set, so
    // the button does not stay on pause at the end.
    const bool playing = state.playing && state.processing != AudioProcessing::Completed;
    // The player can report states that do not alter this answer; skipping them spares the view
    // needless re-reads, as all its changing properties share the one signal.
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    emit changed();
}

// Keeps the model's key and the cards' highlight in step, so the key should be changed through
// here. No key reaches the cards as an empty string.
void FreeRecitationModel::setActiveVerseKey(const std::optional<QString> &key)
{
    m_activeVerseKey = key;
    m_cards->setActiveVerseKey(key.value_or(QString()));
    emit changed();
}

// Fetches the timings for the selected reciter and installs them in the player. m_audioFile is set
// only once both steps succeed, and that is what audioReady() goes by. A call made while another
// preparation runs returns at once without waiting for it.
QCoro::Task<> FreeRecitationModel::prepareAudio()
{
    if (!m_selectedReciter || m_preparingAudio || !m_player || !m_services.repository)
        co_return;
    const QPointer<FreeRecitationModel> self(this);
    const auto alive = [&self]() { return self && !self->m_disposed; };
    m_preparingAudio = true;
    emit changed();
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    const qint64 reciterId = m_selectedReciter->id;
    const int chapter = m_chapter;
    // Taken before the fetch and compared after each wait. If it was 0 and the user picks another
    // reciter meanwhile, the counter becomes 1, and the result that then arrives is dropped.
    const int generation = m_reciterGeneration;
    const auto current = [&]() { return alive() && self->m_reciterGeneration == generation; };
    try {
        // The 20 s in the message is written out by hand, so it has to be changed along with
        // kAudioLimit.
        QCoro::Task<ChapterAudioFile> fetching = withinLimit<ChapterAudioFile>(
            m_services.timers, kAudioLimit,
            [repository, reciterId, chapter]() { return repository->fetchAudioTimings(reciterId, chapter); },
            []() { return std::make_exception_ptr(QuranAudioError("the recitation took longer than 20 s")); });
        const ChapterAudioFile file = co_await std::move(fetching);
        if (current()) {
            QCoro::Task<> installing = player->loadChapterAudio(file, chapter);
            co_await std::move(installing);
            // Asked a second time because the reciter can also change while the player is loading.
            // m_audioFile then stays empty, so the next play fetches the new reciter's audio and
            // installs it over the old.
            if (current()) {
                m_audioFile = file;
                emit changed();
            }
        }
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Free recitation audio: ") + describe(error));
        if (alive())
            say(kNeedsConnection);
    }
    // Tests alive() and not current(): the flag must come down even when the reciter changed
    // meanwhile, or every later preparation would be turned away at the top.
    if (alive()) {
        m_preparingAudio = false;
        emit changed();
    }
}

QCoro::Task<bool> FreeRecitationModel::audioReady()
{
    const QPointer<FreeRecitationModel> self(this);
    if (!m_audioFile) {
        QCoro::Task<> preparing = prepareAudio();
        co_await std::move(preparing);
    }
    // A failed preparation has already told the user, so callers simply stop on false. A true
    // answer also means that the model was still there.
    co_return self && !m_disposed && m_audioFile.has_value();
}

// The first press fetches and installs the audio and then starts it; later presses find
// m_audioFile set and go straight to the player. Nothing of the model is used after the wait, only
// the local player.
QCoro::Task<> FreeRecitationModel::togglePlay()
{
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    if (!player)
        co_return;
    QCoro::Task<bool> readying = audioReady();
    if (!co_await std::move(readying))
        co_return;
    QCoro::Task<> toggling = player->togglePlayPause();
    co_await std::move(toggling);
}

QCoro::Task<> FreeRecitationModel::playVerseAt(int index)
{
    const QPointer<FreeRecitationModel> self(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    if (const std::shared_ptr<Haptics> haptics = m_services.haptics)
        haptics->lightImpact();
    // A copy of the verse, so the key stays valid through the waits below even if the cards are
    // filled anew.
    const std::optional<QuranVerse> verse = verseAt(index);
    if (!verse || !player)
        co_return;
    QCoro::Task<bool> readying = audioReady();
    if (!co_await std::move(readying))
        co_return;
    QCoro::Task<> seeking = player->seekToVerse(verse->verseKey);
    co_await std::move(seeking);
    if (!self || m_disposed)
        co_return;
    // Highlights the tapped ayah without waiting for a position from the player. Positions within
    // the same ayah then match the key in followPosition() and ask for no scroll.
    setActiveVerseKey(verse->verseKey);
    QCoro::Task<> playing = player->play();
    co_await std::move(playing);
}

void FreeRecitationModel::chooseReciter(qint64 id)
{
    const auto found =
        std::find_if(m_reciters.begin(), m_reciters.end(), [id](const Reciter &reciter) { return reciter.id == id; });
    if (found != m_reciters.end())
        user_action::spawn(QStringLiteral("free recitation reciter"), changeReciter(*found));
}

// Takes the reciter by value, since a reference into m_reciters could dangle once the coroutine
// has waited. The old recitation is paused first, and the new one is not fetched until the user
// presses play.
QCoro::Task<> FreeRecitationModel::changeReciter(Reciter reciter)
{
    const QPointer<FreeRecitationModel> self(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    const std::shared_ptr<QuranReadingRepository> reading = m_services.reading;
    if (player) {
        QCoro::Task<> pausing = player->pause();
        co_await std::move(pausing);
    }
    if (!self || m_disposed)
        co_return;
    // The order matters: setActiveVerseKey() emits changed(), so the reciter, the cleared audio
    // and the new generation have to be in place before it. That one signal then also announces
    // the new reciter's name.
    m_selectedReciter = reciter;
    m_audioFile.reset();
    ++m_reciterGeneration;
    setActiveVerseKey(std::nullopt);
    if (!reading)
        co_return;
    try {
        QCoro::Task<> saving = reading->saveSelectedReciterId(reciter.id);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        // The choice holds for this screen only.
        debugPrint(QStringLiteral("⚠️ Free recitation reciter not stored: ") + describe(error));
    }
}

// The cards call this whenever the bookmark role is read, so an error from the repository is
// logged and read as not bookmarked instead of escaping into the view's data call.
bool FreeRecitationModel::isBookmarked(const QString &verseKey) const
{
    if (!m_services.bookmarks)
        return false;
    try {
        return m_services.bookmarks->isBookmarked(verseKey, kBookmarkType);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Free recitation bookmarks: ") + describe(error));
        return false;
    }
}

QString FreeRecitationModel::wordMeaningsNote() const
{
    return word_study_support::missingNote(word_study_support::hasMeanings(m_cards->verses()), true);
}

// A card's row is also its index in the verse list. An index outside the list, such as -1, gives
// nothing, and callers treat that as no action.
std::optional<QuranVerse> FreeRecitationModel::verseAt(int index) const
{
    const QList<QuranVerse> &verses = m_cards->verses();
    if (index < 0 || index >= verses.size())
        return std::nullopt;
    return verses.at(index);
}

// Decides between adding and removing by what the repository says at that moment, not by what the
// card shows.
QCoro::Task<> FreeRecitationModel::toggleBookmarkAt(int index)
{
    const QPointer<FreeRecitationModel> self(this);
    const std::shared_ptr<BookmarkRepository> bookmarks = m_services.bookmarks;
    const std::optional<QuranVerse> verse = verseAt(index);
    if (!verse || !bookmarks)
        co_return;
    const QString surahName = m_surahName;
    bool done = false;
    try {
        if (bookmarks->isBookmarked(verse->verseKey, kBookmarkType)) {
            QCoro::Task<> removing = bookmarks->removeBookmark(verse->verseKey, kBookmarkType);
            co_await std::move(removing);
        } else {
            // The bookmark's label is the surah's name and the ayah's number: Al-Kahf with verse
            // number 10 gives "Al-Kahf 10".
            QCoro::Task<> adding =
                bookmarks->addBookmark(kFavorites, surahName, verse->verseKey,
                                       surahName + QLatin1Char(' ') + QString::number(verse->verseNumber), kBookmarkType);
            co_await std::move(adding);
        }
        done = true;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Free recitation bookmark: ") + describe(error));
    }
    // Told only after the write went through; the card then asks the repository again through the
    // lookup. After a failure the mark stays as it was.
    if (done && self && !m_disposed)
        m_cards->bookmarkChanged(verse->verseKey);
}

// Opens the ayah's menu and carries out the choice. The tools and the verse are copied first
// because the menu can stay open longer than the model lives; a menu closed without a choice ends
// here.
QCoro::Task<> FreeRecitationModel::ayahActionsAt(int index)
{
    const QPointer<FreeRecitationModel> self(this);
    const std::optional<QuranVerse> verse = verseAt(index);
    const FreeRecitationAyahTools tools = m_services.ayahTools;
    if (!verse || !tools.openMenu)
        co_return;
    const bool bookmarked = isBookmarked(verse->verseKey);
    const bool hasNote = m_cards->notes().contains(verse->verseKey);
    QCoro::Task<std::optional<FreeRecitationAyahTools::Action>> choosing = tools.openMenu(bookmarked, hasNote);
    const std::optional<FreeRecitationAyahTools::Action> action = co_await std::move(choosing);
    if (!self || m_disposed || !action)
        co_return;
    switch (*action) {
    case FreeRecitationAyahTools::Action::tafsir: {
        if (m_services.logTafsirViewed)
            m_services.logTafsirViewed();
        if (!tools.openTafsir)
            co_return;
        // Asked at every rebuild of the sheet, which may outlive the screen.
        const FreeRecitationAyahTools::NoteLookup lookup = [self](const QString &verseKey) -> std::optional<QString> {
            if (!self)
                return std::nullopt;
            const QMap<QString, QString> &notes = self->m_cards->notes();
            const auto found = notes.constFind(verseKey);
            return found == notes.constEnd() ? std::nullopt : std::optional<QString>(*found);
        };
        QCoro::Task<> showing = tools.openTafsir(*verse, m_cards->verses(), lookup, m_services.tafsir);
        co_await std::move(showing);
        break;
    }
    // Editing runs in its own coroutine with its own copy of the verse, and this one waits until
    // the editor has closed and the note is written.
    case FreeRecitationAyahTools::Action::note: {
        QCoro::Task<> editing = editNote(*verse);
        co_await std::move(editing);
        break;
    }
    case FreeRecitationAyahTools::Action::copy:
        copyAyah(*verse);
        break;
    case FreeRecitationAyahTools::Action::share:
        shareAyah(*verse);
        break;
    case FreeRecitationAyahTools::Action::bookmark: {
        QCoro::Task<> toggling = toggleBookmarkAt(index);
        co_await std::move(toggling);
        break;
    }
    }
}

QCoro::Task<> FreeRecitationModel::editNote(QuranVerse verse)
{
    const QPointer<FreeRecitationModel> self(this);
    const FreeRecitationAyahTools tools = m_services.ayahTools;
    const std::shared_ptr<QuranReadingRepository> reading = m_services.reading;
    if (!tools.openNoteEditor || !reading)
        co_return;
    const QString key = verse.verseKey;
    // This reference points into the cards, so it is read only before the first wait; the note's
    // text is copied out for the editor.
    const QMap<QString, QString> &notes = m_cards->notes();
    const std::optional<QString> existing =
        notes.contains(key) ? std::optional<QString>(notes.value(key)) : std::nullopt;
    QCoro::Task<std::optional<FreeRecitationAyahTools::NoteEdit>> editing = tools.openNoteEditor(existing, key);
    const std::optional<FreeRecitationAyahTools::NoteEdit> edit = co_await std::move(editing);
    // No edit means that the editor was left without saving or deleting, so the stored note is not
    // touched.
    if (!self || m_disposed || !edit)
        co_return;
    bool stored = false;
    try {
        if (edit->isDelete) {
            QCoro::Task<> deleting = reading->deleteNote(key);
            co_await std::move(deleting);
        } else {
            QCoro::Task<> saving = reading->saveNote(key, edit->text.value_or(QString()));
            co_await std::move(saving);
        }
        stored = true;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Free recitation note: ") + describe(error));
    }
    // Tested again because the write was a second wait. The note may have been stored by then even
    // though no card is left to show it.
    if (!self || m_disposed)
        co_return;
    if (!stored) {
        say(edit->isDelete ? kNoteDeleteFailed : kNoteSaveFailed);
        co_return;
    }
    // The cards hold the notes that the menu, the editor and the tafsir lookup read, so they
    // change only after the repository has accepted the edit.
    m_cards->setNote(key, edit->isDelete ? std::nullopt : edit->text);
    emit changed();
}

void FreeRecitationModel::copyAyah(const QuranVerse &verse)
{
    // A missing clipboard is thrown so that it takes the same logged path as a failing one. The
    // confirmation comes after the copy, so it is not shown when the copy throws.
    try {
        if (!m_services.copyText)
            throw std::logic_error("no clipboard");
        m_services.copyText(FreeRecitationCards::shareText(verse, m_surahName));
        say(kCopied);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Free recitation copy: ") + describe(error));
    }
}

void FreeRecitationModel::shareAyah(const QuranVerse &verse)
{
    try {
        if (!m_services.shareText)
            throw std::logic_error("no share sheet");
        m_services.shareText(FreeRecitationCards::shareText(verse, m_surahName));
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Free recitation share: ") + describe(error));
    }
}

void FreeRecitationModel::say(const QString &message)
{
    if (m_services.showMessage)
        m_services.showMessage(message);
}

void FreeRecitationModel::setShowWordMeanings(bool shown)
{
    if (shown == m_showWordMeanings)
        return;
    m_showWordMeanings = shown;
    // Passed on before changed(), so the cards and the switch already agree when the view reads
    // them again.
    m_cards->setShowMeanings(shown);
    emit changed();
}

// NaN and infinities are turned away first: NaN would pass through the clamp and, being unequal to
// itself, defeat the comparison below.
void FreeRecitationModel::setArabicFontSize(double size)
{
    if (!std::isfinite(size))
        return;
    // Counts whole steps from the minimum. For 29.2, 7.2 / 2 is 3.6, which rounds to 4 and gives
    // 30. A request for 50 snaps to 50 and is then held to 42.
    const double snapped = kMinFontSize + std::round((size - kMinFontSize) / kFontSizeStep) * kFontSizeStep;
    const double clamped = std::clamp(snapped, kMinFontSize, kMaxFontSize);
    // An exact comparison works here because the snapped sizes are whole numbers, which a double
    // holds exactly.
    if (clamped == m_arabicFontSize)
        return;
    m_arabicFontSize = clamped;
    emit changed();
}

// Built anew at each read from m_reciters and the current selection, so the tick moves as soon as
// changed() follows a reciter change. Each row's id is what chooseReciter() looks up in the same
// list.
QVariantList FreeRecitationModel::reciterSections() const
{
    QVariantList sections;
    for (const ReciterPlaybackMode mode :
         {ReciterPlaybackMode::wordByWord, ReciterPlaybackMode::ayahByAyah, ReciterPlaybackMode::continuous}) {
        QVariantList rows;
        for (const Reciter &reciter : m_reciters) {
            if (reciterPlaybackMode(reciter) != mode)
                continue;
            rows.append(QVariantMap{{QStringLiteral("id"), reciter.id},
                                    {QStringLiteral("name"), reciter.name},
                                    {QStringLiteral("style"), reciter.style},
                                    {QStringLiteral("selected"),
                                     m_selectedReciter && m_selectedReciter->id == reciter.id}});
        }
        sections.append(QVariantMap{{QStringLiteral("heading"), reciterPlaybackModeHeading(mode)},
                                    {QStringLiteral("reciters"), rows}});
    }
    return sections;
}

// The invokable methods only start the matching coroutine and return to the view without waiting
// for it; code that needs to wait calls the coroutine itself.
void FreeRecitationModel::playPause() { user_action::spawn(QStringLiteral("free recitation play"), togglePlay()); }

void FreeRecitationModel::playVerse(int index)
{
    user_action::spawn(QStringLiteral("free recitation play ayah"), playVerseAt(index));
}

void FreeRecitationModel::toggleBookmark(int index)
{
    user_action::spawn(QStringLiteral("free recitation bookmark"), toggleBookmarkAt(index));
}

void FreeRecitationModel::showAyahActions(int index)
{
    user_action::spawn(QStringLiteral("free recitation ayah tools"), ayahActionsAt(index));
}

// The sheet is handed this model, so that it can work on the same state as the screen.
void FreeRecitationModel::showReciters()
{
    if (m_services.openSheet)
        m_services.openSheet(QStringLiteral("QuranFreeRecitationReciterSheet"), this);
}

void FreeRecitationModel::showSettings()
{
    if (m_services.openSheet)
        m_services.openSheet(QStringLiteral("QuranFreeRecitationSettingsSheet"), this);
}

#include "moc_free_recitation_model.cpp"
