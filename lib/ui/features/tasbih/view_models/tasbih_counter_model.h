#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/phone/haptics.h"
#include "domain/models/tasbih_models.h"

class Preferences;
class TasbihCounterHost;
class TasbihRepository;
class TasbihViewModel;

// One of the six bead styles: its name (never shown), its colours and its
// material.
struct TasbihBeadStyle {
    Q_GADGET
    QML_VALUE_TYPE(tasbihBeadStyle)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT)
    Q_PROPERTY(QString beadType MEMBER beadType CONSTANT)

public:
    QString name;
    QColor primary;
    QColor secondary;
    QColor highlight;
    QString beadType;

    bool operator==(const TasbihBeadStyle &) const = default;
};

// What the counter works with besides its repository.
struct TasbihCounterServices {
    std::shared_ptr<TasbihRepository> repository;
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<TasbihCounterHost> host;
    // The counter's seven keys; nothing is read or kept without a store.
    Preferences *preferences = nullptr;
    // Both started without waiting; their failures never reach the counter.
    std::function<void()> countCycle;
    std::function<void(qint64 count, qint64 target)> updateWidget;
};

// The tasbih counter: the current dhikr of the enabled list, its count
// toward its target and the loop through the list, counted by taps and
// quick swipes on the bead string or the plain button, with the style,
// mode and haptic switches. Every change is saved under the counter's seven
// keys at once. Reaching a target counts a tasbih cycle and marks the dhikr
// done for today (after-salah dhikr for the current prayer); the next tap
// moves on. The view runs the bead and pulse animations when told, and
// reports the bead run's end; a tap before it counts and starts the next run.
class TasbihCounterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 count READ count NOTIFY changed)
    Q_PROPERTY(qint64 target READ target NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString targetText READ targetText NOTIFY changed)
    Q_PROPERTY(QString loopText READ loopText NOTIFY changed)
    Q_PROPERTY(bool targetReached READ targetReached NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QString advanceText READ advanceText NOTIFY changed)
    Q_PROPERTY(QString dhikrName READ dhikrName NOTIFY changed)
    Q_PROPERTY(QString dhikrArabic READ dhikrArabic NOTIFY changed)
    Q_PROPERTY(bool beadMode READ beadMode NOTIFY changed)
    Q_PROPERTY(int beadStyleIndex READ beadStyleIndex NOTIFY changed)
    Q_PROPERTY(TasbihBeadStyle beadStyle READ beadStyle NOTIFY changed)
    Q_PROPERTY(QList<TasbihBeadStyle> beadStyles READ beadStyles CONSTANT)
    Q_PROPERTY(bool hapticEnabled READ hapticEnabled NOTIFY changed)
    Q_PROPERTY(QString hapticGlyph READ hapticGlyph NOTIFY changed)
    Q_PROPERTY(QString hapticTooltip READ hapticTooltip NOTIFY changed)
    Q_PROPERTY(bool isBeadMoving READ isBeadMoving NOTIFY changed)
    Q_PROPERTY(qreal ringFraction READ ringFraction NOTIFY changed)

public:
    static constexpr qreal kSwipeVelocity = 100;

    // Over the locator's repository and haptics, the phone's navigator, the
    // shared store, the activity counters and the widget data, as the screen
    // creates it; it starts loading at once.
    explicit TasbihCounterModel(QObject *parent = nullptr);
    TasbihCounterModel(TasbihCounterServices services, QObject *parent = nullptr);
    ~TasbihCounterModel() override;

    static const QList<TasbihBeadStyle> &styles();

    qint64 count() const { return m_count; }
    qint64 target() const { return m_target; }
    qint64 loop() const { return m_loop; }
    qsizetype currentIndex() const { return m_currentIndex; }
    // "07": at least two digits.
    QString countText() const;
    QString targetText() const { return QString::number(m_target); }
    QString loopText() const { return QStringLiteral("Loop %1").arg(m_loop); }
    bool targetReached() const { return m_target >= 1 && m_count >= m_target; }
    QString hintText() const;
    QString advanceText() const;
    QString dhikrName() const;
    QString dhikrArabic() const;
    bool beadMode() const { return m_beadMode; }
    int beadStyleIndex() const { return m_beadStyleIndex; }
    TasbihBeadStyle beadStyle() const { return styles().at(m_beadStyleIndex); }
    QList<TasbihBeadStyle> beadStyles() const { return styles(); }
    bool hapticEnabled() const { return m_hapticEnabled; }
    QString hapticGlyph() const;
    QString hapticTooltip() const;
    bool isBeadMoving() const { return m_isBeadMoving; }
    // The simple counter's ring: count over target within 0..1.
    qreal ringFraction() const;
    const TasbihViewModel &viewModel() const { return *m_viewModel; }

    // A tap on the counting area: one count, or the move on once the target
    // is reached; at any pace, a bead still moving included.
    Q_INVOKABLE void add();
    // The next enabled dhikr with its own target, or after the last one the
    // first again in the next loop.
    Q_INVOKABLE void advance();
    // The count to 0 and the loop to 1; the dhikr and its target stay.
    Q_INVOKABLE void reset();
    // A horizontal drag on the counting area ended: a quick one counts.
    Q_INVOKABLE void swipeEnded(qreal velocityX);
    // The view's bead run has come to its end.
    Q_INVOKABLE void finishBeadRun();
    Q_INVOKABLE void setBeadMode(bool beadMode);
    Q_INVOKABLE void chooseStyle(int index);
    Q_INVOKABLE void toggleHaptic();
    Q_INVOKABLE void openSelector();
    Q_INVOKABLE void openTargetDialog();
    Q_INVOKABLE void manage();
    // A row of the selector: that dhikr from its start, with its own target.
    Q_INVOKABLE void selectDhikr(int index);
    // The target dialog's text: a whole number above 0 restarts the dhikr
    // toward it; anything else changes nothing.
    Q_INVOKABLE void applyTarget(const QString &text);

    // The same, awaitable.
    QCoro::Task<> load();
    QCoro::Task<> showDhikrSelector();
    QCoro::Task<> showTargetDialog();
    QCoro::Task<> openManagement();

    // A whole number above 0 that fits in 64 bits, or none.
    static std::optional<qint64> parseTarget(const QString &text);

signals:
    void changed();
    // The view runs the bead from the left group over the top, from 0; a
    // run still in progress is dropped, its picture being the same at 0 and 1.
    void beadRunStarted();
    // The view puts the bead run back to 0 at once.
    void beadRunStopped();
    // The view swells the count and the button for a moment.
    void pulse();

private:
    const TasbihItem *currentDhikr() const;
    void saveState() const;
    // Only while haptics are switched on.
    void feedback(HapticKind kind) const;
    void updateWidget() const;

    TasbihCounterServices m_services;
    TasbihViewModel *m_viewModel;
    QList<TasbihItem> m_tasbihs;
    QList<TasbihCategory> m_categories;
    qsizetype m_currentIndex = 0;
    qint64 m_count = 0;
    qint64 m_target = 33;
    qint64 m_loop = 1;
    int m_beadStyleIndex = 0;
    bool m_beadMode = true;
    bool m_hapticEnabled = true;
    bool m_isBeadMoving = false;
    // A sheet or dialog of the counter is being opened or is open: a second
    // tap meanwhile (a quick double tap) opens no second one.
    bool m_opening = false;
};
