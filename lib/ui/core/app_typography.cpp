/*
 * Builds the text styles by passing family, weight, size, line height and spacing to
 * AppTextStyle::make. The named Latin styles are built on first use and kept for the process,
 * while the others are built anew at each call. Each singleton class has one static object, handed
 * to QML by its create.
 */
#include "ui/core/app_typography.h"

#include "ui/core/app_fonts.h"
#include "utils/qml_singleton.h"

namespace {

// The int size picks the whole-pixel overload of make, which never reads the screen's DPI; a style
// kept in a static therefore cannot go stale when the DPI changes.
AppTextStyle poppins(int weight, int size, qreal height, std::optional<qreal> letterSpacing = std::nullopt)
{
    return AppTextStyle::make(AppFonts::poppins(), weight, size, height, letterSpacing);
}

constexpr qreal kArabicHeaderHeight = 1.6;

} // namespace

// clang-format off
const AppTextStyle &AppTypography::displayLarge()   { static const AppTextStyle s = poppins(700, 48, 1.1);  return s; }
// The third argument multiplies the size: 28 at 1.2 gives lines of 33.6 pixels.
const AppTextStyle &AppTypography::displaySmall()   { static const AppTextStyle s = poppins(700, 28, 1.2);  return s; }
const AppTextStyle &AppTypography::headlineLarge()  { static const AppTextStyle s = poppins(700, 24, 1.25); return s; }
const AppTextStyle &AppTypography::headlineMedium() { static const AppTextStyle s = poppins(700, 20, 1.3);  return s; }
const AppTextStyle &AppTypography::headlineSmall()  { static const AppTextStyle s = poppins(600, 18, 1.35); return s; }
const AppTextStyle &AppTypography::titleLarge()     { static const AppTextStyle s = poppins(600, 17, 1.4);  return s; }
const AppTextStyle &AppTypography::titleMedium()    { static const AppTextStyle s = poppins(600, 15, 1.4);  return s; }
const AppTextStyle &AppTypography::titleSmall()     { static const AppTextStyle s = poppins(600, 13, 1.4);  return s; }
const AppTextStyle &AppTypography::bodyMedium()     { static const AppTextStyle s = poppins(400, 14, 1.5);  return s; }
const AppTextStyle &AppTypography::bodySmall()      { static const AppTextStyle s = poppins(400, 12, 1.45); return s; }
// The labels pass height 0 to keep the typeface's own line height; the last argument adds letter
// spacing in pixels, more as the size shrinks (0.1 at 14, 0.3 at 10).
const AppTextStyle &AppTypography::labelLarge()     { static const AppTextStyle s = poppins(600, 14, 0, 0.1); return s; }
const AppTextStyle &AppTypography::labelMedium()    { static const AppTextStyle s = poppins(600, 12, 0, 0.2); return s; }
const AppTextStyle &AppTypography::labelSmall()     { static const AppTextStyle s = poppins(600, 10, 0, 0.3); return s; }
// clang-format on

AppTextStyle AppTypography::base(int weight, int size, qreal height) { return poppins(weight, size, height); }

AppTextStyle AppTypography::numeral(int weight, int size)
{
    return AppTextStyle::make(AppFonts::poppinsNumeral(), weight, size);
}

AppTypography *AppTypography::create(QQmlEngine *, QJSEngine *)
{
    // Both engine arguments are ignored, so each call hands out this same object, which lives in
    // static storage and must not be deleted by an engine.
    static AppTypography typography;
    return exposeToQml(typography);
}

AppTextStyle AppArabicTypography::header(int weight, int size)
{
    // A heading of size 56 gets lines of 56 * 1.6 = 89.6 pixels.
    return AppTextStyle::make(AppFonts::reemKufi(), weight, size, kArabicHeaderHeight);
}

AppTextStyle AppArabicTypography::body() { return AppTextStyle::make(AppFonts::amiri(), 400, 14, 1.7); }

AppArabicTypography *AppArabicTypography::create(QQmlEngine *, QJSEngine *)
{
    static AppArabicTypography typography;
    return exposeToQml(typography);
}

#include "moc_app_typography.cpp"
