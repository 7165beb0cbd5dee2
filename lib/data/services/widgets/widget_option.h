#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "utils/ordered_variant_map.h"

// The kinds of home-screen widget; the order is the catalogue's.
enum class WidgetType { prayerTimes, tasbih, hadith, streak, progress, lockScreen, hijriDate, dailyDua, namesOfAllah };

// "prayerTimes" for WidgetType::prayerTimes: the form stored in JSON.
QString widgetTypeName(WidgetType type);
// "WidgetType.prayerTimes": the form shown in logs.
QString widgetTypeText(WidgetType type);
// Any name that is not one of the values (or none) is prayerTimes.
WidgetType widgetTypeFromName(const QString &name);

// One entry of the widget catalogue.
struct WidgetOption {
    QString id;
    QString name;
    QString description;
    WidgetType type = WidgetType::prayerTimes;
    QString iconPath;
    bool isEnabled = true;
    std::optional<OrderedVariantMap> configuration;

    // Keys in the stored order: id, name, description, type, iconPath,
    // isEnabled, configuration (null when there is none).
    OrderedVariantMap toJson() const;
    // Throws std::invalid_argument when a text field is not a string, the
    // flag is neither a bool nor absent, or the configuration is neither a
    // map nor absent.
    static WidgetOption fromJson(const OrderedVariantMap &json);

    friend bool operator==(const WidgetOption &, const WidgetOption &) = default;
};

// The ten widgets the phone edition offers out of the box, in catalogue order.
const QList<WidgetOption> &defaultWidgetOptions();
