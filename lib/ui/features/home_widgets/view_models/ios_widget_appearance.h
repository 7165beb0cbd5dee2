#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The iOS widgets' accent colours and which of them show fixed content.
// QML reads the same through the singleton (IosWidgetAppearance.accent(...)).
class IosWidgetAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "theme" first, then the accent keys in the order the chooser shows them.
    Q_PROPERTY(QStringList choices READ choices CONSTANT)

public:
    explicit IosWidgetAppearance(QObject *parent = nullptr) : QObject(parent) {}

    // The accent keys in their fixed order.
    static const QStringList &keys();
    // "theme" gives themeColor; a key the map lacks draws as green (the key
    // itself is kept as stored).
    static QColor accentOf(const QString &key, const QColor &themeColor);
    static bool isContentId(const QString &widgetId);
    // "Match app theme" for "theme", else the key with a capital.
    static QString labelOf(const QString &key);

    static QStringList choices();
    Q_INVOKABLE QColor accent(const QString &key, const QColor &themeColor) const
    {
        return accentOf(key, themeColor);
    }
    Q_INVOKABLE bool isContent(const QString &widgetId) const { return isContentId(widgetId); }
    Q_INVOKABLE QString label(const QString &key) const { return labelOf(key); }
};
