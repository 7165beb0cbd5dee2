#pragma once

#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "ui/features/home_widgets/view_models/widget_config_values.h"

class Preferences;
class WidgetStorage;

// Where a widget's options live: read from the preferences, written to the
// preferences and to the widget storage that the native widget reads, under
// keys made from the widget's configuration key.
class WidgetConfigStore {
public:
    // Writes one preference (a string or a bool); throws when it fails.
    using PreferenceWriter = std::function<void(const QString &key, const QVariant &value)>;

    // The stored options of the widget, with each one's default where none
    // is stored (or one of another type is) and the initial values elsewhere.
    static WidgetConfigValues load(const QString &configKey, const Preferences &preferences);

    // Writes every option of the widget, each write awaiting the one before,
    // and asks the native widgets that cache their drawing to redraw. The
    // first write that fails stops it (the ones before stay) and reaches the
    // caller. nowMs is read when the time of the save is written.
    static QCoro::Task<> save(QString configKey, WidgetConfigValues values, PreferenceWriter writePreference,
                              std::shared_ptr<WidgetStorage> storage, std::function<qint64()> nowMs);

    // Writes to the store and throws when the store refuses.
    static PreferenceWriter writerFor(Preferences &preferences);
};
