/*
 * Keeps the fixed table of sky scenes and answers what views ask of it: a scene by name, its
 * gradient and whether its horizon is light. The table is built on first use and then shared, so
 * the references handed out stay good for as long as the program's statics do. The QML singleton
 * at the end reads the same functions, so C++ and QML see one set of scenes.
 */
#include "sky_scene.h"

#include "ui/core/color_math.h"
#include "utils/qml_singleton.h"

namespace {

QColor argb(QRgb value) { return QColor::fromRgba(value); }

SkyScene scene(const char *name, std::initializer_list<QRgb> colors, QPointF orb, QRgb orbColor, double progress,
               double stars, bool night)
{
    SkyScene s;
    s.name = QString::fromLatin1(name);
    for (QRgb c : colors)
        s.colors << argb(c);
    s.orbAlignment = orb;
    s.orbColor = argb(orbColor);
    s.arcProgress = progress;
    s.stars = stars;
    s.night = night;
    return s;
}

// Luminance of the horizon above which the sky counts as light.
constexpr double kLightHorizon = 0.45;

} // namespace

const QList<SkyScene> &skyScenes()
{
    // clang-format off
    static const QList<SkyScene> scenes = {
        scene("Fajr",    {0xFF0A0F2E, 0xFF232A63, 0xFF6E4A86, 0xFFC97B8B}, {-0.62, 0.72}, 0xFFF5C9C0, 0.07, 0.75, false),
        scene("Dhuhr",   {0xFF2E71C2, 0xFF4A90D9, 0xFF86BCE8, 0xFFC8E4F5}, {0.0, -0.45},  0xFFFFF3D6, 0.46, 0.0,  false),
        scene("Asr",     {0xFF2E5580, 0xFF5B7BA6, 0xFFC79A6B, 0xFFE9B36A}, {0.48, 0.05},  0xFFFFDDA1, 0.64, 0.0,  false),
        scene("Maghrib", {0xFF191547, 0xFF52356E, 0xFFA84A4E, 0xFFE8934C}, {0.72, 0.78},  0xFFFF9E5E, 0.86, 0.25, false),
        scene("Isha",    {0xFF04060D, 0xFF0A0F26, 0xFF141C3E, 0xFF1F2A52}, {0.55, -0.5},  0xFFE8ECF8, 0.97, 1.0,  true),
    };
    // clang-format on
    return scenes;
}

const SkyScene &skySceneFor(const QString &name)
{
    for (const SkyScene &s : skyScenes()) {
        if (s.name == name)
            return s;
    }
    // The fallback is whichever scene stands last, so Isha must stay at the end of the table.
    return skyScenes().constLast();
}

const QList<double> &skyGradientStops()
{
    static const QList<double> stops = {0.0, 0.45, 0.78, 1.0};
    return stops;
}

QLinearGradient skyGradient(const SkyScene &scene, double top, double height)
{
    QLinearGradient gradient(0, top, 0, top + height);
    const QList<double> &stops = skyGradientStops();
    // The shorter list ends the loop: a scene with three colours gets stops at 0, 0.45 and 0.78
    // and none at 1.
    for (qsizetype i = 0; i < stops.size() && i < scene.colors.size(); ++i)
        gradient.setColorAt(stops[i], scene.colors[i]);
    return gradient;
}

bool skyHorizonIsLight(const SkyScene &scene)
{
    // The empty test comes first because constLast needs an element. A luminance of exactly 0.45
    // still counts as dark.
    return !scene.colors.isEmpty() && ColorMath::relativeLuminance(scene.colors.constLast()) > kLightHorizon;
}

QStringList SkyScenes::names()
{
    QStringList result;
    for (const SkyScene &s : skyScenes())
        result << s.name;
    return result;
}

SkyScenes *SkyScenes::create(QQmlEngine *, QJSEngine *)
{
    // A static object, so a QML engine must never delete it.
    static SkyScenes scenes;
    return exposeToQml(scenes);
}

#include "moc_sky_scene.cpp"
