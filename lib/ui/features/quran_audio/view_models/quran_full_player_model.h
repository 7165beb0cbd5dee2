#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/quran/quran_audio_player.h"
#include "ui/features/quran_audio/view_models/quran_full_player_request.h"
#include "utils/timer_driver.h"

class Haptics;

// The full-screen player over a recitation its opener set up: copies the
// borrowed player's values and then follows them, and turns the listener's
// taps into player calls (play, skips, seeking, speed, repeat, a sleep
// timer) and reciter switches through the opener. Closing drops the
// subscriptions and the sleep timer; the player plays on.
class QuranFullPlayerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant request READ request WRITE setRequest NOTIFY changed)
    Q_PROPERTY(QString surahName READ surahName NOTIFY changed)
    Q_PROPERTY(int chapter READ chapter NOTIFY changed)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool streamingNoteShown READ streamingNoteShown NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)
    Q_PROPERTY(bool sliderEnabled READ sliderEnabled NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(bool looping READ isLooping NOTIFY changed)
    Q_PROPERTY(QString speedLabel READ speedLabel NOTIFY changed)
    Q_PROPERTY(bool speedActive READ speedActive NOTIFY changed)
    Q_PROPERTY(QString sleepLabel READ sleepLabel NOTIFY changed)
    Q_PROPERTY(bool sleepActive READ sleepActive NOTIFY changed)
    Q_PROPERTY(QVariantList reciterSections READ reciterSections NOTIFY changed)
    Q_PROPERTY(QVariantList sleepOptions READ sleepOptions NOTIFY changed)

public:
    struct Dependencies {
        TimerDriver *timers = nullptr;
        std::shared_ptr<Haptics> haptics;
        // Opens a bottom sheet of this model by its route.
        std::function<void(const QString &route)> openSheet;
    };

    static constexpr int kSleepChoices[] = {15, 30, 45, 60};

    // As the screen creates it: the locator's haptics and timers (Qt's when
    // none is registered), the phone navigator's sheets.
    explicit QuranFullPlayerModel(QObject *parent = nullptr);
    QuranFullPlayerModel(QuranFullPlayerRequest request, Dependencies dependencies, QObject *parent = nullptr);
    ~QuranFullPlayerModel() override;

    QVariant request() const { return QVariant::fromValue(m_request); }
    // Taken once: the screen's arguments do not change.
    void setRequest(const QVariant &request);

    QString surahName() const { return m_request.surahName; }
    int chapter() const { return m_request.chapter; }
    bool isPlaying() const { return m_playing; }
    bool busy() const { return m_changingReciter || m_loadingAudio; }
    bool streamingNoteShown() const { return m_durationMs < 1; }
    // The reciter's name and "Ayah N", whichever are known, joined by " · ".
    QString subtitle() const;
    double sliderValue() const;
    bool sliderEnabled() const { return m_durationMs >= 1; }
    QString elapsedText() const { return clockText(m_positionMs); }
    QString totalText() const { return clockText(m_durationMs); }
    bool isLooping() const { return m_looping; }
    // "0.5x", "0.75x", "1.0x" ...
    QString speedLabel() const;
    bool speedActive() const { return m_speed != 1.0; }
    // "Sleep", or the chosen minutes as "30m".
    QString sleepLabel() const;
    bool sleepActive() const { return m_sleepMinutes > 0; }
    int sleepMinutes() const { return m_sleepMinutes; }
    qint64 positionMs() const { return m_positionMs; }
    qint64 durationMs() const { return m_durationMs; }
    double speed() const { return m_speed; }
    std::optional<Reciter> reciter() const { return m_reciter; }
    // Each group with reciters as {title, subtitle, heading, reciters: [{id,
    // name, subtitle, available, current}]}, in the groups' order, each
    // sorted by lower-case name.
    QVariantList reciterSections() const;
    // {minutes, label, checked} for each choice.
    QVariantList sleepOptions() const;

    // Minutes and seconds of a position, both two digits; hours are dropped.
    static QString clockText(qint64 ms);

    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void seekBy(int deltaMs);
    // A slider position in 0..1, while dragging.
    Q_INVOKABLE void seekToFraction(double fraction);
    Q_INVOKABLE void changeSpeed();
    Q_INVOKABLE void toggleRepeat();
    Q_INVOKABLE void showReciterSheet();
    Q_INVOKABLE void chooseReciter(qint64 id);
    Q_INVOKABLE void showSleepSheet();
    Q_INVOKABLE void startSleepTimer(int minutes);
    Q_INVOKABLE void cancelSleepTimer();

    QCoro::Task<> togglePlayTask();
    QCoro::Task<> chooseReciterTask(Reciter reciter);

signals:
    void changed();

private:
    void start();
    void followPosition(qint64 ms);
    void followDuration(std::optional<qint64> ms);
    void followState(const AudioPlayerState &state);
    void tick();
    // Sends a player call without waiting; a failure is printed, never thrown.
    void send(const QString &what, QCoro::Task<> call);

    QuranFullPlayerRequest m_request;
    Dependencies m_dependencies;
    bool m_started = false;

    std::optional<Reciter> m_reciter;
    bool m_playing = false;
    double m_speed = 1.0;
    bool m_looping = false;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    std::optional<ActiveWordInfo> m_activeWord;
    bool m_changingReciter = false;
    bool m_loadingAudio = false;
    TimerDriver::TimerId m_sleepTimer = 0;
    int m_sleepMinutes = 0;
};
