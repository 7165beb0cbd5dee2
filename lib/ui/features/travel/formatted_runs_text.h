#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Text with light inline marks drawn as bold, italic and plain runs
// (formatRuns); the text itself is never read as markup. Wraps at the item's
// width; its implicit height follows.
class FormattedRunsText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontChanged)
    Q_PROPERTY(qreal pixelSize READ pixelSize WRITE setPixelSize NOTIFY fontChanged)
    // A multiple of the pixel size.
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY fontChanged)
    // The runs as shown, "text" plain, "**text**" bold, "*text*" italic, for tests.
    Q_PROPERTY(QStringList runs READ runDescriptions NOTIFY textChanged)

public:
    explicit FormattedRunsText(QQuickItem *parent = nullptr);
    ~FormattedRunsText() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QString fontFamily() const { return m_family; }
    void setFontFamily(const QString &family);
    qreal pixelSize() const { return m_pixelSize; }
    void setPixelSize(qreal size);
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal height);
    QStringList runDescriptions() const;

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void colorChanged();
    void fontChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void relayout();

    QString m_text;
    QColor m_color{Qt::black};
    QString m_family;
    qreal m_pixelSize = 14;
    qreal m_lineHeight = 1.5;
    std::unique_ptr<QTextLayout> m_layout;
};
