/*
 * Lays out marked text with QTextLayout and paints the stored result. A change of text, font,
 * size, line height or item width rebuilds the layout through relayout, which also publishes the
 * implicit size and requests a repaint. Colour is applied only in paint, so changing it needs no
 * new layout. Setters return early for an unchanged value, which avoids needless layout work and
 * signals.
 */
#include "ui/features/travel/formatted_runs_text.h"

#include <QPainter>
#include <QTextLine>

#include <cmath>

#include "ui/features/travel/formatted_runs.h"

FormattedRunsText::FormattedRunsText(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

FormattedRunsText::~FormattedRunsText() = default;

void FormattedRunsText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
    emit textChanged();
}

void FormattedRunsText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void FormattedRunsText::setFontFamily(const QString &family)
{
    if (family == m_family)
        return;
    m_family = family;
    relayout();
    emit fontChanged();
}

void FormattedRunsText::setPixelSize(qreal size)
{
    // A zero or negative size is ignored and the previous one stays in force, without a signal.
    if (qFuzzyCompare(size, m_pixelSize) || size <= 0)
        return;
    m_pixelSize = size;
    relayout();
    emit fontChanged();
}

void FormattedRunsText::setLineHeight(qreal height)
{
    if (qFuzzyCompare(height, m_lineHeight) || height <= 0)
        return;
    m_lineHeight = height;
    relayout();
    emit fontChanged();
}

QStringList FormattedRunsText::runDescriptions() const
{
    QStringList out;
    for (const TextRun &run : formatRuns(m_text)) {
        switch (run.style) {
        case TextRun::Style::Bold:
            out << QStringLiteral("**") + run.text + QStringLiteral("**");
            break;
        case TextRun::Style::Italic:
            out << QStringLiteral("*") + run.text + QStringLiteral("*");
            break;
        case TextRun::Style::Plain:
            out << run.text;
            break;
        }
    }
    return out;
}

void FormattedRunsText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Line breaks depend on the width alone, so a change of height keeps the existing layout.
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        relayout();
}

void FormattedRunsText::relayout()
{
    QString plain;
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun &run : formatRuns(m_text)) {
        if (run.style != TextRun::Style::Plain) {
            QTextCharFormat format;
            if (run.style == TextRun::Style::Bold)
                format.setFontWeight(QFont::Bold);
            else
                format.setFontItalic(true);
            // The range starts at the length collected so far, before this run is appended. For "a
            // **b** c" the bold range starts at 2 with length 1.
            formats.append(QTextLayout::FormatRange{int(plain.size()), int(run.text.size()), format});
        }
        plain += run.text;
    }
    // QTextLayout breaks lines only at the Unicode line separator.
    plain.replace(u'\n', QChar::LineSeparator);

    QFont font(m_family);
    // QFont needs a whole pixel size above zero, so 14.4 becomes 14 and 0.3 becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(m_pixelSize))));
    m_layout = std::make_unique<QTextLayout>(plain, font);
    m_layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);

    const qreal lineStep = m_pixelSize * m_lineHeight;
    // Without a width yet, a very large one keeps text from wrapping, so the implicit width can
    // reflect the longest line.
    const qreal wrapWidth = width() > 0 ? width() : 1e6;
    qreal y = 0;
    qreal widest = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // The width must be set before the line's height and natural width are read, as it decides
        // which text the line holds.
        line.setLineWidth(wrapWidth);
        const qreal step = std::max(lineStep, line.height());
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
        widest = std::max(widest, line.naturalTextWidth());
    }
    m_layout->endLayout();

    // Rounding up leaves room for the widest line. On an item without an explicit width this can
    // resize it and enter relayout again through geometryChange, so m_layout is not used after
    // this point.
    setImplicitWidth(std::ceil(widest));
    setImplicitHeight(std::ceil(y));
    update();
}

void FormattedRunsText::paint(QPainter *painter)
{
    // No layout exists until the first relayout, and the constructor does not run one.
    if (!m_layout)
        return;
    painter->setPen(m_color);
    m_layout->draw(painter, QPointF(0, 0));
}

#include "moc_formatted_runs_text.cpp"
