/*
 * Builds the desktop colour roles for a theme and brightness, then maps them back onto the theme's
 * own colour type. DesktopPalette::resolve() takes a first table from one of two builders and then
 * shifts the quieter texts and the positive colour until they read on that table's surfaces.
 * DesktopDesign::palette() starts from the resolved roles, so screens using either type share the
 * same adjusted colours. The surfaces must be filled in before any text is adjusted, because the
 * contrast checks read them.
 */
#include "ui/core/desktop_palette.h"

#include "ui/core/color_math.h"

using ColorMath::lerp;
using ColorMath::withOpacity;

namespace {

const QColor kBlack(0xFF000000u);
const QColor kWhite(0xFFFFFFFFu);

// Takes the alpha from the value's top byte, which QColor's own QRgb constructor ignores.
QColor argb(QRgb value) { return QColor::fromRgba(value); }

// Only the positive roles follow the given primary; the other colours are fixed for each
// brightness.
DesktopPalette handTunedEmeraldTeal(bool dark, const QColor &primary)
{
    QColor accent = primary;
    // A primary too dark for the dark surfaces is lifted 28% toward white; below, one too pale for
    // the light surfaces goes 35% toward black. Between the limits it stays as given.
    if (dark && ColorMath::relativeLuminance(primary) < 0.2)
        accent = lerp(primary, kWhite, 0.28);
    if (!dark && ColorMath::relativeLuminance(primary) > 0.35)
        accent = lerp(primary, kBlack, 0.35);

    DesktopPalette p;
    p.dark = dark;
    if (dark) {
        p.base = argb(0xFF0B110F);
        p.sidebar = argb(0xFF0E1512);
        p.card = argb(0xFF131C18);
        p.raised = argb(0xFF1A2520);
        // Fills and lines are translucent, so they take on the shade of whichever surface lies
        // beneath; 0.06 is an alpha of 15.
        p.fill = withOpacity(kWhite, 0.06);
        p.line = withOpacity(kWhite, 0.07);
        p.lineStrong = withOpacity(kWhite, 0.14);
        p.text = argb(0xFFEEF2EC);
        p.text2 = argb(0xFFA3B0A8);
        p.text3 = argb(0xFF7A8880);
        p.highlight = argb(0xFFE3C07E);
        p.highlightSoft = withOpacity(argb(0xFFE3C07E), 0.10);
        p.onHighlight = argb(0xFF0B110F);
        p.positive = accent;
        p.positiveText = lerp(accent, kWhite, 0.45);
        p.positiveSoft = withOpacity(accent, 0.16);
        p.danger = argb(0xFFF0A79B);
    } else {
        const QColor ink = argb(0xFF16201B);
        p.base = argb(0xFFF4F1E9);
        p.sidebar = argb(0xFFECE8DD);
        p.card = kWhite;
        p.raised = argb(0xFFFAF8F3);
        p.fill = withOpacity(ink, 0.06);
        p.line = withOpacity(ink, 0.08);
        p.lineStrong = withOpacity(ink, 0.16);
        p.text = ink;
        p.text2 = argb(0xFF56635B);
        p.text3 = argb(0xFF6F7A72);
        p.highlight = argb(0xFF8A6528);
        // Deliberately a lighter gold than the highlight itself.
        p.highlightSoft = withOpacity(argb(0xFF9C7433), 0.10);
        p.onHighlight = kWhite;
        p.positive = accent;
        p.positiveText = accent;
        p.positiveSoft = withOpacity(accent, 0.12);
        p.danger = argb(0xFF9C3F35);
    }
    return p;
}

// Later roles are computed from earlier ones: highlight comes before onHighlight and
// highlightSoft, text before the lines, and positive before its text and soft forms.
DesktopPalette derived(bool dark, const AppThemeColors &colors)
{
    const QColor card = colors.backgroundCard;
    const QColor primary = colors.primary;

    DesktopPalette p;
    p.dark = dark;
    p.highlight = DesktopPalette::_readableOn(colors.accent, card);
    p.positive = DesktopPalette::_readableOn(primary, card);
    // Above 0.18 black gives at least 0.23 / 0.05 = 4.6:1, and at or below it white gives at least
    // 1.05 / 0.23 = 4.56:1, so the label passes either way.
    p.onHighlight = ColorMath::relativeLuminance(p.highlight) > 0.18 ? kBlack : kWhite;
    p.base = colors.background;
    p.sidebar = colors.backgroundSecondary;
    p.card = card;
    p.raised = lerp(card, primary, dark ? 0.12 : 0.05);
    p.fill = withOpacity(primary, dark ? 0.18 : 0.10);
    p.text = colors.textPrimary;
    p.line = withOpacity(p.text, dark ? 0.11 : 0.08);
    p.lineStrong = withOpacity(p.text, dark ? 0.22 : 0.16);
    p.text2 = colors.textSecondary;
    p.text3 = colors.textTertiary;
    p.highlightSoft = withOpacity(p.highlight, dark ? 0.16 : 0.10);
    p.positiveText = p.positive;
    p.positiveSoft = withOpacity(p.positive, dark ? 0.16 : 0.12);
    p.danger = DesktopPalette::_readableOn(colors.error, card);
    return p;
}

} // namespace

