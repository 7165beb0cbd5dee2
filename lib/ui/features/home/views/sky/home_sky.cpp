/*
 * Looks up the scene of a sky state and derives the variants the home skies draw: blended between
 * two states, softened for rest periods, or reduced to the calm gradient. HomeSkyTransition keeps
 * a copy of the starting scene and looks the target up at each at(t). The free functions leave
 * their arguments unchanged and share only constant tables.
 */
#include "home_sky.h"

#include <QHash>

#include "ui/core/color_math.h"

namespace HomeSky {

const SkyScene &scene(HomeSkyState state)
{
    // skyScenes() runs Fajr to Isha, the order of the states.
    const QList<SkyScene> &scenes = skyScenes();
    const int index = int(state);
    // A value outside the list falls back to the last scene, so the list must not be empty.
    return scenes[index >= 0 && index < scenes.size() ? index : scenes.size() - 1];
}

SkyScene lerp(const SkyScene &a, const SkyScene &b, double t)
{
    SkyScene result = b;
    result.colors.clear();
    // The target decides how many colours there are: from 3 colours to 5, the last two are the
    // target's own at every t.
    for (qsizetype i = 0; i < b.colors.size(); ++i)
        result.colors << (i < a.colors.size() ? ColorMath::lerp(a.colors[i], b.colors[i], t) : b.colors[i]);
    result.orbColor = ColorMath::lerp(a.orbColor, b.orbColor, t);
    // Weighted on both ends, so t = 0 and t = 1 give the scenes exactly.
    result.arcProgress = (1 - t) * a.arcProgress + t * b.arcProgress;
    result.stars = (1 - t) * a.stars + t * b.stars;
    result.night = t >= 0.5 ? b.night : a.night;
    return result;
}

SkyScene copyWith(const SkyScene &scene, double orbProgress)
{
    SkyScene result = scene;
    result.arcProgress = orbProgress;
    return result;
}

SkyScene soften(const SkyScene &scene)
{
    static const QColor mauve(0xFF8E7FA3u);
    static const QColor lilac(0xFFEDE6F2u);
    SkyScene result = scene;
    for (QColor &color : result.colors)
        color = ColorMath::lerp(color, mauve, 0.35);
    result.orbColor = ColorMath::lerp(scene.orbColor, lilac, 0.5);
    result.stars = scene.stars * 0.7;
    return result;
}

QList<QColor> calmColors(const SkyScene &scene, const QColor &background)
{
    // A scene with fewer than four colours gets opaque black for a missing one instead of a read
    // past the list.
    const auto colour = [&scene](int i) { return i < scene.colors.size() ? scene.colors[i] : QColor(0xFF000000u); };
    return {ColorMath::lerp(colour(1), background, 0.72), ColorMath::lerp(colour(3), background, 0.85), background};
}

const QList<double> &calmStops()
{
    static const QList<double> stops = {0.0, 0.6, 1.0};
    return stops;
}

QList<OrbDisc> orbDiscs(const SkyScene &scene, QSizeF size)
{
    QList<OrbDisc> discs;
    const QPointF centre = SkyLayerGeometry::orbCentre(scene, size);
    for (const SkyLayerGeometry::OrbLayer &layer : SkyLayerGeometry::orbLayers())
        discs.append({SkyDisc{centre, layer.radius, ColorMath::withOpacity(scene.orbColor, layer.opacity)}, layer.sigma});
    if (scene.night)
        discs.append({SkyLayerGeometry::crescentCut(scene, centre), 0});
    return discs;
}

bool shouldRepaint(const SkyScene &old, const SkyScene &current)
{
    // SkyPainter's own comparison decides, asked of the new scene against the old; HomeSkyItem
    // compares the gradient's colours itself beside this call.
    SkyPainter before;
    before.scene = old;
    SkyPainter after;
    after.scene = current;
    return after.shouldRepaint(before);
}

QString arabicName(HomeSkyState state)
{
    switch (state) {
    case HomeSkyState::fajr:
        return QStringLiteral("الفجر");
    case HomeSkyState::dhuhr:
        return QStringLiteral("الظهر");
    case HomeSkyState::asr:
        return QStringLiteral("العصر");
    case HomeSkyState::maghrib:
        return QStringLiteral("المغرب");
    case HomeSkyState::isha:
        return QStringLiteral("العشاء");
    }
    return {};
}

QString arabicName(const QString &displayName)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("Fajr"), QStringLiteral("الفجر")},     {QStringLiteral("Sunrise"), QStringLiteral("الشروق")},
        {QStringLiteral("Dhuhr"), QStringLiteral("الظهر")},    {QStringLiteral("Jummah"), QStringLiteral("الجمعة")},
        {QStringLiteral("Asr"), QStringLiteral("العصر")},      {QStringLiteral("Maghrib"), QStringLiteral("المغرب")},
        {QStringLiteral("Isha"), QStringLiteral("العشاء")},
    };
    // The match is exact, so "fajr" in small letters finds nothing.
    return names.value(displayName);
}

} // namespace HomeSky

bool HomeSkyTransition::setState(HomeSkyState state)
{
    if (state == m_state)
        return false;
    // Taken before m_state is overwritten, or both ends of the blend would be the new scene. A
    // change in mid-blend starts from a full scene: Fajr to Dhuhr at t = 0.4, then Asr, blends
    // from pure Dhuhr.
    m_from = HomeSky::scene(m_state);
    m_state = state;
    return true;
}
