#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The sky of one prayer window: a four-colour vertical gradient, where the
// sun or moon stands, how far along the day's arc it is, how strongly stars
// show (0 is a daytime sky, which gets clouds instead) and whether the orb is
// the moon.
struct SkyScene {
    Q_GADGET
    QML_VALUE_TYPE(skyScene)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QList<QColor> colors MEMBER colors CONSTANT)
    Q_PROPERTY(QPointF orbAlignment MEMBER orbAlignment CONSTANT)
    Q_PROPERTY(QColor orbColor MEMBER orbColor CONSTANT)
    Q_PROPERTY(double arcProgress MEMBER arcProgress CONSTANT)
    Q_PROPERTY(double stars MEMBER stars CONSTANT)
    Q_PROPERTY(bool night MEMBER night CONSTANT)

public:
    QString name;
    // Top to bottom.
    QList<QColor> colors;
    // x and y from −1 (left, top) to 1 (right, bottom).
    QPointF orbAlignment;
    QColor orbColor;
    double arcProgress = 0;
    double stars = 0;
    bool night = false;

    friend bool operator==(const SkyScene &, const SkyScene &) = default;
};
Q_DECLARE_METATYPE(SkyScene)

// The five scenes, keyed by prayer name, Fajr first (the desktop skies and
// the phone home sky share them).
const QList<SkyScene> &skyScenes();
// The scene of that prayer; any other name, "Sunrise", "Jummah" and a
// lower-case "fajr" included, gives the Isha scene.
const SkyScene &skySceneFor(const QString &name);
// The stops of the vertical gradient, one per scene colour.
const QList<double> &skyGradientStops();
// The scene's gradient from the top centre to the bottom centre of a box of
// that height starting at top.
QLinearGradient skyGradient(const SkyScene &scene, double top, double height);
// Whether the bottom of the sky is light enough to want dark text on it.
bool skyHorizonIsLight(const SkyScene &scene);

// The scenes for QML: SkyScenes.sceneFor("Asr"), SkyScenes.stops.
class SkyScenes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(QList<double> stops READ stops CONSTANT)

public:
    static QStringList names();
    static QList<double> stops() { return skyGradientStops(); }
    Q_INVOKABLE static SkyScene sceneFor(const QString &name) { return skySceneFor(name); }
    Q_INVOKABLE static bool horizonIsLight(const SkyScene &scene) { return skyHorizonIsLight(scene); }

    static SkyScenes *create(QQmlEngine *, QJSEngine *);

private:
    SkyScenes() = default;
};
