#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "ui/features/mushaf/mushaf_zoom.h"

class MushafPageDrawings;
class QSvgRenderer;

// One printed mushaf page as its vector drawing (the landscape spread): the
// drawing from the page drawings' caches or the network, the recited verse
// coloured in it, drawn aspect-fit and centred, zoomed 1-4 times by pinch or
// ctrl+wheel and reset by a double tap. While zoomed, horizontal drags pan
// the page and the reader's pager keeps still (the swipe flag).
class MushafImagePage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString highlightedVerseKey READ highlightedVerseKey WRITE setHighlightedVerseKey NOTIFY
                   highlightedVerseKeyChanged)
    Q_PROPERTY(bool swipeEnabled READ swipeEnabled WRITE setSwipeEnabled NOTIFY swipeEnabledChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasDrawing READ hasDrawing NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY zoomedChanged)
    Q_PROPERTY(double zoomScale READ zoomScale NOTIFY transformChanged)

public:
    explicit MushafImagePage(QQuickItem *parent = nullptr);
    ~MushafImagePage() override;

    int page() const { return m_page; }
    void setPage(int page);
    QString highlightedVerseKey() const { return m_highlightedVerseKey; }
    void setHighlightedVerseKey(const QString &key);
    bool swipeEnabled() const { return m_swipeEnabled; }
    void setSwipeEnabled(bool enabled);
    bool loading() const { return m_loading; }
    bool hasDrawing() const { return !m_raw.isEmpty(); }
    // The text of the failure shown with Retry.
    QString errorText() const;
    bool zoomed() const { return m_zoom.zoomed(); }
    double zoomScale() const { return m_zoom.scale(); }
    const QString &displayedSvg() const { return m_displayed; }

    Q_INVOKABLE void retry();
    // Gestures from the view: pinch (a scale factor about a point), ctrl+wheel
    // (angle in eighths of a degree), a drag while zoomed, double tap.
    Q_INVOKABLE void zoomBy(double factor, QPointF at);
    Q_INVOKABLE void wheel(int angleDelta, bool control, QPointF at);
    Q_INVOKABLE void panBy(QPointF delta);
    Q_INVOKABLE void interactionStarted(int pointers);
    Q_INVOKABLE void interactionEnded();
    Q_INVOKABLE void doubleTap();

    void paint(QPainter *painter) override;

signals:
    void pageChanged();
    void highlightedVerseKeyChanged();
    void swipeEnabledChanged();
    void stateChanged();
    void zoomedChanged();
    void transformChanged();
    // The user touched the page (the reader shows its bars for a while).
    void interacted();
    // The drawing (with the recited verse coloured) is parsed and drawn.
    void drawingReady();

protected:
    void componentComplete() override;

private:
    void load();
    void show(const QString &svg);
    void afterTransform(bool wasZoomed);
    QPointF fromCentre(QPointF at) const;

    std::shared_ptr<MushafPageDrawings> m_drawings;
    int m_page = 1;
    QString m_highlightedVerseKey;
    bool m_swipeEnabled = true;
    bool m_loading = true;
    QString m_error;
    QString m_raw;
    QString m_displayed;
    // A drawing parsed on a worker thread, handed to the window's thread.
    struct Prepared {
        QString displayed;
        std::shared_ptr<QSvgRenderer> renderer;
    };
    std::shared_ptr<QSvgRenderer> m_renderer;
    // Counts the drawings asked for, so only the last one is shown.
    int m_shown = 0;
    MushafZoom m_zoom;
    bool m_started = false;
};
