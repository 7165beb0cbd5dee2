/*
 * Turns a route, a progress value and a direction into opacity, scale and sideways offset, and
 * applies them to a page. The PageTransitions functions keep no state; PageRoute holds the three
 * inputs and runs apply() whenever one of them changes. The page itself is built no earlier than
 * component completion, and again whenever the component is replaced after that.
 */
#include "widgets/page_transitions.h"

#include <algorithm>

#include "utils/qml_singleton.h"

namespace {

// The standard easing curves as cubic Béziers from (0, 0) to (1, 1).
QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// Each curve is built on its first use and then shared, so a frame of animation costs only the
// lookup.
const QEasingCurve &easeIn()
{
    static const QEasingCurve c = cubic(0.42, 0.0, 1.0, 1.0);
    return c;
}
const QEasingCurve &easeOut()
{
    static const QEasingCurve c = cubic(0.0, 0.0, 0.58, 1.0);
    return c;
}
const QEasingCurve &easeOutCubic()
{
    static const QEasingCurve c = cubic(0.215, 0.61, 0.355, 1.0);
    return c;
}
const QEasingCurve &easeInQuart()
{
    static const QEasingCurve c = cubic(0.895, 0.03, 0.685, 0.22);
    return c;
}
const QEasingCurve &easeOutQuart()
{
    static const QEasingCurve c = cubic(0.165, 0.84, 0.44, 1.0);
    return c;
}
// Overshoots 1 before settling.
const QEasingCurve &easeOutBack()
{
    static const QEasingCurve c = cubic(0.175, 0.885, 0.32, 1.275);
    return c;
}

// The curved value of the route: each route has one curve for going forward
// and one for going back.
qreal curved(PageTransitions::Route route, qreal progress, bool reverse)
{
    switch (route) {
    case PageTransitions::JourneyStep:
        return (reverse ? easeIn() : easeOut()).valueForProgress(progress);
    case PageTransitions::FadeScale:
        return (reverse ? easeInQuart() : easeOutQuart()).valueForProgress(progress);
    case PageTransitions::ZoomFade:
        return (reverse ? easeIn() : easeOutBack()).valueForProgress(progress);
    case PageTransitions::Page:
        return (reverse ? easeIn() : easeOutCubic()).valueForProgress(progress);
    case PageTransitions::Instant:
        return 1.0;
    }
    // Reached only with a value outside the enum, which then moves linearly.
    return progress;
}

// The zoom's fade runs over the first 65 % of the route's own progress, in
// both directions, so the page is opaque while it is still growing.
constexpr qreal kZoomFadeOpacitySpan = 0.65;

// An ordinary page starts a quarter of its width to the right: enough to read
// as coming from the side without sweeping across the page below.
constexpr qreal kPageSlide = 0.25;

} // namespace

int PageTransitions::duration(Route route, bool reverse)
{
    switch (route) {
    case JourneyStep:
        return reverse ? 300 : 350;
    case FadeScale:
        return reverse ? 400 : 600;
    case ZoomFade:
        return reverse ? 350 : 450;
    case Page:
        return 300;
    case Instant:
        return 0;
    }
    return 0;
}

// ZoomFade has its own fade because its forward curve goes above 1, which suits a scale but not an
// opacity. With a span of 0.65, progress 0.325 is halfway through the fade, and from 0.65 on the
// page is opaque. Other routes use their route curve directly.
qreal PageTransitions::opacityAt(Route route, qreal progress, bool reverse)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (route == ZoomFade)
        return easeOut().valueForProgress(std::min(progress / kZoomFadeOpacitySpan, 1.0));
    return curved(route, progress, reverse);
}

