/*
 * Runs the reading session while the mushaf is on screen. markPage, finish and leave spawn
 * coroutines that work through the reading view model, the player, the place and the navigator.
 * The flags m_markingPage, m_finishing and m_leaving turn away a repeated call and are announced
 * through changed(); finishing and leaving are also refused while a page is being marked. After a
 * wait, a MushafMount and a QPointer tell whether the session and its reading model are still
 * there before they are touched.
 */
#include "ui/features/mushaf/view_models/mushaf_session.h"

#include <QColor>
#include <QDebug>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_audio_player.h"
#include "ui/core/user_action.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/guarded.h"

using namespace std::chrono_literals;

namespace {

const QColor kSessionMessageColor(0x32, 0x32, 0x32);

// The player is held by the coroutine's frame, so it outlives the pause even if the session is
// destroyed meanwhile.
QCoro::Task<> sessionPausePlayer(std::shared_ptr<QuranAudioPlayer> player)
{
    if (!player)
        co_return;
    QCoro::Task<> pausing = player->pause();
    co_await std::move(pausing);
}

// The reading model belongs to the opener; the QPointer turns null by itself if the model is
// deleted.
QCoro::Task<> sessionPauseReading(QPointer<QuranReadingViewModel> reading)
{
    if (!reading)
        co_return;
    QCoro::Task<> pausing = reading->pause();
    co_await std::move(pausing);
}

} // namespace

const QString MushafSession::kMarkFailed = QStringLiteral("Could not save this page. Please retry.");
const QString MushafSession::kFinishFailed = QStringLiteral("Could not finish the session. Please retry.");

MushafSession::MushafSession(MushafServices services, MushafPlace &place)
    : m_services(std::move(services)), m_place(place)
{
}

void MushafSession::open(QuranReadingViewModel *reading, std::shared_ptr<QuranAudioPlayer> player)
{
    m_reading = reading;
    m_player = std::move(player);
    spawnGuarded(QStringLiteral("mushaf session"), startSession());
}

QCoro::Task<> MushafSession::startSession()
{
    const MushafMount mount(this);
    const QPointer<QuranReadingViewModel> reading = m_reading;
    if (!reading)
        co_return;
    if (!reading->loaded()) {
        QCoro::Task<> loading = reading->load();
        co_await std::move(loading);
    }
    // Loading may take long enough for the mushaf to close or the model to go, so both are checked
    // again before the session resumes.
    if (mount && reading)
        reading->resume();
}

void MushafSession::lifecycleChanged(bool resumed)
{
    if (m_disposed || !m_reading)
        return;
    // Coming to the foreground while finishing or leaving must not restart the session; that case
    // falls to the else branch and pauses it.
    if (resumed && !m_finishing && !m_leaving)
        m_reading->resume();
    else
        spawnGuarded(QStringLiteral("mushaf pause"), sessionPauseReading(m_reading));
}

void MushafSession::markPage(bool advance) { user_action::spawn(QStringLiteral("mushaf mark"), markPageRead(advance)); }
void MushafSession::finish() { user_action::spawn(QStringLiteral("mushaf finish"), finishReading()); }
void MushafSession::leave(bool home) { user_action::spawn(QStringLiteral("mushaf leave"), leaveScreen(home)); }

QCoro::Task<> MushafSession::markPageRead(bool advance)
{
    // A second tap during the waits below is dropped instead of recording the same page again.
    if (m_markingPage || m_disposed)
        co_return;
    const MushafMount mount(this);
    const QPointer<QuranReadingViewModel> reading = m_reading;
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    m_markingPage = true;
    emit changed();

    // Read once, so a page turned during the waits changes neither the ayahs recorded nor the page
    // moved to afterwards.
    const int page = m_place.currentPage();
    bool finishAfter = false;
    try {
        QCoro::Task<QuranPage> fetching = repository->fetchPage(page);
        const QuranPage data = co_await std::move(fetching);
        if (!mount)
            co_return;
        // The saved place is where reading goes on: advancing from page 10 saves the start of page
        // 11, while the ayahs recorded are still those of page 10. On the last page the place
        // stays there.
        const int place = advance ? std::min(page + 1, MushafRules::kLastPage) : page;
        QCoro::Task<QuranReadingPosition> finding = m_place.positionForPage(place);
        const QuranReadingPosition position = co_await std::move(finding);
        if (!mount || !reading)
            co_return;
        QCoro::Task<bool> recording = reading->readMany(MushafRules::versesEndingOn(data, page), position);
        const bool recorded = co_await std::move(recording);
        if (!mount)
            co_return;
        // A refusal is thrown so that it ends in the same message as a failed fetch.
        if (!recorded)
            throw QuranStateError("the session refused the page");
        if (advance && page < MushafRules::kLastPage)
            m_place.goToPage(page + 1);
        else if (advance)
            finishAfter = true;
    } catch (const std::exception &error) {
        qDebug().noquote() << "❌ Mushaf mark page" << page << ":" << error.what();
        if (mount)
            m_services.navigator->showMessage(kMarkFailed, kSessionMessageColor, 4s, {});
    }
    if (!mount)
        co_return;
    // Cleared before finishing starts, because finishReading returns at once while this flag is
    // set.
    m_markingPage = false;
    emit changed();
    if (finishAfter) {
        QCoro::Task<> finishing = finishReading();
        co_await std::move(finishing);
    }
}

