#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Spacing around a page's content.
struct EdgeInsets {
    Q_GADGET
    QML_VALUE_TYPE(edgeInsets)
    Q_PROPERTY(qreal left MEMBER left CONSTANT)
    Q_PROPERTY(qreal top MEMBER top CONSTANT)
    Q_PROPERTY(qreal right MEMBER right CONSTANT)
    Q_PROPERTY(qreal bottom MEMBER bottom CONSTANT)

public:
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;

    friend bool operator==(const EdgeInsets &, const EdgeInsets &) = default;
};
Q_DECLARE_METATYPE(EdgeInsets)

// The insets that keep a page's content in a 680-pixel column in the middle
// of a wide window (and at the given spacing on a narrow one).
EdgeInsets centeredInsets(qreal windowWidth, qreal horizontal = 20, qreal top = 20, qreal bottom = 20);

// The kit's functions for QML: AppKit.centeredInsets(Window.width), AppKit.goBack(item).
class AppKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE static EdgeInsets centeredInsets(qreal windowWidth, qreal horizontal = 20, qreal top = 20,
                                                 qreal bottom = 20)
    {
        return ::centeredInsets(windowWidth, horizontal, top, bottom);
    }

    // Goes back one page on the nearest page stack above the item, when it
    // holds more than one page; returns whether it went back.
    Q_INVOKABLE static bool goBack(QQuickItem *from);

    static AppKit *create(QQmlEngine *, QJSEngine *);

private:
    AppKit() = default;
};
