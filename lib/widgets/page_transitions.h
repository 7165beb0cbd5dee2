#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The page routes of the phone edition and how a page looks at each moment
// of its entrance (forward) and of its exit when going back (reverse).
// progress is the route's own value: 0 to 1 forward, 1 to 0 back.
class PageTransitions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Route {
        JourneyStep, // one onboarding or setup step to the next: a fade
        FadeScale,   // to the splash screen: fade and a slight grow
        ZoomFade,    // to the main screen: a zoom that overshoots, fading in early
        Page,        // an ordinary page: slides in from the right while it fades in
        Instant,     // shown at once, as the first page is
    };
    Q_ENUM(Route)

    Q_INVOKABLE static int duration(Route route, bool reverse);
    Q_INVOKABLE static qreal opacityAt(Route route, qreal progress, bool reverse);
    Q_INVOKABLE static qreal scaleAt(Route route, qreal progress, bool reverse);
    // How far right of its place the page is, as a share of its width.
    Q_INVOKABLE static qreal offsetAt(Route route, qreal progress, bool reverse);

    static PageTransitions *create(QQmlEngine *, QJSEngine *);

private:
    PageTransitions() = default;
};

// One page on a page stack (PageTransitionStack, PhonePageStack): it
// creates the page (filling the route) and applies its route's opacity and
// scale, about its centre, as the stack animates progress.
class PageRoute : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap pageProperties MEMBER m_pageProperties NOTIFY pageChanged)
    Q_PROPERTY(QQuickItem *pageItem READ pageItem NOTIFY pageChanged)
    Q_PROPERTY(PageTransitions::Route route READ route WRITE setRoute NOTIFY routeChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    // Set when the page leaves by going back, so the reverse curves apply.
    Q_PROPERTY(bool reversing READ reversing WRITE setReversing NOTIFY routeChanged)
    // The name a navigator gives this one entry of its stack: screens on it
    // hear the pops above it under this name, not under their route's.
    Q_PROPERTY(QString routeKey MEMBER m_routeKey NOTIFY routeChanged)

public:
    explicit PageRoute(QQuickItem *parent = nullptr);

    QQmlComponent *page() const { return m_page; }
    void setPage(QQmlComponent *page);
    QQuickItem *pageItem() const { return m_pageItem; }

    PageTransitions::Route route() const { return m_route; }
    void setRoute(PageTransitions::Route route);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    bool reversing() const { return m_reversing; }
    void setReversing(bool reversing);

signals:
    void pageChanged();
    void routeChanged();
    void progressChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void apply();
    void createPage();

    QPointer<QQmlComponent> m_page;
    QVariantMap m_pageProperties;
    QPointer<QQuickItem> m_pageItem;

    PageTransitions::Route m_route = PageTransitions::JourneyStep;
    qreal m_progress = 1;
    bool m_reversing = false;
    QString m_routeKey;
};
