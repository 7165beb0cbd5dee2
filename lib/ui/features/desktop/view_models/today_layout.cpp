/*
 * Turns window and hero sizes into the insets, widths and name size the Today page is drawn with.
 * All of it is plain arithmetic on the arguments, with no state kept between calls. The two inset
 * helpers serve both the hero's layout and its minimum height, so the two agree on the same steps.
 */
#include "today_layout.h"

#include <algorithm>

namespace TodayLayout {

namespace {

constexpr double kLeastNameSize = 58;
constexpr double kHighHero = 340;

double heroTopInset(double height) { return height >= kHighHero ? 30 : 22; }
double heroBottomInset(double height) { return height >= kHighHero ? 28 : 20; }

} // namespace

TodayPageLayout page(double width, double height, double needed, double infoNeeded)
{
    TodayPageLayout layout;
    layout.tall = std::max(height, 600.0) >= 760 && width >= 760;
    const double asked = layout.topInset + needed + (layout.tall ? infoNeeded : 0) + layout.bottomInset;
    layout.contentHeight = std::max({height, 600.0, asked});
    layout.scrolls = layout.contentHeight > height;
    layout.sideInset = width >= 900 ? 40 : 28;
    // A width of 900 leaves 900 - 80 = 820; the lower bound keeps a width under 56 from going
    // negative.
    layout.contentWidth = std::clamp(width - 2 * layout.sideInset, 0.0, 1200.0);
    return layout;
}

TodayHeroLayout hero(double width, double height, double textsHeight, double nameLine)
{
    TodayHeroLayout layout;
    layout.topInset = heroTopInset(height);
    layout.bottomInset = heroBottomInset(height);
    layout.nameSize = std::clamp(height * 0.27, kLeastNameSize, 112.0);
    if (nameLine > 0) {
        const double room = (height - layout.topInset - layout.bottomInset - textsHeight) / nameLine;
        // At height 340 with texts of 200 and nameLine 1, the room is 340 - 58 - 200 = 82, which
        // beats the wished 91.8.
        layout.nameSize = std::max(kLeastNameSize, std::min(layout.nameSize, room));
    }
    const bool wide = width >= 760;
    layout.leftInset = wide ? 44 : 30;
    layout.rightInset = wide ? 38 : 24;
    layout.narrow = width < 700;
    layout.countdownWidth = layout.narrow ? 250 : (width >= 860 ? 330 : 280);
    return layout;
}

double heroMinimumHeight(double textsHeight, double nameLine, double panelHeight)
{
    const auto needs = [&](double insets) {
        return insets + std::max(textsHeight + kLeastNameSize * nameLine, panelHeight);
    };
    // The insets grow on a high hero, which may ask for a little more.
    const double low = needs(heroTopInset(0) + heroBottomInset(0));
    // Contents of 298 give 298 + 42 = 340, already a high hero, so the answer becomes 298 + 58 =
    // 356.
    return low >= kHighHero ? needs(heroTopInset(kHighHero) + heroBottomInset(kHighHero)) : low;
}

bool cardShowsSwatch(double cardWidth) { return cardWidth >= 124; }

bool rowFitsSunriseCard(double rowWidth) { return rowWidth >= 900; }

} // namespace TodayLayout

#include "moc_today_layout.cpp"