QCoro::Task<> MushafSession::finishReading()
{
    // Refusing during a marking keeps the summary from being made before that page's ayahs are
    // recorded.
    if (m_markingPage || m_finishing || m_disposed)
        co_return;
    const MushafMount mount(this);
    const QPointer<QuranReadingViewModel> reading = m_reading;
    const std::shared_ptr<MushafNavigator> navigator = m_services.navigator;
    if (!reading)
        co_return;
    m_finishing = true;
    emit changed();

    QuranSessionSummary summary;
    try {
        // Inside the try, so a player that cannot be paused counts as a failed finish; leaveScreen
        // only logs the same failure.
        QCoro::Task<> pausing = sessionPausePlayer(m_player);
        co_await std::move(pausing);
        if (!mount || !reading)
            co_return;
        QCoro::Task<QuranSessionSummary> finishing = reading->finish();
        summary = co_await std::move(finishing);
    } catch (const std::exception &error) {
        // Left set, the flag would keep the session paused for the life of
        // the screen: it goes on and the user may try again.
        qWarning().noquote() << "❌ Mushaf finish:" << error.what();
        if (mount && reading) {
            m_finishing = false;
            reading->resume();
            navigator->showMessage(kFinishFailed, kSessionMessageColor, 4s, {});
            emit changed();
        }
        co_return;
    }
    if (!mount || !reading)
        co_return;
    // A finish can also fail without throwing, by leaving an error message in the model. The
    // session then goes on and no summary opens.
    if (!reading->errorMessage().isEmpty()) {
        m_finishing = false;
        reading->resume();
        emit changed();
        co_return;
    }
    // m_finishing stays set while the summary is open, so a return to the foreground does not
    // resume the session beneath it.
    QCoro::Task<std::optional<QVariant>> showing = navigator->openSummary(summary);
    const std::optional<QVariant> answer = co_await std::move(showing);
    if (!mount || !reading)
        co_return;
    m_finishing = false;
    emit changed();
    // Only a bool true leads home. No answer, false or a value of another type goes on to
    // restartSession().
    if (answer && answer->typeId() == QMetaType::Bool && answer->toBool()) {
        QCoro::Task<> leaving = leaveScreen(true);
        co_await std::move(leaving);
        co_return;
    }
    reading->restartSession();
}

QCoro::Task<> MushafSession::leaveScreen(bool home)
{
    if (m_markingPage || m_leaving || m_disposed)
        co_return;
    const MushafMount mount(this);
    const QPointer<QuranReadingViewModel> reading = m_reading;
    const std::shared_ptr<MushafNavigator> navigator = m_services.navigator;
    // Not cleared again in this class: once leaving has begun, further calls return at once and
    // lifecycleChanged no longer resumes the session.
    m_leaving = true;
    emit changed();
    try {
        QCoro::Task<> pausing = sessionPausePlayer(m_player);
        co_await std::move(pausing);
    } catch (const std::exception &error) {
        qDebug().noquote() << "⚠️ Mushaf player not paused:" << error.what();
    }
    if (!mount)
        co_return;
    // Awaited before progress() is read below, so the position answered to the opener is read
    // after the current page's save has run. A failed save is logged by saveLastPage and does not
    // stop the leaving.
    QCoro::Task<> saving = m_place.saveLastPage(m_place.currentPage());
    co_await std::move(saving);
    QCoro::Task<> pausingTime = sessionPauseReading(reading);
    co_await std::move(pausingTime);
    if (!mount)
        co_return;
    QuranMushafResult result;
    // The model may have gone during the waits; the mushaf then closes with no position.
    result.position = reading ? reading->progress().position : std::nullopt;
    result.home = home;
    navigator->close(result);
}

#include "moc_mushaf_session.cpp"
