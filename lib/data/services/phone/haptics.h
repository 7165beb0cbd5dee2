#pragma once

#include <QList>

// The phone's haptic feedback: three impact strengths and the light tick of
// a selection change.
enum class HapticKind { Light, Medium, Heavy, Selection };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void play(HapticKind kind) = 0;

    void lightImpact() { play(HapticKind::Light); }
    void mediumImpact() { play(HapticKind::Medium); }
    void heavyImpact() { play(HapticKind::Heavy); }
    void selectionClick() { play(HapticKind::Selection); }
};

// This machine has no vibration motor: each feedback is recorded, in order,
// so a walk through the phone screens can tell what the user would have felt.
class RecordedHaptics : public Haptics {
public:
    void play(HapticKind kind) override { m_played.append(kind); }
    const QList<HapticKind> &played() const { return m_played; }

private:
    QList<HapticKind> m_played;
};
