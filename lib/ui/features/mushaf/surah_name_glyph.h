#pragma once

#include <QColor>
#include <QHash>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QuranRepository;

// A surah's name as its calligraphic drawing, at the given height (width
// following the drawing) with every painted pixel in the given colour; until
// the drawing has been had once, the text "سورة " and the surah's Arabic name
// (its number while the name is not known) in the Quran face at 0.7 × the
// height, the item as tall as that text's ink where it is taller. Drawings are loaded once per view and kept for the
// process, so a banner whose glyph was seen before draws it in its first
// frame.
class SurahNameGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY surahChanged)
    Q_PROPERTY(QString surahName READ surahName WRITE setSurahName NOTIFY surahChanged)
    Q_PROPERTY(double glyphHeight READ glyphHeight WRITE setGlyphHeight NOTIFY glyphHeightChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString fallbackFamily READ fallbackFamily WRITE setFallbackFamily NOTIFY fallbackFamilyChanged)
    Q_PROPERTY(bool hasDrawing READ hasDrawing NOTIFY drawingChanged)

public:
    explicit SurahNameGlyph(QQuickItem *parent = nullptr);
    ~SurahNameGlyph() override;

    int surah() const { return m_surah; }
    void setSurah(int surah);
    QString surahName() const { return m_surahName; }
    void setSurahName(const QString &name);
    double glyphHeight() const { return m_height; }
    void setGlyphHeight(double height);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QString fallbackFamily() const { return m_fallbackFamily; }
    void setFallbackFamily(const QString &family);
    bool hasDrawing() const { return !m_svg.isEmpty(); }
    QString fallbackText() const
    {
        return QStringLiteral("سورة ") + (m_surahName.isEmpty() ? QString::number(m_surah) : m_surahName);
    }

    // The drawings obtained so far, shared by every banner.
    static QHash<int, QString> &memoryCache();

    void paint(QPainter *painter) override;

signals:
    void surahChanged();
    void glyphHeightChanged();
    void colorChanged();
    void fallbackFamilyChanged();
    void drawingChanged();

protected:
    void componentComplete() override;

private:
    void relayout();
    QFont fallbackFont() const;

    int m_surah = 1;
    QString m_surahName;
    double m_height = 24;
    QColor m_color = Qt::black;
    QString m_fallbackFamily;
    QString m_svg;
    QSizeF m_svgSize;
    // The fallback text's ink from its origin on the baseline, and the space
    // kept around it so antialiased edges are not cut.
    QRectF m_fallbackInk;
    static constexpr qreal kFallbackInkMargin = 1;
    bool m_loadStarted = false;
};
