/*
 * Loads the widget catalogue once, when QML completes the object, and serves it as two filtered
 * runs of cards. Cards are not stored: each read builds them again from the catalogue and the
 * theme's current primary colour, so a theme change needs just the changed signal to recolour
 * them. The calls to the catalogue and the navigator go through replaceable functions.
 */
#include "ui/features/home_widgets/view_models/widget_gallery_model.h"

#include "data/services/widgets/widget_service.h"
#include "domain/models/widget_config_keys.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// The designed prayer widgets and the rest, shown after the plain prayer ones.
const QStringList kSecondRun{
    QStringLiteral("prayer_times_small"), QStringLiteral("prayer_times_small_d"),
    QStringLiteral("prayer_times_large_b"), QStringLiteral("hijri_date"),
    QStringLiteral("daily_dua"),          QStringLiteral("names_of_allah"),
    QStringLiteral("lock_screen_large"),  QStringLiteral("lock_screen_small"),
};

// These ids are in kSecondRun as well, which places their cards; this list decides the category
// count alone.
const QStringList kContentWidgets{QStringLiteral("hijri_date"), QStringLiteral("daily_dua"),
                                  QStringLiteral("names_of_allah")};

} // namespace

WidgetGalleryServices WidgetGalleryServices::defaults()
{
    WidgetGalleryServices services;
    services.loadWidgets = []() { return WidgetService().getAvailableWidgets(); };
    services.open = [](const QString &route, const QVariantMap &args) { PhoneNavigator::instance().open(route, args); };
    return services;
}

WidgetGalleryModel::WidgetGalleryModel(QObject *parent)
    : WidgetGalleryModel(WidgetGalleryServices::defaults(), RootProviders::currentTheme(), parent)
{
}

// The theme may be null: nothing is connected then, and the cards get an invalid primary colour.
WidgetGalleryModel::WidgetGalleryModel(WidgetGalleryServices services, ThemeProvider *theme, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_theme(theme)
{
    // The lock-screen cards wear the theme's primary.
    if (m_theme)
        connect(m_theme, &ThemeProvider::changed, this, &WidgetGalleryModel::changed);
}

void WidgetGalleryModel::start()
{
    // The flag is set before loading, so a later call does nothing, even after a load that failed.
    if (m_started)
        return;
    m_started = true;
    try {
        m_widgets = m_services.loadWidgets();
    } catch (...) {
        // The exception is described inside the handler, because current_exception gives null once
        // the handler is left.
        debugPrint(QStringLiteral("Error loading widget data: ") + describeException(std::current_exception()));
        m_widgets.clear();
    }
    // Cleared after success and failure alike, and before the signal, so that bindings read the
    // finished state; a failed load shows as an empty gallery.
    m_loading = false;
    emit changed();
}

int WidgetGalleryModel::categoryCount() const
{
    for (const WidgetOption &widget : m_widgets) {
        if (kContentWidgets.contains(widget.id))
            return 2;
    }
    return 1;
}

QList<WidgetCard> WidgetGalleryModel::cardsWhere(const std::function<bool(const QString &id)> &inRun) const
{
    const QColor primary = m_theme ? m_theme->colors().primary : QColor();
    QList<WidgetCard> cards;
    for (const WidgetOption &widget : m_widgets) {
        if (inRun(widget.id))
            cards.append(WidgetCard::of(widget, primary));
    }
    return cards;
}

QList<WidgetCard> WidgetGalleryModel::prayerTimesCards() const
{
    // The second test is needed because designed widgets match the text too:
    // "prayer_times_large_b" contains "prayer_times" but belongs to the other run.
    return cardsWhere([](const QString &id) {
        return id.contains(QLatin1String("prayer_times")) && !kSecondRun.contains(id);
    });
}

QList<WidgetCard> WidgetGalleryModel::otherCards() const
{
    // The cards keep the catalogue's order, not the order of kSecondRun.
    return cardsWhere([](const QString &id) { return kSecondRun.contains(id); });
}

void WidgetGalleryModel::configure(const QString &widgetId)
{
    // A widget without a configuration key opens no page.
    const std::optional<QString> key = WidgetConfigKeys::forWidgetId(widgetId);
    if (key)
        m_services.open(QStringLiteral("WidgetConfigurationScreen"), {{QStringLiteral("configKey"), *key}});
}

MIQVERA_PHONE_ROUTE(Page, "WidgetDisplayScreen", "qrc:/Miqvera/ui/features/home_widgets/views/WidgetDisplayScreen.qml")

#include "moc_widget_gallery_model.cpp"
