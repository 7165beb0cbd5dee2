#include "text_fit_check.h"

#include <QQuickWindow>

#include <algorithm>

namespace {

// Qt::TextElideMode and QTextOption::WrapMode as QML's Text reports them.
constexpr int kElideNone = Qt::ElideNone;
constexpr int kNoWrap = 0;

QString typeName(const QQuickItem *item)
{
    return QString::fromLatin1(item->metaObject()->className()).section(QLatin1String("_QML"), 0, 0);
}

// The text's objectName, or its type under the nearest named item above.
QString nameOf(const QQuickItem *item)
{
    if (!item->objectName().isEmpty())
        return item->objectName();
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem())
        if (!above->objectName().isEmpty())
            return above->objectName() + QStringLiteral(" > ") + typeName(item);
    return typeName(item);
}

QString wordsOf(const QQuickItem *text)
{
    QString words = text->property("text").toString().simplified();
    if (words.size() > 48)
        words = words.left(47) + QChar(0x2026);
    return QLatin1Char('"') + words + QLatin1Char('"');
}

QString who(const QQuickItem *text) { return nameOf(text) + QLatin1Char(' ') + wordsOf(text); }

QString size(double value) { return QString::number(value, 'f', 1); }

QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

bool scrolls(const QQuickItem *item, double tolerance)
{
    if (!item->inherits("QQuickFlickable") || !item->property("interactive").toBool())
        return false;
    return item->property("contentHeight").toDouble() > item->height() + tolerance
           || item->property("contentWidth").toDouble() > item->width() + tolerance;
}

bool isToolTipOf(const QObject *object, const QString &text)
{
    const bool toolTip = object->inherits("QQuickToolTipAttached") ||
                         QByteArray(object->metaObject()->className()).startsWith("DesktopToolTip_QML");
    return toolTip && object->property("text").toString() == text;
}

// A ToolTip attached to the item (attached objects are the item's children),
// or a desktop tooltip among its children.
bool hasToolTip(const QQuickItem *item, const QString &text)
{
    const QObjectList children = item->children();
    return std::any_of(children.cbegin(), children.cend(), [&](const QObject *child) { return isToolTipOf(child, text); });
}

// A tooltip of the text's own (which an elided text may make only once it is
// cut, somewhere inside it), or one of an item around it.
bool showsWholeOnHover(const QQuickItem *text)
{
    const QString words = text->property("text").toString();
    const QList<QObject *> inside = text->findChildren<QObject *>();
    if (std::any_of(inside.cbegin(), inside.cend(), [&](const QObject *object) { return isToolTipOf(object, words); }))
        return true;
    const QQuickItem *item = text->parentItem();
    for (int level = 1; item && level <= 3; ++level, item = item->parentItem())
        if (hasToolTip(item, words))
            return true;
    return false;
}

bool shown(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    double opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity > 0.02;
}

struct Checked {
    QQuickItem *text = nullptr;
    // What shows of its words, in the scene.
    QRectF shownRect;
};

class Checker {
public:
    Checker(const TextFitOptions &options, QList<TextFitProblem> &problems) : m_options(options), m_problems(problems) {}

    void walk(QQuickItem *item)
    {
        if (!m_root)
            m_root = item;
        if (!shown(item))
            return;
        if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()
            && !(m_options.skip && m_options.skip(item)))
            check(item);
        for (QQuickItem *child : item->childItems())
            walk(child);
    }

    void checkOverlaps()
    {
        for (qsizetype a = 0; a < m_checked.size(); ++a) {
            for (qsizetype b = a + 1; b < m_checked.size(); ++b) {
                const Checked &one = m_checked[a];
                const Checked &two = m_checked[b];
                if (one.text->isAncestorOf(two.text) || two.text->isAncestorOf(one.text))
                    continue;
                const QRectF both = one.shownRect & two.shownRect;
                if (both.width() > m_options.tolerance && both.height() > m_options.tolerance
                    && !scrollsClear(one, two) && !scrollsClear(two, one))
                    report(one.text, two.text,
                           QStringLiteral("%1 overlaps %2 by %3 x %4")
                               .arg(who(one.text), who(two.text), size(both.width()), size(both.height())));
            }
        }
    }