qreal PageTransitions::scaleAt(Route route, qreal progress, bool reverse)
{
    progress = std::clamp(progress, 0.0, 1.0);
    switch (route) {
    case JourneyStep:
        return 1.0;
    case FadeScale:
        return 0.95 + 0.05 * curved(route, progress, reverse);
    // The overshoot shows here: a curve value of 1.05 gives 0.88 + 0.126 = 1.006, slightly larger
    // than the final size.
    case ZoomFade:
        return 0.88 + 0.12 * curved(route, progress, reverse);
    case Page:
    case Instant:
        return 1.0;
    }
    return 1.0;
}

qreal PageTransitions::offsetAt(Route route, qreal progress, bool reverse)
{
    if (route != Page)
        return 0.0;
    // At progress 0 the curve gives 0 and the offset is the full 0.25; at progress 1 it is 0.
    // Going back, progress falls, so the page slides out to the right again.
    return kPageSlide * (1.0 - curved(route, std::clamp(progress, 0.0, 1.0), reverse));
}

PageTransitions *PageTransitions::create(QQmlEngine *, QJSEngine *)
{
    static PageTransitions transitions;
    return exposeToQml(transitions);
}

PageRoute::PageRoute(QQuickItem *parent) : QQuickItem(parent) { apply(); }

void PageRoute::setPage(QQmlComponent *page)
{
    if (page == m_page)
        return;
    m_page = page;
    // Before completion the component is only stored, and componentComplete() builds the page.
    if (isComponentComplete())
        createPage();
    // Needed even after createPage(), which returns without a signal when the component is null or
    // yields no item.
    emit pageChanged();
}

void PageRoute::componentComplete()
{
    QQuickItem::componentComplete();
    // Waiting until now means the initial pageProperties are set in whatever order QML assigned
    // them. Changing them later does not rebuild the page.
    createPage();
}

void PageRoute::createPage()
{
    // Deferred deletion lets a handler of the old page that is still running finish first. The
    // pointer is cleared at once, so a failed creation leaves no page behind.
    if (m_pageItem)
        m_pageItem->deleteLater();
    m_pageItem = nullptr;
    if (!m_page)
        return;
    QObject *created = m_page->createWithInitialProperties(m_pageProperties);
    m_pageItem = qobject_cast<QQuickItem *>(created);
    if (!m_pageItem) {
        // The component may have made an object that is not an item, which is still owned here;
        // when creation failed outright this deletes null, which does nothing.
        delete created;
        qWarning() << "PageRoute: the page is not an Item:" << m_page->errorString();
        return;
    }
    // The QObject parent makes the route own the page, while the parent item is what puts it in
    // the scene.
    m_pageItem->setParent(this);
    m_pageItem->setParentItem(this);
    m_pageItem->setSize(size());
    apply();
    emit pageChanged();
}

void PageRoute::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_pageItem) {
        m_pageItem->setSize(newGeometry.size());
        // The slide is a share of the width, so a resize in the middle of a transition has to
        // place the page again.
        apply();
    }
}

void PageRoute::setRoute(PageTransitions::Route route)
{
    if (route == m_route)
        return;
    m_route = route;
    emit routeChanged();
    apply();
}

void PageRoute::setProgress(qreal progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
    apply();
}

// Switching direction changes the curve at once: a JourneyStep at progress 0.5 drops from about
// 0.68 to 0.32 opacity. At progress 1 both directions agree, so a switch there does not jump.
void PageRoute::setReversing(bool reversing)
{
    if (reversing == m_reversing)
        return;
    m_reversing = reversing;
    emit routeChanged();
    apply();
}

// Opacity and scale go on the route, but the slide moves the page inside it, leaving the route's
// own position to whoever placed it. With a width of 400, a Page route at progress 0 puts its page
// at x = 100.
void PageRoute::apply()
{
    setOpacity(PageTransitions::opacityAt(m_route, m_progress, m_reversing));
    setScale(PageTransitions::scaleAt(m_route, m_progress, m_reversing));
    if (m_pageItem)
        m_pageItem->setX(width() * PageTransitions::offsetAt(m_route, m_progress, m_reversing));
}

#include "moc_page_transitions.cpp"
