/*
 * Computes where the prayer flyout and its parts go and what its texts say, without drawing
 * anything or keeping state between calls. Placement comes first, as it may settle on a lower DPI
 * than the window's; the buttons and other dip sizes then have to be converted with that DPI, or
 * they would outgrow the flyout. The rows, card texts and window text are built afresh from the
 * display map and a current time passed in, so one time given to all of them keeps them in step.
 */
#include "flyout_layout.h"

#include <algorithm>
#include <cwchar>

#include "engine/display_map_keys.h"
#include "host_sky.h"
#include "time_text.h"

namespace {

constexpr wchar_t kNoTimeText[] = L"\u2014";
constexpr wchar_t kUpdatingText[] = L"Updating\u2026";
constexpr wchar_t kChooseCityText[] = L"Open Miqvera and choose your city";
constexpr wchar_t kEyebrowPrefix[] = L"NEXT \u00B7 ";
constexpr wchar_t kEyebrowEmpty[] = L"MIQVERA";
constexpr wchar_t kFooterEmpty[] = L"Miqvera";
constexpr wchar_t kCitySeparator[] = L" \u00B7 ";

// Uses the invariant locale, so the result does not depend on the user's regional settings. If the
// mapping fails, the text comes back as it was.
std::wstring UpperCase(const std::wstring &text)
{
    if (text.empty())
        return text;
    // Twice the length leaves room for a mapping that grows. The source length is passed without a
    // terminator, so the returned count is exactly the text's length.
    std::wstring upper(text.size() * 2, L'\0');
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(),
                                      static_cast<int>(text.size()), upper.data(), static_cast<int>(upper.size()),
                                      nullptr, nullptr, 0);
    if (written <= 0)
        return text;
    upper.resize(written);
    return upper;
}

} // namespace

// For example, 8 dips at 144 DPI are 12 pixels, and 3 dips at 120 DPI are 3.75, rounded to 4.
int FlyoutPx(int dip, UINT dpi) { return MulDiv(dip, static_cast<int>(dpi), 96); }

// Works from right to left: the open button keeps its right edge, the quit button moves with its
// left edge, and the footer's text gives up the room. At 96 DPI an open label of 120 pixels makes
// that button 142 wide, from 188 to 330, so the quit button ends at 184.
FlyoutButtonPlaces PlaceFlyoutButtons(int quitLabelPx, int openLabelPx, UINT dpi)
{
    using namespace flyout;
    const auto px = [dpi](int dip) { return FlyoutPx(dip, dpi); };
    const auto width = [&px](const DipRect &least, int labelPx, int mostDip) {
        const int wanted = std::max(labelPx, 0) + 2 * px(kButtonPaddingDip);
        // The clamp needs its lower bound to be no greater than the upper, so a button's widest
        // size must not fall below its width in the header.
        return std::clamp(wanted, px(least.right) - px(least.left), px(mostDip));
    };
    FlyoutButtonPlaces places;
    const int right = px(kOpenButton.right);
    const int openLeft = right - width(kOpenButton, openLabelPx, kOpenButtonMostDip);
    places.open = RECT{openLeft, px(kOpenButton.top), right, px(kOpenButton.bottom)};
    const int quitRight = openLeft - px(kButtonGapDip);
    const int quitLeft = quitRight - width(kQuitButton, quitLabelPx, kQuitButtonMostDip);
    places.quit = RECT{quitLeft, px(kQuitButton.top), quitRight, px(kQuitButton.bottom)};
    // With both buttons at their widest at 96 DPI, the text still has 36 to 90.
    places.footerText = RECT{px(kFooterText.left), px(kFooterText.top), quitLeft - px(kButtonGapDip),
                             px(kFooterText.bottom)};
    return places;
}

FlyoutPlacement PlaceFlyout(const RECT &anchor, const RECT &workArea, UINT windowDpi)
{
    const int workWidth = std::max<int>(1, workArea.right - workArea.left);
    const int workHeight = std::max<int>(1, workArea.bottom - workArea.top);
    // The highest DPI at which the full height fits, rounded down: a work area 600 pixels high
    // gives 132, and 436 dips at 132 DPI are 600 pixels.
    const int heightFit = workHeight * 96 / flyout::kHeightDip;
    const int widthFit = workWidth * 96 / flyout::kWidthDip;
    FlyoutPlacement placement;
    // The lower bound of 1 matters for a work area a few pixels high, where the fits above come
    // out as 0.
    placement.dpi = static_cast<UINT>(std::max(1, std::min({static_cast<int>(windowDpi), heightFit, widthFit})));
    const int cx = FlyoutPx(flyout::kWidthDip, placement.dpi);
    const int cy = FlyoutPx(flyout::kHeightDip, placement.dpi);
    // The maximum is applied last, so the left and top edges win when both sides cannot be met.
    // With an icon at the top of the screen the wanted y is negative, and the flyout goes to the
    // top of the work area.
    const int x = std::max<int>(workArea.left, std::min<int>(workArea.right - cx, anchor.right - cx));
    const int y = std::max<int>(
        workArea.top,
        std::min<int>(workArea.bottom - cy, anchor.top - FlyoutPx(flyout::kGapAboveIconDip, placement.dpi) - cy));
    placement.rect = RECT{x, y, x + cx, y + cy};
    return placement;
}

