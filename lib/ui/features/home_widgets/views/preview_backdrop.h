#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The background of a widget preview, painted (the software renderer the
// application runs under draws no shader effects): a gradient, the night
// sky's moon glow and stars, or the lock-screen stand-in with its border,
// and the very large faint ghost word, all clipped to the rounded corners.
class PreviewBackdrop : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A WidgetPreviewBackground value.
    Q_PROPERTY(int background MEMBER m_background WRITE setBackground NOTIFY backdropChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY backdropChanged)
    // Empty for none.
    Q_PROPERTY(QString ghostText MEMBER m_ghostText WRITE setGhostText NOTIFY backdropChanged)
    Q_PROPERTY(QFont ghostFont MEMBER m_ghostFont WRITE setGhostFont NOTIFY backdropChanged)
    Q_PROPERTY(QColor ghostColor MEMBER m_ghostColor WRITE setGhostColor NOTIFY backdropChanged)
    // The ghost's box: its right edge ghostOffset.x beyond the right edge and
    // its top ghostOffset.y above the top or, at the bottom, its bottom that
    // far below the bottom.
    Q_PROPERTY(bool ghostAtBottom MEMBER m_ghostAtBottom WRITE setGhostAtBottom NOTIFY backdropChanged)
    Q_PROPERTY(QPointF ghostOffset MEMBER m_ghostOffset WRITE setGhostOffset NOTIFY backdropChanged)

public:
    explicit PreviewBackdrop(QQuickItem *parent = nullptr);

    void setBackground(int background);
    void setRadius(qreal radius);
    void setGhostText(const QString &text);
    void setGhostFont(const QFont &font);
    void setGhostColor(const QColor &color);
    void setGhostAtBottom(bool atBottom);
    void setGhostOffset(const QPointF &offset);

    void paint(QPainter *painter) override;

    // Where the ghost's box lies in the item, by its font's metrics.
    QRectF ghostBox() const;

signals:
    void backdropChanged();

private:
    template <typename T>
    void set(T &field, const T &value);
    void paintNightSky(QPainter *painter) const;

    int m_background = 0;
    qreal m_radius = 0;
    QString m_ghostText;
    QFont m_ghostFont;
    QColor m_ghostColor = Qt::transparent;
    bool m_ghostAtBottom = false;
    QPointF m_ghostOffset;
};
