#pragma once

#include <QEasingCurve>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "ui/features/onboarding/views/sky/onboarding_sky_art.h"

// The onboarding's sky behind a screen. Each screen names where in the
// journey it stands; the sky glides there from wherever the last sky of the
// process was headed, so the day moves on as the user does, and rolls back
// from the screen just left when the user comes back (shownAgain).
class OnboardingSkyItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(OnboardingSky)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double shownProgress READ shownProgress NOTIFY shownProgressChanged)
    // Where the screen's words begin, from the sky's top: the sun keeps above
    // it. Negative (the default) for a screen whose words leave the sun's arc free.
    Q_PROPERTY(double wordsTop READ wordsTop WRITE setWordsTop NOTIFY wordsTopChanged)

public:
    static constexpr int kDurationMs = 900;

    explicit OnboardingSkyItem(QQuickItem *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    double wordsTop() const { return m_wordsTop; }
    void setWordsTop(double top);
    // Where the sky stands in this frame.
    double shownProgress() const { return m_shown; }

    // The screen shows again after the one above it was popped.
    Q_INVOKABLE void shownAgain();

    // Where the most recent sky of the process was headed; none before the first.
    static std::optional<double> lastProgress() { return s_lastProgress; }
    static void resetLastProgress() { s_lastProgress.reset(); }
    // Material Design's emphasised curve.
    static QEasingCurve emphasizedCurve();

    QVariantAnimation &animation() { return m_animation; }
    int paintCount() const { return m_paintCount; }
    void paint(QPainter *painter) override;

signals:
    void progressChanged();
    void shownProgressChanged();
    void wordsTopChanged();

protected:
    void componentComplete() override;

private:
    void animateTo(double target, std::optional<double> from = std::nullopt);
    void follow(double value);

    double m_progress = 0;
    double m_shown = 0;
    double m_wordsTop = -1;
    bool m_complete = false;
    QVariantAnimation m_animation;
    OnboardingSkyArt::Frame m_lastFrame;
    int m_paintCount = 0;

    static inline std::optional<double> s_lastProgress;
};
