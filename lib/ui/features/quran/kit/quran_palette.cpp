#include "ui/features/quran/kit/quran_palette.h"

#include "providers/theme_provider.h"
#include "ui/core/color_math.h"

namespace {

// The primary's own red, green and blue at that opacity: the alpha is
// replaced, so a theme whose primary is itself translucent gives the same
// light fills as an opaque one.
QColor primaryAt(const AppThemeColors &colors, double alpha)
{
    QColor color = colors.primary;
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

QuranPalette QuranPalette::of(const ThemeProvider &theme) { return of(theme.colors(), theme.isDarkMode()); }

QuranPalette QuranPalette::of(const AppThemeColors &colors, bool dark)
{
    QuranPalette palette;
    palette.colors = colors;
    palette.isDark = dark;
    return palette;
}

// In the dark the derived colours are fixed teal-greys: the primary itself is
// too bright to sit under text at low opacity on a near-black ground.
QColor QuranPalette::tint() const { return isDark ? QColor::fromRgba(0xFF142627) : primaryAt(colors, 0.07); }

QColor QuranPalette::border() const { return isDark ? QColor::fromRgba(0xFF304043) : primaryAt(colors, 0.2); }

QColor QuranPalette::accent() const { return isDark ? QColor::fromRgba(0xFFA4BEA9) : colors.primary; }

QColor QuranPalette::onPrimary() const
{
    const QColor soft = QColor::fromRgba(kOnPrimary);
    if (ColorMath::contrast(soft, colors.primary) >= ColorMath::kReadableContrast)
        return soft;
    return ColorMath::textOn(colors.primary);
}

#include "moc_quran_palette.cpp"
