#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <functional>

// One text below a root that a reader cannot read whole: cut by its own box
// or by a clipping item, elided without its full text on hover, or drawn
// over another text.
struct TextFitProblem {
    QPointer<QQuickItem> text;
    // The text it overlaps; null for the other kinds.
    QPointer<QQuickItem> other;
    // Names the text (its objectName or the nearest named item above it), its
    // words and what is wrong, with the sizes.
    QString description;
};

struct TextFitOptions {
    // Texts to leave out (drawn over something on purpose, say).
    std::function<bool(const QQuickItem *)> skip;
    // Sizes may be off by this much (sub-pixel layout).
    double tolerance = 1.0;
};

// Every shown text item (QML Text) below the root, visible, not transparent
// and not empty, checked for:
//  - a single line wider than its box without an elide, a wrapped line
//    (a long word) wider than its box, or lines taller than its box;
//  - lines dropped by maximumLineCount without an elide;
//  - an elided text with no ToolTip (attached to it or an item up to three
//    levels above) whose text is the full text;
//  - drawn words outside an item above that clips them, or outside the
//    window, unless a Flickable above can scroll them into view;
//  - drawn words (or the text's box) outside any sized item above it, up to
//    the root: spilled out of a card or a row even where nothing clips;
//  - drawn words (what shows of them) overlapping another text's, unless
//    the text's scroller can move it clear of the other (a list under a
//    floating button).
QList<TextFitProblem> textFitProblems(QQuickItem *root, const TextFitOptions &options = {});

// One problem a line, for a test's failure message.
QString describeTextFitProblems(const QList<TextFitProblem> &problems);
