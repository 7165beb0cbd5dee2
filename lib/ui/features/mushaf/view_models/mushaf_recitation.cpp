/*
 * Plays the recitation of the mushaf and turns its pages to follow it. Starting playback loads a
 * chapter where needed, seeks to an ayah and runs the player in a detached task. The player's
 * signals come back through positionReported, which moves the active word and calls
 * ensurePageForVerse. While a seek settles, m_settlingSeek holds that following back until the
 * position nears m_seekTargetMs or the timer of settleAfter fires. The player is handed over in
 * open; after dispose, waiting coroutines leave this object alone once their mount check fails.
 */
#include "ui/features/mushaf/view_models/mushaf_recitation.h"

#include <QColor>
#include <QDebug>

#include <algorithm>

#include "data/repositories/quran/quran_repository.h"
#include "http/http_client.h"
#include "data/services/quran/quran_audio_player.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/timer_driver.h"

using namespace std::chrono_literals;

const QString MushafRecitation::kNoInternet = QStringLiteral("No internet connection - audio needs a connection to play.");
const QString MushafRecitation::kAudioFailed = QStringLiteral("Couldn't load audio right now. Please try again.");
const QString MushafRecitation::kSwitchFailed = QStringLiteral("Couldn't switch reciter. Please try again.");

namespace {

const QColor kRecitationOfflineColor(0x1C, 0x1C, 0x1E);
const QColor kRecitationErrorColor(0xD3, 0x2F, 0x2F);

// No answer from the host (refused, stalled, out of time), as opposed to an
// answer that was an error.
bool recitationNetworkFailure(const std::exception_ptr &error)
{
    // Rethrown so that its type can be matched. Status and size errors are tested before
    // HttpError, so what reaches that handler is a request that got no answer.
    try {
        std::rethrow_exception(error);
    } catch (const HttpStatusError &) {
        return false;
    } catch (const HttpSizeError &) {
        return false;
    } catch (const HttpError &) {
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<> recitationPlay(std::shared_ptr<QuranAudioPlayer> player)
{
    // The player is held by value, so the coroutine's frame keeps it alive until play has
    // finished.
    QCoro::Task<> playing = player->play();
    co_await std::move(playing);
}

} // namespace

MushafRecitation::MushafRecitation(MushafServices services, MushafPlace &place)
    : m_services(std::move(services)), m_place(place)
{
}

void MushafRecitation::open(std::shared_ptr<QuranAudioPlayer> player)
{
    // Stored before the listeners are set up, since they connect to m_player. With a null player
    // nothing is connected, and toggling, seeking and changing reciter return early.
    m_player = std::move(player);
    spawnGuarded(QStringLiteral("mushaf reciters"), loadReciters());
    setupAudioListeners();
}

void MushafRecitation::dispose()
{
    // Raised first, because the signal handlers and the methods started later test it before they
    // act.
    m_disposed = true;
    for (const QMetaObject::Connection &subscription : std::as_const(m_playerSubscriptions))
        disconnect(subscription);
    m_playerSubscriptions.clear();
}

QCoro::Task<> MushafRecitation::loadReciters()
{
    const MushafMount mount(this);
    // A local copy keeps the repository alive across the wait without reading the member again.
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    try {
        QCoro::Task<QList<Reciter>> fetching = repository->fetchReciters();
        const QList<Reciter> reciters = co_await std::move(fetching);
        // An empty list leaves the reciters and the choice as they were.
        if (!mount || reciters.isEmpty())
            co_return;
        m_reciters = reciters;
        m_selectedReciter = MushafRules::startingReciter(reciters, kDefaultReciterId);
        emit changed();
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Error loading reciters: ") + error.what();
    }
}

void MushafRecitation::setupAudioListeners()
{
    QuranAudioPlayer *player = m_player.get();
    if (!player)
        return;
    m_playerSubscriptions.append(
        connect(player, &QuranAudioPlayer::durationChangedMs, this, [this](std::optional<qint64> duration) {
            // A missing duration keeps the last known one, which seekToTimestamp uses as its upper
            // limit.
            if (m_disposed || !duration)
                return;
            m_durationMs = *duration;
            emit changed();
        }));
    m_playerSubscriptions.append(
        connect(player, &QuranAudioPlayer::positionChangedMs, this, [this](qint64 ms) { positionReported(ms); }));
    m_playerSubscriptions.append(
        connect(player, &QuranAudioPlayer::playerStateChanged, this, [this](AudioPlayerState state) {
            if (m_disposed)
                return;
            m_isPlaying = state.playing;
            emit changed();
        }));
}

// Handles a position reported by the player in three steps: it moves the slider, checks whether a
// seek has arrived, and looks up the word at that time. The page is followed only when the word
// has changed and neither a drag nor a seek is in progress.
void MushafRecitation::positionReported(qint64 ms)
{
    if (m_disposed)
        return;
    // During a drag the slider keeps the user's value; otherwise the thumb would spring back to
    // the playing position.
    if (!m_draggingSlider) {
        m_positionMs = ms;
        emit changed();
    }
    // A negative target means that none is set, and then only the timer ends the settling. This
    // check comes before the word lookup, so the report that ends the settling can itself turn the
    // page.
    if (m_settlingSeek && m_seekTargetMs >= 0 && std::abs(ms - m_seekTargetMs) < kSettleToleranceMs) {
        m_settlingSeek = false;
        m_seekTargetMs = -1;
    }
    const std::optional<ActiveWordInfo> info = m_player->getActiveWordInfo(ms);
    // Further reports within the same word stop here, so it is announced once and starts no second
    // page turn.
    if (!info || (info->verseKey == m_activeVerseKey && info->wordPosition == m_activeWordPosition))
        return;
    m_activeVerseKey = info->verseKey;
    m_activeWordPosition = info->wordPosition;
    emit changed();
    if (!m_draggingSlider && !m_settlingSeek)
        spawnGuarded(QStringLiteral("mushaf follow"), ensurePageForVerse(info->verseKey));
}

// Ends the settling after the hold time even if no report came near the target; without this,
// following could stay switched off. The callback holds a QPointer because the object may be gone
// when it fires.
void MushafRecitation::settleAfter(int holdMs)
{
    const QPointer<MushafRecitation> self(this);
    m_services.timers->start(std::chrono::milliseconds(holdMs), [self]() {
        if (!self)
            return;
        self->m_settlingSeek = false;
        self->m_seekTargetMs = -1;
    });
}

// Starts playback in a task of its own, so the caller can clear its loading flag and start the
// settle timer while play is pending. A failure therefore does not reach the caller's catch: it is
// shown from here, with the fallback as its text where no more specific cause applies.
void MushafRecitation::playDetached(std::optional<QString> fallback)
{
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    const QPointer<MushafRecitation> self(this);
    // Captures nothing, as a coroutine keeps copies of its parameters but not of the closure it
    // was called on.
    auto playing = [](std::shared_ptr<QuranAudioPlayer> player, QPointer<MushafRecitation> self,
                      std::optional<QString> fallback) -> QCoro::Task<> {
        try {
            QCoro::Task<> starting = recitationPlay(player);
            co_await std::move(starting);
        } catch (...) {
            qDebug() << "❌ Mushaf play failed";
            if (self)
                self->showAudioError(std::current_exception(), fallback);
        }
    };
    spawnGuarded(QStringLiteral("mushaf play"), playing(player, self, fallback));
}

void MushafRecitation::showAudioError(const std::exception_ptr &error, std::optional<QString> fallback)
{
    if (m_disposed)
        return;
    // A build without the reciter's host: no connection will help.
    if (m_selectedReciter && m_services.repository && !m_services.repository->servesRecitationOf(*m_selectedReciter)) {
        m_services.navigator->showMessage(QuranRepository::recitationNotInBuildMessage(), kRecitationErrorColor, 4s,
                                          QStringLiteral("error_outline"));
        return;
    }
    // A network failure outranks the fallback: a reciter switch that fails offline shows
    // kNoInternet, not kSwitchFailed.
    const bool network = recitationNetworkFailure(error);
    const QString text = network ? kNoInternet : fallback.value_or(kAudioFailed);
    m_services.navigator->showMessage(text, network ? kRecitationOfflineColor : kRecitationErrorColor, 4s,
                                      network ? QStringLiteral("wifi_off") : QStringLiteral("error_outline"));
}

// Fills the map from ayah to page that ensurePageForVerse and toggleAudioTask look up. A failed
// fetch is logged and not passed on, so the audio still loads; ayahs absent from the map then turn
// no page.
QCoro::Task<> MushafRecitation::ensureVersePageMap(int chapter)
{
    // The test for an empty map makes a chapter that gave no verses be fetched again.
    if (chapter == m_versePageMapChapter && !m_versePageMap.isEmpty())
        co_return;
    const MushafMount mount(this);
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    try {
        QCoro::Task<QList<QuranVerse>> fetching = repository->fetchSurahWithTranslation(chapter);
        const QList<QuranVerse> verses = co_await std::move(fetching);
        if (!mount)
            co_return;
        // Cleared only once the new verses are here, and refilled without a wait in between, so
        // other coroutines never see it half filled.
        m_versePageMap.clear();
        for (const QuranVerse &verse : verses)
            m_versePageMap.insert(verse.verseKey, int(verse.pageNumber));
        m_versePageMapChapter = chapter;
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Error building verse→page map for chapter %1: ").arg(chapter) +
                                  error.what();
    }
}

// Fetches the timings, records the chapter, builds the page map and hands the file to the player.
// Errors of the fetch and of the player go to the caller, which shows them. The callers check
// m_selectedReciter first, because it is dereferenced here without a test.
QCoro::Task<> MushafRecitation::loadChapter(int chapter)
{
    const MushafMount mount(this);
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    const qint64 reciterId = m_selectedReciter->id;
    QCoro::Task<ChapterAudioFile> fetching = repository->fetchAudioTimings(reciterId, chapter);
    const ChapterAudioFile file = co_await std::move(fetching);
    // Throws rather than returns, so the caller does not go on to seek or play. Its catch shows
    // nothing, since its own mount is false by then too.
    if (!mount)
        throw QuranStateError("the mushaf has closed");
    m_chapterAudio = file;
    m_loadedChapter = chapter;
    // Built before the player gets the file, so the pages are known when positions of this chapter
    // are reported.
    QCoro::Task<> mapping = ensureVersePageMap(chapter);
    co_await std::move(mapping);
    QCoro::Task<> loading = player->loadChapterAudio(file, chapter);
    co_await std::move(loading);
}

// Loads the chapter of the page in view and starts it, seeking first when an ayah is given. It
// handles its own errors and clears the loading flag after success and failure alike.
QCoro::Task<> MushafRecitation::loadAndPlayAudio(std::optional<QString> verseKey)
{
    if (!m_selectedReciter || !m_player)
        co_return;
    const MushafMount mount(this);
    // The copy lets the seek run without touching this object; what uses its members waits for the
    // mount check.
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    m_audioLoading = true;
    emit changed();
    try {
        QCoro::Task<> loading = loadChapter(m_place.chapterForPage(m_place.currentPage()));
        co_await std::move(loading);
        if (verseKey) {
            QCoro::Task<> seeking = player->seekToVerse(*verseKey);
            co_await std::move(seeking);
        }
        if (mount)
            playDetached();
    } catch (...) {
        if (mount)
            showAudioError(std::current_exception());
    }
    if (mount) {
        m_audioLoading = false;
        emit changed();
    }
}

void MushafRecitation::toggleAudio() { user_action::spawn(QStringLiteral("mushaf play"), toggleAudioTask()); }

// Decides what the play button does. A playing recitation is paused. In the continuous list with
// no chapter loaded, the user is asked for an ayah. If the ayah last recited is on the page in
// view, playback resumes where it was; otherwise it starts at the page's first ayah.
QCoro::Task<> MushafRecitation::toggleAudioTask()
{
    if (m_disposed || !m_player)
        co_return;
    const MushafMount mount(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    m_place.haptic(false);
    if (m_isPlaying) {
        QCoro::Task<> pausing = player->togglePlayPause();
        co_await std::move(pausing);
        co_return;
    }
    if (m_place.mode() == MushafRules::ReadMode::Continuous && !m_chapterAudio) {
        // Nothing plays yet: startFromVerse goes on from here once an ayah is picked, and
        // cancelStartPrompt drops the request.
        m_showStartPrompt = true;
        m_place.revealBars();
        emit changed();
        co_return;
    }
    if (!m_selectedReciter)
        co_return;
    const int chapter = m_place.chapterForPage(m_place.currentPage());
    if (m_chapterAudio && m_loadedChapter == chapter) {
        const std::optional<QString> recited = player->verseKeyForPosition(m_positionMs);
        // With the recited ayah mapped to page 3, playback resumes while page 3 is in view and
        // restarts when page 10 is. An ayah missing from the map gives 0, which is no page, and so
        // leads to the restart.
        if (recited && m_versePageMap.value(*recited) == m_place.currentPage()) {
            playDetached();
            co_return;
        }
    }

    // Raised before the first wait, so positions reported during the load or seek do not turn the
    // page.
    m_settlingSeek = true;
    try {
        QCoro::Task<std::optional<QString>> finding = m_place.firstVerseKeyOnPage(m_place.currentPage());
        const std::optional<QString> key = co_await std::move(finding);
        if (!mount)
            co_return;
        if (!m_chapterAudio || m_loadedChapter != chapter) {
            // Errors of this load are shown inside loadAndPlayAudio; the catch below is for
            // finding the ayah and for the seek.
            QCoro::Task<> loading = loadAndPlayAudio(key);
            co_await std::move(loading);
        } else {
            if (key) {
                QCoro::Task<> seeking = player->seekToVerse(*key);
                co_await std::move(seeking);
            }
            if (mount)
                playDetached();
        }
    } catch (const std::exception &error) {
        // The window still closes; the user hears why nothing plays.
        qDebug().noquote() << "❌ Mushaf restart at the page:" << error.what();
        if (mount)
            showAudioError(std::current_exception());
    }
    if (!mount)
        co_return;
    // The position last reported becomes the target, so a report close to it can end the settling
    // before the timer does.
    m_seekTargetMs = m_positionMs;
    settleAfter(kSettleHoldMs);
}

void MushafRecitation::cancelStartPrompt()
{
    m_showStartPrompt = false;
    emit changed();
}

void MushafRecitation::startFromVerse(const QString &verseKey)
{
    // Acts only while the prompt is up. The flag is cleared before the task starts, so a second
    // choice does nothing.
    if (m_disposed || !m_showStartPrompt)
        return;
    m_showStartPrompt = false;
    emit changed();
    user_action::spawn(QStringLiteral("mushaf start from ayah"), startAudioFromVerse(verseKey));
}

// Takes the key by value, because the caller's string may be gone after the first wait.
QCoro::Task<> MushafRecitation::startAudioFromVerse(QString verseKey)
{
    if (!m_selectedReciter || !m_player || m_disposed)
        co_return;
    const MushafMount mount(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    const int chapter = MushafRules::chapterOfKey(verseKey);
    m_place.haptic(true);
    m_settlingSeek = true;
    m_audioLoading = true;
    emit changed();
    try {
        // An ayah of the chapter already loaded needs only the seek.
        if (!m_chapterAudio || m_loadedChapter != chapter) {
            QCoro::Task<> loading = loadChapter(chapter);
            co_await std::move(loading);
        }
        QCoro::Task<> seeking = player->seekToVerse(verseKey);
        co_await std::move(seeking);
        if (mount) {
            playDetached();
            m_seekTargetMs = m_positionMs;
        }
    } catch (...) {
        if (mount)
            showAudioError(std::current_exception());
    }
    if (!mount)
        co_return;
    // Reached after a failure as well, so the loading state does not stay on.
    m_audioLoading = false;
    emit changed();
    settleAfter(kSettleHoldMs);
}

// Moves the recitation to the first ayah of a page. Another chapter is loaded and played; within
// the loaded one it only seeks, and starts the player if it was not running. When the loaded
// chapter has no ayah to offer for the page, the playback is left as it is.
QCoro::Task<> MushafRecitation::seekAudioToPageStart(int page)
{
    const MushafMount mount(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    m_settlingSeek = true;
    try {
        const int chapter = m_place.chapterForPage(page);
        QCoro::Task<std::optional<QString>> finding = m_place.firstVerseKeyOnPage(page);
        const std::optional<QString> key = co_await std::move(finding);
        if (!mount)
            co_return;
        if (chapter != m_loadedChapter) {
            QCoro::Task<> loading = loadAndPlayAudio(key);
            co_await std::move(loading);
            if (mount)
                m_seekTargetMs = m_positionMs;
        } else if (key) {
            QCoro::Task<> seeking = player->seekToVerse(*key);
            co_await std::move(seeking);
            if (!mount)
                co_return;
            m_seekTargetMs = m_positionMs;
            if (!m_isPlaying)
                playDetached();
        }
    } catch (...) {
        if (mount)
            showAudioError(std::current_exception());
    }
    if (mount)
        settleAfter(kSettleHoldMs);
}

// Brings the page of the recited ayah into view. An ayah missing from the map, or already on the
// current page, changes nothing. Outside landscape m_followingPage stays up for the length of the
// turn, so words recited meanwhile cannot start a second one.
QCoro::Task<> MushafRecitation::ensurePageForVerse(QString verseKey)
{
    if (m_followingPage || m_disposed || !m_versePageMap.contains(verseKey))
        co_return;
    const int page = m_versePageMap.value(verseKey);
    if (page == m_place.currentPage())
        co_return;
    const MushafMount mount(this);
    TimerDriver &timers = *m_services.timers;

    // In landscape setting the page is enough: no jump or animation is requested, and the flags
    // stay down.
    if (m_place.landscape()) {
        m_place.setCurrentPage(page);
        co_return;
    }
    m_followingPage = true;
    const bool pager = m_place.mode() != MushafRules::ReadMode::Continuous;
    m_programmaticTurn = pager;
    // The distance is measured from what the view shows, whose index counts from 0 while pages
    // count from 1.
    const int from = m_place.viewIndex() + 1;
    m_place.setCurrentPage(page);
    spawnGuarded(QStringLiteral("mushaf last page"), m_place.saveLastPage(page));
    if (pager && std::abs(page - from) > 2) {
        // A far turn jumps next to the page and animates only the last step. From page 5 to 20 it
        // jumps to index 18, page 19, then animates to index 19. From 20 back to 5 it jumps to
        // index 5, page 6, then animates to index 4.
        emit jumpRequested(page > from ? page - 2 : page);
        co_await delay(timers, std::chrono::milliseconds(kFollowPauseMs));
        if (!mount)
            co_return;
    }
    emit animateRequested(page - 1, kFollowMs);
    // Waits as long as the animation was asked to take, since the request itself brings no word of
    // its end.
    co_await delay(timers, std::chrono::milliseconds(kFollowMs));
    if (!mount)
        co_return;
    m_followingPage = false;
    m_programmaticTurn = false;
}

// Until sliderReleased, reported positions neither move the slider nor turn the page.
void MushafRecitation::sliderPressed() { m_draggingSlider = true; }

void MushafRecitation::sliderMoved(double ms)
{
    if (!m_draggingSlider)
        return;
    // Only the shown position moves; the player is sought once, on release.
    m_positionMs = qint64(ms);
    emit changed();
}

void MushafRecitation::sliderReleased(double ms)
{
    m_draggingSlider = false;
    user_action::spawn(QStringLiteral("mushaf seek"), seekToTimestamp(qint64(ms)));
}

void MushafRecitation::skip(bool forward)
{
    if (!m_chapterAudio)
        return;
    m_place.haptic(false);
    const qint64 target = m_positionMs + (forward ? kSkipMs : -kSkipMs);
    // Limited to the recording, so a skip back near the start lands on 0.
    user_action::spawn(QStringLiteral("mushaf skip"), seekToTimestamp(std::clamp<qint64>(target, 0, m_durationMs)));
}

QCoro::Task<> MushafRecitation::seekToTimestamp(qint64 ms)
{
    if (m_disposed || !m_player)
        co_return;
    const MushafMount mount(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    // With no known duration only the lower limit holds: 90000 stays 90000, but becomes 60000 when
    // the duration is 60000.
    const qint64 target = m_durationMs < 1 ? std::max<qint64>(0, ms) : std::clamp<qint64>(ms, 0, m_durationMs);
    m_settlingSeek = true;
    m_seekTargetMs = target;
    try {
        // Looked up for the target itself, so the highlight and the page can follow right after
        // the seek, without a position report.
        const std::optional<QString> key = player->verseKeyForPosition(target);
        QCoro::Task<> seeking = player->seek(target);
        co_await std::move(seeking);
        if (!mount)
            co_return;
        if (!m_isPlaying)
            playDetached();
        if (key) {
            m_activeVerseKey = key;
            emit changed();
            // Called directly, so the page turns although the seek is still settling;
            // m_settlingSeek holds back only the following that positionReported starts.
            spawnGuarded(QStringLiteral("mushaf follow"), ensurePageForVerse(*key));
        }
    } catch (...) {
        if (mount)
            showAudioError(std::current_exception());
    }
    if (mount)
        settleAfter(kSeekHoldMs);
}

void MushafRecitation::chooseReciter(int index)
{
    user_action::spawn(QStringLiteral("mushaf reciter"), changeReciter(index));
}

QCoro::Task<> MushafRecitation::changeReciter(int index)
{
    if (m_disposed || index < 0 || index >= m_reciters.size() || !m_player)
        co_return;
    m_place.haptic(false);
    const Reciter chosen = m_reciters.at(index);
    // Choosing the current reciter again leaves the playback untouched.
    if (m_selectedReciter && m_selectedReciter->id == chosen.id)
        co_return;
    const MushafMount mount(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    // Noted before the stop, because the player's state signal changes m_isPlaying and the page
    // may move during the wait.
    const bool wasPlaying = m_isPlaying;
    const std::optional<QString> key = m_activeVerseKey;
    const int page = m_place.currentPage();
    try {
        QCoro::Task<> stopping = player->stop();
        co_await std::move(stopping);
    } catch (const std::exception &error) {
        // A failed stop is only logged, and the change of reciter goes on.
        qDebug().noquote() << "⚠️ Mushaf player not stopped:" << error.what();
    }
    if (!mount)
        co_return;
    m_selectedReciter = chosen;
    // The old timings belong to the former reciter. With them gone, the next play loads the
    // chapter again even if the reload below fails.
    m_chapterAudio.reset();
    m_loadedChapter = 0;
    emit changed();
    QCoro::Task<> reloading = changeReciterAndResume(page, wasPlaying, key);
    co_await std::move(reloading);
}

// Loads the noted page's chapter for the new reciter and seeks to the ayah that was active, or to
// the page's first when there was none. Playback starts only if it was running before the change.
QCoro::Task<> MushafRecitation::changeReciterAndResume(int page, bool resume, std::optional<QString> verseKey)
{
    if (!m_selectedReciter)
        co_return;
    const MushafMount mount(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_player;
    m_settlingSeek = true;
    m_audioLoading = true;
    emit changed();
    try {
        QCoro::Task<> loading = loadChapter(m_place.chapterForPage(page));
        co_await std::move(loading);
        std::optional<QString> key = verseKey;
        if (!key) {
            QCoro::Task<std::optional<QString>> finding = m_place.firstVerseKeyOnPage(page);
            key = co_await std::move(finding);
        }
        if (!mount)
            co_return;
        if (key) {
            QCoro::Task<> seeking = player->seekToVerse(*key);
            co_await std::move(seeking);
            if (!mount)
                co_return;
            // Set here rather than left to a position report, so the ayah is marked even when
            // playback does not resume.
            m_activeVerseKey = key;
            emit changed();
        }
        // Turns the view back if it is not on the noted page, such as after a swipe during the
        // load: page 5 is index 4.
        if (!m_place.landscape() && m_place.viewIndex() != page - 1)
            emit jumpRequested(page - 1);
        if (resume)
            playDetached(kSwitchFailed);
    } catch (...) {
        if (mount)
            showAudioError(std::current_exception(), kSwitchFailed);
    }
    if (!mount)
        co_return;
    m_audioLoading = false;
    emit changed();
    settleAfter(kSettleHoldMs);
}

#include "moc_mushaf_recitation.cpp"
