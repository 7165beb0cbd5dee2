/*
 * Animates the shown progress toward the one the screen asks for and repaints as it moves. Every
 * glide goes through animateTo, which records its target in a static shared by all skies, so
 * another screen's sky can start from there. The animation's ticks go to follow, which compares
 * the new frame with the last painted one.
 */
#include "ui/features/onboarding/views/sky/onboarding_sky_item.h"

#include <QPainter>

OnboardingSkyItem::OnboardingSkyItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    m_animation.setDuration(kDurationMs);
    m_animation.setEasingCurve(emphasizedCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { follow(value.toDouble()); });
}

QEasingCurve OnboardingSkyItem::emphasizedCurve()
{
    // The two segments meet at (0.166666, 0.4): of 900 ms, the first 150 cover 40% of the way.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.05, 0), QPointF(0.133333, 0.06), QPointF(0.166666, 0.4));
    curve.addCubicBezierSegment(QPointF(0.208333, 0.82), QPointF(0.25, 1), QPointF(1, 1));
    return curve;
}

void OnboardingSkyItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Until now setProgress only stored its value, so bindings set during creation start no glide.
    // If the last sky was headed for 0.25 and this one stands at 0.5, it starts at 0.25.
    m_complete = true;
    m_shown = m_progress;
    animateTo(m_progress, s_lastProgress.value_or(m_progress));
}

void OnboardingSkyItem::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged();
    if (m_complete)
        animateTo(progress);
}

void OnboardingSkyItem::setWordsTop(double top)
{
    if (m_wordsTop == top)
        return;
    m_wordsTop = top;
    emit wordsTopChanged();
    update();
}

// If the popped screen's sky was headed for 0.5 and this one stands at 0.25, it glides back from
// 0.5.
void OnboardingSkyItem::shownAgain() { animateTo(m_progress, s_lastProgress.value_or(m_progress)); }

void OnboardingSkyItem::animateTo(double target, std::optional<double> from)
{
    const double start = from.value_or(m_shown);
    m_animation.stop();
    m_animation.setStartValue(start);
    m_animation.setEndValue(target);
    // The next sky, on another screen, starts where this one is headed.
    s_lastProgress = target;
    // Shows the starting point at once, so the old position isn't painted before the first tick.
    follow(start);
    m_animation.start();
}

void OnboardingSkyItem::follow(double value)
{
    const bool moved = value != m_shown;
    m_shown = value;
    const JourneyScene scene = OnboardingSkyArt::sceneAt(value);
    const OnboardingSkyArt::Frame frame{value, scene.starOpacity, scene.orbColor, m_wordsTop};
    if (OnboardingSkyArt::shouldRepaint(frame, m_lastFrame))
        update();
    if (moved)
        emit shownProgressChanged();
}

void OnboardingSkyItem::paint(QPainter *painter)
{
    const JourneyScene scene = OnboardingSkyArt::sceneAt(m_shown);
    OnboardingSkyArt::paint(*painter, scene, m_shown, QSizeF(width(), height()), m_wordsTop);
    m_lastFrame = {m_shown, scene.starOpacity, scene.orbColor, m_wordsTop};
    ++m_paintCount;
}

#include "moc_onboarding_sky_item.cpp"