QColor DesktopPalette::_readableOn(const QColor &foreground, const QColor &background)
{
    return ColorMath::readableTint(foreground, background);
}

namespace {

// The quieter text roles (captions, hints, weekday heads) read at 4.5:1 on
// every surface a screen lays them on: moved toward the ink as far as the
// palest surface needs.
// The strongest tint of the theme's colour that screens lay its own words on.
constexpr double kTintUnderWords = 0.16;

QColor readableOnSurfaces(QColor text, const DesktopPalette &p)
{
    // Each pass starts from the last one's result, so the shifts add up; a surface the text
    // already reads on changes nothing.
    for (const QColor &surface : {p.base, p.sidebar, p.card, p.raised})
        text = ColorMath::readableTint(text, surface);
    return text;
}

} // namespace

DesktopPalette DesktopPalette::resolve(bool dark, const AppThemeColors &colors, const QString &themeId)
{
    // The id must match exactly; any other, an empty one included, takes the derived table.
    DesktopPalette p = themeId == QLatin1String("emerald_teal") ? handTunedEmeraldTeal(dark, colors.primary)
                                                                 : derived(dark, colors);
    p.text2 = readableOnSurfaces(p.text2, p);
    p.text3 = readableOnSurfaces(p.text3, p);
    // The theme's colour is words too (a chip's, a link's), often on its own
    // faint tint over a card.
    // Lifting the colour lifts its tint a little too: a second look settles it.
    p.positive = readableOnSurfaces(p.positive, p);
    // The tint is rebuilt from the current colour on each pass, since the background moves with
    // the foreground. Once the colour passes, readableTint() returns it at step 0 and the
    // remaining passes change nothing.
    for (int look = 0; look < 3; ++look)
        p.positive = ColorMath::readableTint(p.positive, ColorMath::over(withOpacity(p.positive, kTintUnderWords), p.card));
    return p;
}

AppThemeColors DesktopDesign::palette(bool dark, const AppThemeColors &colors, const QString &themeId)
{
    const DesktopPalette p = DesktopPalette::resolve(dark, colors, themeId);
    AppThemeColors result;
    result.primary = p.positive;
    // Chosen for the adjusted colour, not the theme's original primary, which may need the
    // opposite text colour.
    result.onPrimary = ColorMath::textOn(p.positive);
    result.primaryLight = lerp(p.positive, kWhite, 0.3);
    result.primaryDark = lerp(p.positive, kBlack, 0.3);
    result.accent = p.highlight;
    // This role is translucent, so what it looks like depends on the surface under it.
    result.accentSecondary = p.highlightSoft;
    result.background = p.base;
    result.backgroundSecondary = p.sidebar;
    result.backgroundCard = p.card;
    result.textPrimary = p.text;
    result.textSecondary = p.text2;
    result.textTertiary = p.text3;
    result.error = p.danger;
    // Two equal stops make a gradient that draws as a flat colour.
    result.gradient = {p.positive, p.positive};
    return result;
}

#include "moc_desktop_palette.cpp"
