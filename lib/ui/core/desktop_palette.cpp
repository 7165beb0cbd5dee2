#include "ui/core/desktop_palette.h"

#include "ui/core/color_math.h"

using ColorMath::lerp;
using ColorMath::withOpacity;

namespace {

const QColor kBlack(0xFF000000u);
const QColor kWhite(0xFFFFFFFFu);

using ColorMath::kReadableContrast;
constexpr int kReadableSteps = 20;

QColor argb(QRgb value) { return QColor::fromRgba(value); }

DesktopPalette handTunedEmeraldTeal(bool dark, const QColor &primary)
{
    QColor accent = primary;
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

DesktopPalette derived(bool dark, const AppThemeColors &colors)
{
    const QColor card = colors.backgroundCard;
    const QColor primary = colors.primary;

    DesktopPalette p;
    p.dark = dark;
    p.highlight = DesktopPalette::_readableOn(colors.accent, card);
    p.positive = DesktopPalette::_readableOn(primary, card);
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
    const QColor target = ColorMath::relativeLuminance(background) >= 0.18 ? kBlack : kWhite;
    for (int i = 0; i <= kReadableSteps; ++i) {
        const QColor candidate = lerp(foreground, target, double(i) / kReadableSteps);
        if (ColorMath::contrast(candidate, background) >= kReadableContrast)
            return candidate;
    }
    return target;
}

DesktopPalette DesktopPalette::resolve(bool dark, const AppThemeColors &colors, const QString &themeId)
{
    if (themeId == QLatin1String("emerald_teal"))
        return handTunedEmeraldTeal(dark, colors.primary);
    return derived(dark, colors);
}

AppThemeColors DesktopDesign::palette(bool dark, const AppThemeColors &colors, const QString &themeId)
{
    const DesktopPalette p = DesktopPalette::resolve(dark, colors, themeId);
    AppThemeColors result;
    result.primary = p.positive;
    result.onPrimary = ColorMath::textOn(p.positive);
    result.primaryLight = lerp(p.positive, kWhite, 0.3);
    result.primaryDark = lerp(p.positive, kBlack, 0.3);
    result.accent = p.highlight;
    result.accentSecondary = p.highlightSoft;
    result.background = p.base;
    result.backgroundSecondary = p.sidebar;
    result.backgroundCard = p.card;
    result.textPrimary = p.text;
    result.textSecondary = p.text2;
    result.textTertiary = p.text3;
    result.error = p.danger;
    result.gradient = {p.positive, p.positive};
    return result;
}

#include "moc_desktop_palette.cpp"
