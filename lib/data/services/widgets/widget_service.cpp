/*
 * Loads the widget catalogue from a preference, completes it with built-in entries and writes it
 * back. Parsing and merging throw on the first thing they cannot accept, and getAvailableWidgets
 * turns every such failure into a log line and the plain defaults. Saving on its own lets the
 * failure through to the caller.
 */
#include "data/services/widgets/widget_service.h"

#include <QSet>

#include <stdexcept>

#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/ordered_json.h"
#include "utils/shared_stores.h"

Preferences &WidgetService::preferences() const { return m_preferences ? *m_preferences : sharedPreferences(); }

QList<WidgetOption> WidgetService::getAvailableWidgets() const
{
    try {
        const std::optional<QString> stored = preferences().getString(QString::fromLatin1(kPreferenceKey));
        if (!stored)
            return defaultWidgetOptions();
        return mergedWithDefaults(*stored);
    } catch (...) {
        CrashReporter::log(QStringLiteral("Error parsing available widgets: ")
                           + describeException(std::current_exception()));
    }
    return defaultWidgetOptions();
}

QList<WidgetOption> WidgetService::mergedWithDefaults(const QString &stored) const
{
    const std::optional<QVariant> document = ordered_json::readDocument(stored);
    if (!document)
        throw std::invalid_argument("the stored widget list is not JSON");
    if (document->metaType().id() != QMetaType::QVariantList)
        throw std::invalid_argument("the stored widget list is not a list");

    QList<WidgetOption> widgets;
    QSet<QString> ids;
    // One bad element rejects the whole list, so a partly read list is never merged or saved over
    // the stored one.
    for (const QVariant &element : document->toList()) {
        if (element.metaType() != QMetaType::fromType<OrderedVariantMap>())
            throw std::invalid_argument("a stored widget is not a map");
        WidgetOption option = WidgetOption::fromJson(element.value<OrderedVariantMap>());
        // The id is recorded before the move below empties the option. Repeated ids in the stored
        // list are all kept.
        ids.insert(option.id);
        widgets.append(std::move(option));
    }

    bool added = false;
    // With only "hijri_date" stored, that entry stays first and the other nine follow in catalogue
    // order.
    for (const WidgetOption &builtIn : defaultWidgetOptions()) {
        if (!ids.contains(builtIn.id)) {
            widgets.append(builtIn);
            added = true;
        }
    }
    // Written only when something was added, so the next read finds nothing missing and does not
    // write again.
    if (added)
        saveAvailableWidgets(widgets);
    return widgets;
}

void WidgetService::saveAvailableWidgets(const QList<WidgetOption> &widgets) const
{
    QVariantList list;
    list.reserve(widgets.size());
    for (const WidgetOption &option : widgets)
        list.append(QVariant::fromValue(option.toJson()));
    if (!preferences().setString(QString::fromLatin1(kPreferenceKey), ordered_json::writeValue(list)))
        throw std::runtime_error("the widget list could not be saved");
}
