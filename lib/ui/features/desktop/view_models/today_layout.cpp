#include "today_layout.h"

#include <algorithm>

namespace TodayLayout {

TodayPageLayout page(double width, double height)
{
    TodayPageLayout layout;
    layout.contentHeight = std::max(height, 600.0);
    layout.scrolls = height < 600;
    layout.sideInset = width >= 900 ? 40 : 28;
    layout.contentWidth = std::clamp(width - 2 * layout.sideInset, 0.0, 1200.0);
    layout.tall = layout.contentHeight >= 760 && width >= 760;
    return layout;
}

TodayHeroLayout hero(double width, double height)
{
    TodayHeroLayout layout;
    layout.nameSize = std::clamp(height * 0.27, 58.0, 112.0);
    const bool high = height >= 340;
    layout.topInset = high ? 30 : 22;
    layout.bottomInset = high ? 28 : 20;
    const bool wide = width >= 760;
    layout.leftInset = wide ? 44 : 30;
    layout.rightInset = wide ? 38 : 24;
    layout.narrow = width < 700;
    layout.countdownWidth = layout.narrow ? 250 : (width >= 860 ? 330 : 280);
    return layout;
}

bool cardShowsSwatch(double cardWidth) { return cardWidth >= 124; }

bool rowFitsSunriseCard(double rowWidth) { return rowWidth >= 900; }

} // namespace TodayLayout

#include "moc_today_layout.cpp"
