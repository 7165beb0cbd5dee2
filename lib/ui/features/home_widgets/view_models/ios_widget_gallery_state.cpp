/*
 * Holds the gallery page's widget id, size tab and sample index, and works out the captions from
 * the id alone. The setters signal only a real change, so bindings are not run again for nothing.
 * Changing the widget leaves the size and the sample as they were.
 */
#include "ui/features/home_widgets/view_models/ios_widget_gallery_state.h"

#include "ui/core/navigation/phone_routes.h"
#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"

void IosWidgetGalleryState::setWidgetId(const QString &id)
{
    if (m_widgetId == id)
        return;
    m_widgetId = id;
    emit widgetIdChanged();
}

void IosWidgetGalleryState::setLarge(bool large)
{
    if (m_isLarge == large)
        return;
    m_isLarge = large;
    emit stateChanged();
}

// With three samples, a step of -1 from 0 gives (-1 + 3) % 3 = 2, and a step of 1 from 2 gives 0.
// A step of 3 keeps the index but still signals.
void IosWidgetGalleryState::step(int delta)
{
    // The sum's remainder can be negative; one more turn brings it into range.
    m_sampleIndex = ((m_sampleIndex + delta) % kSamples + kSamples) % kSamples;
    emit stateChanged();
}

bool IosWidgetGalleryState::showsSizeTabs(const QString &id)
{
    return id == QLatin1String("ios_all_prayers") || id == QLatin1String("ios_daily_dua");
}

QString IosWidgetGalleryState::caption(const QString &id)
{
    // Tested before isContentId, which is also true for this id and would give it the general
    // content text.
    if (id == QLatin1String("ios_names_of_allah"))
        return QStringLiteral("Sample names. Browse on the widget with iOS 17+; older versions update daily.");
    if (IosWidgetAppearance::isContentId(id))
        return QStringLiteral("Sample content. The actual widget updates from Miqvera.");
    if (id == QLatin1String("ios_prayer_schedule"))
        return QStringLiteral(
            "Sample smoked-glass appearance. iOS supplies its own glass when you choose Clear on the Home Screen.");
    // Any other id ends here, including the empty one held before a widget is set.
    return QStringLiteral("Sample data · Dhuhr sky. The real sky changes through the day.");
}

QString IosWidgetGalleryState::secondCaption(const QString &id)
{
    if (id == QLatin1String("ios_all_prayers"))
        return QStringLiteral(
            "Sunrise and countdown apply to Large only. Choose the actual size in the iOS widget gallery.");
    return {};
}
MIQVERA_PHONE_ROUTE(Component, "IosWidgetPreviewGallery",
                    "qrc:/Miqvera/ui/features/home_widgets/views/IosWidgetPreviewGallery.qml")
MIQVERA_PHONE_ROUTE(Component, "IosWidgetAccentSelector",
                    "qrc:/Miqvera/ui/features/home_widgets/views/IosWidgetAccentSelector.qml")
MIQVERA_PHONE_ROUTE(Component, "IosWidgetAccessAction",
                    "qrc:/Miqvera/ui/features/home_widgets/views/IosWidgetAccessAction.qml")

#include "moc_ios_widget_gallery_state.cpp"
