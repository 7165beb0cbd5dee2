/*
 * Picks the widget window class for an id and moves the creation arguments into it. Ids must match
 * exactly, including case; an unknown one gives null, which the caller has to check before using
 * the result.
 */
#include "desktop_widget_factory.h"

#include "floating_widget.h"
#include "hijri_widget.h"
#include "pill_widget.h"
#include "ring_widget.h"
#include "wall_text_widget.h"

std::unique_ptr<WidgetWindow> MakeDesktopWidget(std::string_view id, WidgetCreateArgs args)
{
    if (id == kNextPrayerWidgetId)
        return std::make_unique<FloatingWidget>(std::move(args));
    if (id == kPillWidgetId)
        return std::make_unique<PillWidget>(std::move(args));
    if (id == kRingWidgetId)
        return std::make_unique<RingWidget>(std::move(args));
    if (id == kHijriWidgetId)
        return std::make_unique<HijriWidget>(std::move(args));
    if (id == kWallTextWidgetId)
        return std::make_unique<WallTextWidget>(std::move(args));
    return nullptr;
}
