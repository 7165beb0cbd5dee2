#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The pictograms of the five prayers as SVG markup, picked by prayer name:
// PrayerSvgIcon { svg: PrayerIcons.getSvgForPrayer(name); color: ... }.
class PrayerIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Compared without case; any other name (Sunrise, Jummah, "") gets Fajr's sparkles.
    Q_INVOKABLE static QString getSvgForPrayer(const QString &prayerName);

    static PrayerIcons *create(QQmlEngine *, QJSEngine *);

private:
    PrayerIcons() = default;
};