std::array<FlyoutRow, 5> FlyoutRows(const DisplayMap &map, int64_t nowMs)
{
    const std::wstring next = DisplayValue(map, display_map::kNextPrayerName);
    const std::wstring current = DisplayValue(map, display_map::kCurrentPrayer);
    std::array<FlyoutRow, 5> rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const display_map::PrayerKeys &keys = display_map::kPrayers[i];
        FlyoutRow &row = rows[i];
        row.englishName = WidenAscii(keys.name);
        row.label = DisplayValue(map, keys.displayName);
        if (row.label.empty())
            row.label = row.englishName;
        row.timeMs = DisplayInt64(map, keys.timeMillis);
        // The order of the tests matters. The current prayer's time has normally come already, so
        // it must be tested before the passed ones. A row whose time is unknown never counts as
        // passed.
        if (!next.empty() && next == row.label)
            row.state = FlyoutRowState::Next;
        else if (current == row.englishName)
            row.state = FlyoutRowState::Current;
        else if (row.timeMs > 0 && row.timeMs <= nowMs)
            row.state = FlyoutRowState::Passed;
        else
            row.state = FlyoutRowState::Upcoming;
    }
    return rows;
}

std::wstring FlyoutWindowText(const DisplayMap &map, int64_t nowMs)
{
    std::wstring text = flyout::kTitle;
    const std::wstring name = DisplayValue(map, display_map::kNextPrayerName);
    const int64_t next = DisplayInt64(map, display_map::kNextPrayerTimeMillis);
    if (!name.empty() && next > 0)
        text += L". Next: " + name + L" at " + FormatMapTime(map, display_map::kNextPrayerTimeMillis);
    const std::optional<int64_t> remainingMs = MillisUntil(nowMs, next);
    if (remainingMs && *remainingMs / 1000 > 0) {
        // Cut to whole minutes: 3900000 ms reads as 1h 05m, and 45000 ms as 0m.
        const long long hours = *remainingMs / 3600000;
        const long long minutes = *remainingMs / 60000 % 60;
        wchar_t left[32] = {};
        if (hours > 0)
            std::swprintf(left, std::size(left), L"%lldh %02lldm", hours, minutes);
        else
            std::swprintf(left, std::size(left), L"%lldm", minutes);
        text += L", in ";
        text += left;
    }
    return text;
}

FlyoutCardTexts FlyoutCard(const DisplayMap &map, int64_t nowMs)
{
    FlyoutCardTexts card;
    const std::wstring name = DisplayValue(map, display_map::kNextPrayerName);
    card.eyebrow = name.empty() ? std::wstring(kEyebrowEmpty) : kEyebrowPrefix + UpperCase(name);
    // Looked up by the name as it was sent, not by its upper-case form.
    card.eyebrowArabic = ArabicPrayerName(name);

    const int64_t next = DisplayInt64(map, display_map::kNextPrayerTimeMillis);
    if (next <= 0) {
        card.countdown = kNoTimeText;
        card.subtitle = kChooseCityText;
    } else {
        // An absent remainder counts as 0 and so shows the updating text, as does anything under
        // one second.
        const int64_t seconds = MillisUntil(nowMs, next).value_or(0) / 1000;
        // The next prayer has just passed and the application has not sent
        // the one after yet.
        card.countdown = seconds >= 1 ? FormatHms(seconds) : std::wstring(kUpdatingText);
        card.subtitle = L"at " + FormatMapTime(map, display_map::kNextPrayerTimeMillis);
        const std::wstring city = DisplayValue(map, display_map::kUserCity);
        if (!city.empty())
            card.subtitle += kCitySeparator + city;
    }
    const HostSkyScene scene(DisplayValue(map, display_map::kSkyScene));
    card.subtitleColor = SkyIsLight(scene) ? flyout::kSubtitleOnLightSky : flyout::kSubtitleOnDarkSky;

    card.footer = DisplayValue(map, display_map::kHijriDate);
    if (card.footer.empty())
        card.footer = kFooterEmpty;
    return card;
}

// The window must have a known start and a later end, which also rules out dividing by zero. From
// 1000 to 5000, a time of 2000 gives 0.25; a time past the end is held at 1.
std::optional<float> FlyoutProgress(int64_t nowMs, int64_t windowStartMs, int64_t nextMs)
{
    if (windowStartMs <= 0 || nextMs <= windowStartMs || nowMs < windowStartMs)
        return std::nullopt;
    // Subtracted as integers first: a float is too coarse for millisecond clock times, but holds
    // their differences well enough.
    const float share = static_cast<float>(nowMs - windowStartMs) / static_cast<float>(nextMs - windowStartMs);
    return std::clamp(share, 0.0f, 1.0f);
}

COLORREF FlyoutNowColor(const HostPalette &palette)
{
    // The positive colour alone is too dark to read on the dark wash.
    return palette.dark ? MixColor(palette.positive, RGB(0xFF, 0xFF, 0xFF), 0.45) : palette.positive;
}
