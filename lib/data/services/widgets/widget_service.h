#pragma once

#include <QList>

#include "data/services/widgets/widget_option.h"

class Preferences;

// The catalogue of home-screen widgets the phone edition offers, kept in the
// preference "available_widgets" as a JSON list. A stored list keeps its own
// entries and order; defaults it lacks are added after them. Holds no state.
class WidgetService {
public:
    // Null preferences means the process's store.
    explicit WidgetService(Preferences *preferences = nullptr) : m_preferences(preferences) {}

    // The stored list with the missing defaults appended (and saved, once);
    // the defaults alone when nothing is stored. A stored value that cannot
    // be read, or a merged list that cannot be saved, gives the defaults and
    // leaves the stored value as it was. Never fails.
    QList<WidgetOption> getAvailableWidgets() const;
    // Throws when the preference cannot be written.
    void saveAvailableWidgets(const QList<WidgetOption> &widgets) const;

    static constexpr const char *kPreferenceKey = "available_widgets";

private:
    Preferences &preferences() const;
    QList<WidgetOption> mergedWithDefaults(const QString &stored) const;

    Preferences *m_preferences;
};
