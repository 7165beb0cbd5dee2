#include "ui/features/quran/kit/quran_style.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "providers/theme_provider.h"
#include "ui/core/app_fonts.h"

namespace {

// The first page of each juz in the 604-page mushaf. Juz 7 and 11 begin a
// page early (121 and 201); every other juz from the 2nd on begins on a page
// ending in 2.
constexpr std::array<int, 30> kJuzStartPages = {1,   22,  42,  62,  82,  102, 121, 142, 162, 182,
                                                201, 222, 242, 262, 282, 302, 322, 342, 362, 382,
                                                402, 422, 442, 462, 482, 502, 522, 542, 562, 582};

constexpr qreal kDefaultLineHeight = 1.5;

} // namespace

qreal quranLineHeightFactor(qreal size, std::optional<qreal> height)
{
    if (!height || size <= 0 || !std::isfinite(*height))
        return kDefaultLineHeight;
    return *height / size;
}

AppTextStyle quranStyle(qreal size, std::optional<qreal> height, int weight)
{
    return AppTextStyle::make(AppFonts::poppins(), weight, size, quranLineHeightFactor(size, height), 0.0);
}

double quranTextScale(double fontScale, double platformScale)
{
    if (!std::isfinite(fontScale))
        fontScale = ThemeProvider::kMinFontScale;
    if (!std::isfinite(platformScale) || platformScale <= 0)
        platformScale = 1.0;
    const double clamped = std::clamp(fontScale, ThemeProvider::kMinFontScale, ThemeProvider::kMaxFontScale);
    return clamped / ThemeProvider::kMinFontScale * platformScale;
}

int quranJuzForPage(int page)
{
    const auto after = std::upper_bound(kJuzStartPages.begin(), kJuzStartPages.end(), page);
    return int(after - kJuzStartPages.begin());
}
