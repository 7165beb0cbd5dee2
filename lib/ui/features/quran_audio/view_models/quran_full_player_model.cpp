/*
 * Mirrors a shared audio player into cached fields for QML and sends the listener's actions back
 * to it. Player signals reach the follow methods, which store a value and emit changed, and the
 * getters build their texts from those fields and the request. Actions go the other way: short
 * calls through send, which nobody awaits, and play or reciter changes through coroutines that may
 * outlive the model. Nothing is followed until start has run with a player, either from the second
 * constructor or from setRequest.
 */
#include "ui/features/quran_audio/view_models/quran_full_player_model.h"

#include <QPointer>

#include <algorithm>

#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

// The two sheet names have to stay equal to the strings that showReciterSheet and showSleepSheet
// pass to openSheet.
MIQVERA_PHONE_ROUTE(Page, "QuranFullAudioPlayerScreen",
                    "qrc:/Miqvera/ui/features/quran_audio/views/QuranFullAudioPlayerScreen.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranFullPlayerReciterSheet",
                    "qrc:/Miqvera/ui/features/quran_audio/views/QuranFullPlayerReciterSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranFullPlayerSleepSheet",
                    "qrc:/Miqvera/ui/features/quran_audio/views/QuranFullPlayerSleepSheet.qml")

