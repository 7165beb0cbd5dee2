#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The phone's system facilities for the screens: the safe-area insets,
// haptic feedback and the status bar's icon colour, each answered by the
// service the locator holds (nothing happens where none is registered).
class PhoneSystem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double safeTop READ safeTop CONSTANT)
    Q_PROPERTY(double safeBottom READ safeBottom CONSTANT)

public:
    double safeTop() const;
    double safeBottom() const;

    // "light", "medium", "heavy" or "selection"; another name is ignored.
    Q_INVOKABLE void haptic(const QString &kind);
    // Light icons over a dark page, dark ones over a light page.
    Q_INVOKABLE void setStatusBarIcons(const QString &page, bool light);

    static PhoneSystem *create(QQmlEngine *, QJSEngine *);

private:
    PhoneSystem() = default;
};
