#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QQuickItem>

#include <cmath>
#include <memory>

#include "ui/core/before_next_sync.h"

class QTextLayout;

// The soft shadow of a text, blurred on the CPU: the software renderer the
// application runs under draws no shader effects. The first line is drawn at
// `textBaseline` below the top of the text box, a margin of three blur radii
// inside this item on every side so the blur has room to fade out; a text
// that wraps breaks where its Text does (at words, else anywhere, within the
// box) and each further line lies `lineSpacing` below the one before.
// ShadowedText places it behind its text. Shadows alike share one picture,
// which the scene graph draws as it is, with no canvas of the item's own to
// clear and paint it into again whenever the text changes.
class TextShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER m_text WRITE setText NOTIFY shadowChanged)
    Q_PROPERTY(QFont font MEMBER m_font WRITE setFont NOTIFY shadowChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY shadowChanged)
    // The Gaussian's standard deviation in logical pixels.
    Q_PROPERTY(qreal blurRadius MEMBER m_blurRadius WRITE setBlurRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal textBaseline MEMBER m_baseline WRITE setBaseline NOTIFY shadowChanged)
    // Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight within the text box.
    Q_PROPERTY(int alignment MEMBER m_alignment WRITE setAlignment NOTIFY shadowChanged)
    Q_PROPERTY(bool wraps MEMBER m_wraps WRITE setWraps NOTIFY shadowChanged)
    // From one baseline to the next; 0 takes the font's own.
    Q_PROPERTY(qreal lineSpacing MEMBER m_lineSpacing WRITE setLineSpacing NOTIFY shadowChanged)
    // The text's own colour, drawn over its shadow into the one picture, so
    // a text that changes often (a countdown's digit) is a picture to copy on
    // screen, not glyphs to draw over a shadow; transparent leaves the text to
    // its Text. The text lies `textOffset` from its shadow.
    Q_PROPERTY(QColor textColor MEMBER m_textColor WRITE setTextColor NOTIFY shadowChanged)
    Q_PROPERTY(QPointF textOffset MEMBER m_textOffset WRITE setTextOffset NOTIFY shadowChanged)
    // Draws the picture shrunk by this from the item's top left corner, for
    // a row shrunk to its room that lays out its texts' boxes shrunk: the
    // picture is drawn at the size it shows and copied, not resampled, on
    // screen, as it would be under a scaling transform.
    // Announced alone: the item is placed by it, and a new text (a
    // countdown's digit) need not place it again.
    Q_PROPERTY(qreal shownScale MEMBER m_shownScale WRITE setShownScale NOTIFY shownScaleChanged)
    // Moves with the blur alone: the box around the text is laid out from
    // it, and a new text (a countdown's digit) need not lay it out again.
    Q_PROPERTY(qreal margin READ margin NOTIFY marginChanged)

public:
    explicit TextShadow(QQuickItem *parent = nullptr);

    // What a picture is made of, and a blur begun for one (both defined
    // beside the drawing).
    struct Look;
    struct Ahead;

    void setText(const QString &text);
    void setFont(const QFont &font);
    void setColor(const QColor &color);
    void setBlurRadius(qreal radius);
    void setBaseline(qreal baseline);
    void setAlignment(int alignment);
    void setWraps(bool wraps);
    void setLineSpacing(qreal spacing);
    void setTextColor(const QColor &color);
    void setTextOffset(const QPointF &offset);
    void setShownScale(qreal scale);
    qreal margin() const;

    // The shadow at this device pixel ratio (the picture the item shows),
    // with the text over it when it has a colour.
    QImage render(qreal devicePixelRatio) const;
    // Lays out this shadow's text (the layout holds it and its font) as
    // the picture draws it, in the picture's logical pixels.
    void layOut(QTextLayout &layout) const;
    // By how much the shadow of a blur of that sigma (device pixels) is
    // drawn small before it is grown back.
    static int shadowShrinkFactor(double sigma);

signals:
    void shadowChanged();
    void marginChanged();
    void shownScaleChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();
    // The look at the window's ratio, its picture drawn at that times the
    // shown scale; works out the text's row shift from where the item lies now.
    Look lookAt(qreal windowRatio);
    // The item's size in pixels at that ratio, rounded up.
    QSize pixelSize(qreal ratio) const
    {
        return {int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))};
    }
    QImage renderShadow(qreal devicePixelRatio) const;
    // The shadow's text drawn at full size, for blurShadow(), or a null
    // picture when there is no shadow to draw.
    QImage drawShadowText(qreal devicePixelRatio) const;
    // The text laid out as shown, in one colour, onto an image whose painter
    // is scaled by the ratio.
    void drawText(QImage &image, qreal devicePixelRatio, const QColor &colour, QPointF at) const;
    // Any thread: the drawn text shrunk, blurred, coloured and grown back.
    static QImage blurShadow(QImage drawn, QSize size, qreal devicePixelRatio, qreal blurRadius, QRgb colour);
    // The text over its shadow, when it has a colour.
    QImage withText(QImage shadow, qreal devicePixelRatio) const;
    // Once the frame's layout has settled, the shadow's text is drawn and its
    // blur begun on a worker, while the rest of the frame is synced.
    void prepare();

    QString m_text;
    QFont m_font;
    QColor m_color = QColor(0, 0, 0, 90);
    qreal m_blurRadius = 4;
    qreal m_baseline = 0;
    int m_alignment = Qt::AlignLeft;
    bool m_wraps = false;
    qreal m_lineSpacing = 0;
    QColor m_textColor = QColor(Qt::transparent);
    QPointF m_textOffset;
    qreal m_shownScale = 1;
    // Device pixel rows the text is moved by in the picture (see updatePaintNode).
    int m_textRowShift = 0;
    // The last picture: a redraw for another reason reuses it.
    QImage m_cached;
    QSize m_cachedSize;
    // Where, in device pixels from the item's corner, the pictures shown
    // since its size last changed have ink, and those of them that had less,
    // widened to it, by their own key.
    QRect m_box;
    QHash<qint64, QImage> m_boxed;
    // The picture the scene graph's node holds as its texture.
    qint64 m_shownKey = 0;
    // The blur begun ahead, with the look it is for.
    std::shared_ptr<Ahead> m_ahead;
    BeforeNextSync m_drawAhead{this, [this]() { prepare(); }};
};