private:
    // A text in a list that scrolls under a floating one (a Save button over
    // the page) is read by scrolling it out from under: whether some scroll
    // of its nearest vertical scroller that does not also carry the other
    // shows it whole in the scroller and clear of the other.
    bool scrollsClear(const Checked &moving, const Checked &fixed) const
    {
        // Its margins scroll too: a list leaves room under its last row for
        // a floating button with a bottom margin.
        const auto reach = [](const QQuickItem *list) {
            return list->property("topMargin").toDouble() + list->property("contentHeight").toDouble()
                   + list->property("bottomMargin").toDouble();
        };
        const QQuickItem *list = moving.text->parentItem();
        while (list && !(list->inherits("QQuickFlickable") && reach(list) > list->height() + m_options.tolerance
                         && list->property("interactive").toBool()))
            list = list->parentItem();
        if (!list || list->isAncestorOf(fixed.text))
            return false;
        const double originY = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        const double contentY = list->property("contentY").toDouble();
        const double lastY = originY + reach(list) - list->height();
        const QRectF view = sceneRect(list);
        // All of its words, not what the scroller shows of them now.
        const QRectF words = moving.text->mapRectToScene(moving.text->boundingRect());
        const auto clearAt = [&](double y) {
            const QRectF moved = words.translated(0, contentY - y);
            return moved.top() >= view.top() - m_options.tolerance && moved.bottom() <= view.bottom() + m_options.tolerance
                   && !(moved & fixed.shownRect).isValid();
        };
        for (double y = originY; y < lastY; y += 4)
            if (clearAt(y))
                return true;
        return clearAt(lastY);
    }

    void report(QQuickItem *text, QQuickItem *other, const QString &description)
    {
        m_problems.append({QPointer<QQuickItem>(text), QPointer<QQuickItem>(other), description});
    }

    void check(QQuickItem *text)
    {
        const qsizetype before = m_problems.size();
        const double tolerance = m_options.tolerance;
        const double padX = text->property("leftPadding").toDouble() + text->property("rightPadding").toDouble();
        const double padY = text->property("topPadding").toDouble() + text->property("bottomPadding").toDouble();
        const bool elides = text->property("elide").toInt() != kElideNone;
        const bool wraps = text->property("wrapMode").toInt() != kNoWrap;

        if (text->property("truncated").toBool()) {
            if (!elides)
                report(text, nullptr, who(text) + QStringLiteral(" drops lines past its maximumLineCount"));
            else if (!showsWholeOnHover(text))
                report(text, nullptr,
                       who(text) + QStringLiteral(" is elided (needs %1 wide, has %2) with no tooltip of its full text")
                                       .arg(size(text->implicitWidth()), size(text->width())));
        } else if (!wraps && !elides && text->implicitWidth() > text->width() + tolerance) {
            report(text, nullptr,
                   who(text) + QStringLiteral(" is wider than its box: needs %1, has %2")
                                   .arg(size(text->implicitWidth()), size(text->width())));
        } else if (wraps && text->property("contentWidth").toDouble() > text->width() - padX + tolerance) {
            report(text, nullptr,
                   who(text) + QStringLiteral(" has a word wider than its box: needs %1, has %2")
                                   .arg(size(text->property("contentWidth").toDouble() + padX), size(text->width())));
        }
        const double needed = text->property("contentHeight").toDouble() + padY;
        if (needed > text->height() + tolerance)
            report(text, nullptr,
                   who(text) + QStringLiteral(" is taller than its box: needs %1, has %2")
                                   .arg(size(needed), size(text->height())));

        const QRectF drawn = text->mapRectToScene(text->boundingRect());
        QRectF visible = drawn;
        bool reported = false;
        bool scrollable = false;
        const auto cutBy = [&](const QRectF &bounds, const QString &what) {
            if (reported || scrollable)
                return;
            if (!bounds.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(drawn)) {
                reported = true;
                report(text, nullptr,
                       who(text) + QStringLiteral(" is cut by %1: drawn at (%2, %3, %4 x %5) in (%6, %7, %8 x %9)")
                                       .arg(what, size(drawn.x()), size(drawn.y()), size(drawn.width()),
                                            size(drawn.height()), size(bounds.x()), size(bounds.y()),
                                            size(bounds.width()), size(bounds.height())));
            }
        };
        for (const QQuickItem *above = text->parentItem(); above; above = above->parentItem()) {
            // Words a scroller (clipping or not) can bring into view are not
            // cut; items above it still clip what shows.
            scrollable = scrollable || scrolls(above, tolerance);
            if (!above->clip())
                continue;
            const QRectF bounds = sceneRect(above);
            cutBy(bounds, nameOf(above));
            visible &= bounds;
        }
        if (QQuickWindow *window = text->window()) {
            const QRectF bounds(0, 0, window->width(), window->height());
            cutBy(bounds, QStringLiteral("the window"));
            visible &= bounds;
        }
        if (m_problems.size() == before)
            checkSpill(text, drawn);
        if (!visible.isEmpty())
            m_checked.append({text, visible});
    }

    // Words drawn outside an item that holds the text (a card, a row the
    // layout gave too little room) read as spilled even where nothing clips
    // them. Vertically the text's own box counts, so that a line's glyphs
    // reaching a little above it are not taken for a spill.
    void checkSpill(QQuickItem *text, const QRectF &drawn)
    {
        const double tolerance = m_options.tolerance;
        const QRectF box = sceneRect(text);
        const QRectF words(QPointF(std::min(box.left(), drawn.left()), box.top()),
                           QPointF(std::max(box.right(), drawn.right()), box.bottom()));
        for (const QQuickItem *above = text->parentItem(); above; above = above->parentItem()) {
            // What a scroller holds lies outside it (and outside its content
            // item, which a list sizes to what it has laid out) by design; a
            // clipping item's bounds were checked as cuts.
            if (above->inherits("QQuickFlickable")
                || (above->parentItem() && above->parentItem()->inherits("QQuickFlickable")))
                return;
            if (above->width() > 0 && above->height() > 0 && !above->clip()) {
                const QRectF bounds = sceneRect(above);
                if (!bounds.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(words)) {
                    report(text, nullptr,
                           who(text) + QStringLiteral(" spills out of %1: drawn at (%2, %3, %4 x %5) in (%6, %7, %8 x %9)")
                                           .arg(nameOf(above), size(words.x()), size(words.y()), size(words.width()),
                                                size(words.height()), size(bounds.x()), size(bounds.y()),
                                                size(bounds.width()), size(bounds.height())));
                    return;
                }
            }
            if (above == m_root)
                return;
        }
    }

    QQuickItem *m_root = nullptr;
    const TextFitOptions &m_options;
    QList<TextFitProblem> &m_problems;
    QList<Checked> m_checked;
};

} // namespace

QList<TextFitProblem> textFitProblems(QQuickItem *root, const TextFitOptions &options)
{
    QList<TextFitProblem> problems;
    if (!root)
        return problems;
    Checker checker(options, problems);
    checker.walk(root);
    checker.checkOverlaps();
    return problems;
}

QString describeTextFitProblems(const QList<TextFitProblem> &problems)
{
    QStringList lines;
    for (const TextFitProblem &problem : problems)
        lines << problem.description;
    return lines.join(QLatin1Char('\n'));
}