namespace {

constexpr double kSpeeds[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

struct SectionText {
    ReciterPlaybackMode mode;
    const char *subtitle;
};
// The rows set the order of the groups in reciterSections, and a reciter whose mode had no row
// here would appear in no group.
constexpr SectionText kSections[] = {
    {ReciterPlaybackMode::wordByWord, "Audio follows each word as it is recited"},
    {ReciterPlaybackMode::ayahByAyah, "Audio and highlighting advance one ayah at a time"},
    {ReciterPlaybackMode::continuous, "Chapter audio without synchronized highlighting"},
};

} // namespace

// Leaves the player unset, so the model stays idle until setRequest brings one. The sheets get
// this model itself as their argument and so show and change the same state.
QuranFullPlayerModel::QuranFullPlayerModel(QObject *parent) : QObject(parent)
{
    if (sl.isRegistered<Haptics>())
        m_dependencies.haptics = sl.get<Haptics>();
    m_dependencies.timers = sl.isRegistered<TimerDriver>() ? sl.get<TimerDriver>().get() : &QtTimerDriver::instance();
    m_dependencies.openSheet = [this](const QString &route) {
        PhoneNavigator::instance().openSheet(route, {{QStringLiteral("model"), QVariant::fromValue(this)}});
    };
}

QuranFullPlayerModel::QuranFullPlayerModel(QuranFullPlayerRequest request, Dependencies dependencies, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_dependencies(std::move(dependencies))
{
    start();
}

QuranFullPlayerModel::~QuranFullPlayerModel()
{
    // The player is borrowed: it plays on, only this screen's listening ends.
    if (m_request.player)
        m_request.player->disconnect(this);
    // The timer callback holds a raw this, so a timer left running would call into a destroyed
    // model.
    if (m_sleepTimer)
        m_dependencies.timers->cancel(m_sleepTimer);
}

// A request without a player leaves m_started false, so a later one can still be taken; once a
// player has been followed, further requests are ignored.
void QuranFullPlayerModel::setRequest(const QVariant &request)
{
    if (m_started || !request.canConvert<QuranFullPlayerRequest>())
        return;
    m_request = request.value<QuranFullPlayerRequest>();
    start();
}

void QuranFullPlayerModel::start()
{
    if (!m_request.player)
        return;
    m_started = true;
    QuranAudioPlayer &player = *m_request.player;
    // Filled before followPosition emits the first changed, so bindings do not read the default
    // speed or repeat state in between.
    m_reciter = m_request.reciter;
    m_playing = player.isPlaying();
    m_speed = player.speed();
    m_looping = player.isLooping();
    m_positionMs = player.currentPositionMs();
    connect(&player, &QuranAudioPlayer::positionChangedMs, this, &QuranFullPlayerModel::followPosition);
    connect(&player, &QuranAudioPlayer::durationChangedMs, this, &QuranFullPlayerModel::followDuration);
    connect(&player, &QuranAudioPlayer::playerStateChanged, this, &QuranFullPlayerModel::followState);
    // A new listener hears each stream's latest value first.
    followPosition(player.currentPositionMs());
    followDuration(player.durationMs());
    followState(player.playerState());
}

// Looks up the active word again on each position update, which is what moves the ayah number in
// subtitle.
void QuranFullPlayerModel::followPosition(qint64 ms)
{
    m_positionMs = ms;
    m_activeWord = m_request.player->getActiveWordInfo(ms);
    emit changed();
}

void QuranFullPlayerModel::followDuration(std::optional<qint64> ms)
{
    // An unknown duration keeps the last known one.
    if (!ms)
        return;
    m_durationMs = *ms;
    emit changed();
}

void QuranFullPlayerModel::followState(const AudioPlayerState &state)
{
    m_playing = state.playing;
    emit changed();
}

QString QuranFullPlayerModel::subtitle() const
{
    QStringList parts;
    if (m_reciter)
        parts << m_reciter->name;
    // The ayah is the last part of the key: 2:255 gives "Ayah 255".
    if (m_activeWord)
        parts << QStringLiteral("Ayah ") + m_activeWord->verseKey.section(QLatin1Char(':'), -1);
    return parts.join(QStringLiteral(" · "));
}

double QuranFullPlayerModel::sliderValue() const
{
    // Below 1 the duration counts as unknown, and a division by 0 would give no usable fraction.
    if (m_durationMs < 1)
        return 0;
    // A position past the end, such as 61000 of 60000 ms, is held at 1.0.
    return std::clamp(double(m_positionMs) / double(m_durationMs), 0.0, 1.0);
}

QString QuranFullPlayerModel::clockText(qint64 ms)
{
    // 3725000 ms is 3725 seconds, or 62 minutes and 5 seconds, shown as 02:05; a negative position
    // counts as 0.
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString QuranFullPlayerModel::speedLabel() const
{
    // Twelve significant digits print 0.75 as it is, while 1.0 comes out as "1" and gets its ".0"
    // below, giving "1.0x".
    QString number = QString::number(m_speed, 'g', 12);
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
        number += QStringLiteral(".0");
    return number + QLatin1Char('x');
}

QString QuranFullPlayerModel::sleepLabel() const
{
    return m_sleepMinutes > 0 ? QStringLiteral("%1m").arg(m_sleepMinutes) : QStringLiteral("Sleep");
}

// Goes through the request's reciters once per row of kSections and leaves out groups without
// members. The current mark compares ids with m_reciter, so it moves only after a switch has
// succeeded. Unavailable reciters are listed too, with a note, though chooseReciter refuses them.
QVariantList QuranFullPlayerModel::reciterSections() const
{
    QVariantList sections;
    for (const SectionText &text : kSections) {
        QList<Reciter> members;
        std::copy_if(m_request.reciters.cbegin(), m_request.reciters.cend(), std::back_inserter(members),
                     [&text](const Reciter &reciter) { return reciterPlaybackMode(reciter) == text.mode; });
        if (members.isEmpty())
            continue;
        // The sort is stable, so names that differ only in case keep their order from the request.
        std::stable_sort(members.begin(), members.end(), [](const Reciter &a, const Reciter &b) {
            return a.name.toLower() < b.name.toLower();
        });
        QVariantList tiles;
        for (const Reciter &reciter : members) {
            tiles << QVariantMap{
                {QStringLiteral("id"), reciter.id},
                {QStringLiteral("name"), reciter.name},
                {QStringLiteral("subtitle"),
                 reciter.style + (reciter.available ? QString() : QStringLiteral(" · source unavailable"))},
                {QStringLiteral("available"), reciter.available},
                {QStringLiteral("current"), m_reciter && m_reciter->id == reciter.id},
            };
        }
        const QString title = reciterPlaybackModeHeading(text.mode);
        sections << QVariantMap{
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), QString::fromUtf8(text.subtitle)},
            {QStringLiteral("heading"), QStringLiteral("%1 · %2").arg(title).arg(members.size())},
            {QStringLiteral("reciters"), tiles},
        };
    }
    return sections;
}

QVariantList QuranFullPlayerModel::sleepOptions() const
{
    QVariantList options;
    for (int minutes : kSleepChoices) {
        options << QVariantMap{{QStringLiteral("minutes"), minutes},
                               {QStringLiteral("label"), QStringLiteral("%1 minutes").arg(minutes)},
                               {QStringLiteral("checked"), minutes == m_sleepMinutes}};
    }
    return options;
}

void QuranFullPlayerModel::tick()
{
    if (m_dependencies.haptics)
        m_dependencies.haptics->lightImpact();
}

void QuranFullPlayerModel::send(const QString &what, QCoro::Task<> call)
{
    // The text and the call are parameters, not captures: the lambda is a temporary that is gone
    // once the coroutine suspends, while parameters live in the coroutine frame until it ends.
    [](QString what, QCoro::Task<> call) -> QCoro::Task<> {
        try {
            co_await std::move(call);
        } catch (...) {
            debugPrint(QStringLiteral("⚠️ Full player: could not %1: %2")
                           .arg(what, describeException(std::current_exception())));
        }
    }(what, std::move(call));
}

void QuranFullPlayerModel::togglePlay()
{
    user_action::spawn(QStringLiteral("full player play"), togglePlayTask());
}

// With no known duration and nothing playing, the audio is first loaded through ensureAudio. A
// missing callback, a false answer or an exception ends the task there, before playback is
// toggled.
QCoro::Task<> QuranFullPlayerModel::togglePlayTask()
{
    if (!m_request.player)
        co_return;
    tick();
    // The model may be destroyed while a call is awaited. The guard protects its fields, and the
    // local reference keeps the player alive for the toggle, which still runs if the screen has
    // closed by then.
    const QPointer<QuranFullPlayerModel> alive(this);
    const std::shared_ptr<QuranAudioPlayer> player = m_request.player;
    if (m_durationMs < 1 && !m_playing) {
        m_loadingAudio = true;
        emit changed();
        bool loaded = false;
        if (m_request.ensureAudio) {
            try {
                QCoro::Task<bool> ensuring = m_request.ensureAudio();
                loaded = co_await std::move(ensuring);
            } catch (...) {
                // The opener says why its audio did not load; the ring must go either way.
                debugPrint(QStringLiteral("⚠️ Full player: no audio: ") + describeException(std::current_exception()));
            }
        }
        if (alive) {
            m_loadingAudio = false;
            emit changed();
        }
        if (!loaded)
            co_return;
    }
    QCoro::Task<> toggling = player->togglePlayPause();
    co_await std::move(toggling);
}

void QuranFullPlayerModel::seekBy(int deltaMs)
{
    if (!m_request.player)
        return;
    tick();
    // At 4000 ms a skip of -10000 gives 0. While the duration is still 0 both bounds are 0, so any
    // skip goes to the start.
    const qint64 target = std::clamp<qint64>(m_positionMs + deltaMs, 0, m_durationMs);
    send(QStringLiteral("seek"), m_request.player->seek(target));
}

// Makes no haptic tick, unlike seekBy, since one drag can call it many times in a row. A fraction
// of 0.25 in 200000 ms seeks to 50000.
void QuranFullPlayerModel::seekToFraction(double fraction)
{
    if (!m_request.player || m_durationMs < 1)
        return;
    send(QStringLiteral("seek"), m_request.player->seek(qint64(std::clamp(fraction, 0.0, 1.0) * double(m_durationMs))));
}

void QuranFullPlayerModel::changeSpeed()
{
    if (!m_request.player)
        return;
    tick();
    // Comparing doubles exactly works here because each listed speed has an exact binary form. A
    // speed outside the list gives index -1 and so continues at 0.5, as does 2.0, where (5 + 1) %
    // 6 is 0.
    const auto *found = std::find(std::cbegin(kSpeeds), std::cend(kSpeeds), m_speed);
    const qsizetype index = found == std::cend(kSpeeds) ? -1 : found - std::cbegin(kSpeeds);
    m_speed = kSpeeds[(index + 1) % std::size(kSpeeds)];
    emit changed();
    send(QStringLiteral("change the speed"), m_request.player->setSpeed(m_speed));
}

void QuranFullPlayerModel::toggleRepeat()
{
    if (!m_request.player)
        return;
    tick();
    m_looping = !m_looping;
    emit changed();
    send(QStringLiteral("change repeat"), m_request.player->setLooping(m_looping));
}

void QuranFullPlayerModel::showReciterSheet()
{
    tick();
    if (m_dependencies.openSheet)
        m_dependencies.openSheet(QStringLiteral("QuranFullPlayerReciterSheet"));
}

// Looks the id up in the request, so an unknown or unavailable reciter starts nothing. The match
// is passed by value, as the coroutine may outlive the list it came from.
void QuranFullPlayerModel::chooseReciter(qint64 id)
{
    const auto found = std::find_if(m_request.reciters.cbegin(), m_request.reciters.cend(),
                                    [id](const Reciter &reciter) { return reciter.id == id; });
    if (found == m_request.reciters.cend() || !found->available)
        return;
    user_action::spawn(QStringLiteral("full player reciter"), chooseReciterTask(*found));
}

QCoro::Task<> QuranFullPlayerModel::chooseReciterTask(Reciter reciter)
{
    if (!m_request.onReciterChanged)
        co_return;
    const QPointer<QuranFullPlayerModel> alive(this);
    m_changingReciter = true;
    emit changed();
    bool switched = false;
    try {
        QCoro::Task<> switching = m_request.onReciterChanged(reciter);
        co_await std::move(switching);
        switched = true;
    } catch (...) {
        // The opener reports its own failure; the busy ring must not stay.
    }
    // The model may be gone after the await, so no field may be touched before this check.
    if (!alive)
        co_return;
    // A failed switch leaves the former reciter marked as current.
    if (switched)
        m_reciter = reciter;
    m_changingReciter = false;
    emit changed();
}

void QuranFullPlayerModel::showSleepSheet()
{
    tick();
    if (m_dependencies.openSheet)
        m_dependencies.openSheet(QStringLiteral("QuranFullPlayerSleepSheet"));
}

void QuranFullPlayerModel::startSleepTimer(int minutes)
{
    if (minutes <= 0 || !m_dependencies.timers)
        return;
    // At most one timer runs: choosing 30 minutes while 15 are counting down starts again at 30.
    if (m_sleepTimer)
        m_dependencies.timers->cancel(m_sleepTimer);
    m_sleepMinutes = minutes;
    m_sleepTimer = m_dependencies.timers->start(std::chrono::minutes(minutes), [this]() {
        // Cleared first, so that neither the destructor nor a new choice cancels the id of a timer
        // that has already fired.
        m_sleepTimer = 0;
        if (m_request.player)
            send(QStringLiteral("pause"), m_request.player->pause());
        m_sleepMinutes = 0;
        emit changed();
    });
    emit changed();
}

void QuranFullPlayerModel::cancelSleepTimer()
{
    // The id is set to 0, meaning no timer, in the same step that hands it over, so a second call
    // cancels nothing.
    if (m_sleepTimer)
        m_dependencies.timers->cancel(std::exchange(m_sleepTimer, 0));
    m_sleepMinutes = 0;
    emit changed();
}

#include "moc_quran_full_player_model.cpp"
