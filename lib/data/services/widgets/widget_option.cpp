/*
 * Converts widget catalogue entries to and from their JSON maps and supplies the built-in
 * catalogue. One table pairs each WidgetType with its stored name; both lookup directions scan it,
 * and toJson and fromJson go through those lookups. Reading is strict about the text fields, the
 * flag and the configuration, where a wrong type throws, but lenient about the widget type, where
 * an unknown name becomes prayerTimes. The built-in list is built on first use and shared by
 * reference afterwards.
 */
#include "data/services/widgets/widget_option.h"

#include <stdexcept>

namespace {

struct TypeName {
    WidgetType type;
    const char *name;
};

// Each enumerator needs a row here: one without a row would be written as "prayerTimes" and read
// back as that type. The names are stored in JSON, so renaming one makes entries saved earlier
// fall back to prayerTimes.
constexpr TypeName kTypeNames[] = {
    {WidgetType::prayerTimes, "prayerTimes"}, {WidgetType::tasbih, "tasbih"},
    {WidgetType::hadith, "hadith"},           {WidgetType::streak, "streak"},
    {WidgetType::progress, "progress"},       {WidgetType::lockScreen, "lockScreen"},
    {WidgetType::hijriDate, "hijriDate"},     {WidgetType::dailyDua, "dailyDua"},
    {WidgetType::namesOfAllah, "namesOfAllah"},
};

QString requiredText(const OrderedVariantMap &json, const char *key)
{
    const QVariant value = json.value(QString::fromLatin1(key));
    // The type is compared exactly instead of converting, so a number such as 5 is refused rather
    // than turned into "5". An absent key fails the same test.
    if (value.metaType().id() != QMetaType::QString)
        throw std::invalid_argument(std::string("widget option field \"") + key + "\" is not a string");
    return value.toString();
}

// Built-in entries differ only in these four arguments; they share one icon, start enabled and
// carry no configuration.
WidgetOption builtIn(const char *id, const char *name, const char *description, WidgetType type)
{
    return {QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(description), type,
            QStringLiteral("assets/logo/Logo.png"), true, std::nullopt};
}

} // namespace

QString widgetTypeName(WidgetType type)
{
    for (const TypeName &entry : kTypeNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    }
    // Reached only for a value outside the table, for example an integer cast to WidgetType.
    return QStringLiteral("prayerTimes");
}

QString widgetTypeText(WidgetType type) { return QStringLiteral("WidgetType.") + widgetTypeName(type); }

WidgetType widgetTypeFromName(const QString &name)
{
    for (const TypeName &entry : kTypeNames) {
        if (name == QLatin1String(entry.name))
            return entry.type;
    }
    return WidgetType::prayerTimes;
}

OrderedVariantMap WidgetOption::toJson() const
{
    // A missing configuration is written as an explicit null, which fromJson accepts as absent, so
    // an entry survives the round trip unchanged.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("description"), description},
            {QStringLiteral("type"), widgetTypeName(type)},
            {QStringLiteral("iconPath"), iconPath},
            {QStringLiteral("isEnabled"), isEnabled},
            {QStringLiteral("configuration"),
             configuration ? QVariant::fromValue(*configuration) : QVariant::fromValue(nullptr)}};
}

WidgetOption WidgetOption::fromJson(const OrderedVariantMap &json)
{
    WidgetOption option;
    option.id = requiredText(json, "id");
    option.name = requiredText(json, "name");
    option.description = requiredText(json, "description");
    const QVariant type = json.value(QStringLiteral("type"));
    // A type that is absent or not a string is looked up as a null QString, which matches no row
    // and so gives prayerTimes instead of an exception.
    option.type = widgetTypeFromName(type.metaType().id() == QMetaType::QString ? type.toString() : QString());
    option.iconPath = requiredText(json, "iconPath");

    const QVariant enabled = json.value(QStringLiteral("isEnabled"));
    // An absent flag and an explicit null both mean enabled; a number or a text such as "true" is
    // refused, not converted.
    switch (enabled.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        option.isEnabled = true;
        break;
    case QMetaType::Bool:
        option.isEnabled = enabled.toBool();
        break;
    default:
        throw std::invalid_argument("widget option field \"isEnabled\" is not a bool");
    }

    const QVariant configuration = json.value(QStringLiteral("configuration"));
    // Only an OrderedVariantMap counts as a map here; a plain QVariantMap would take the throwing
    // branch below.
    if (configuration.metaType() == QMetaType::fromType<OrderedVariantMap>())
        option.configuration = configuration.value<OrderedVariantMap>();
    else if (configuration.isValid() && configuration.metaType().id() != QMetaType::Nullptr)
        throw std::invalid_argument("widget option field \"configuration\" is not a map");
    return option;
}

const QList<WidgetOption> &defaultWidgetOptions()
{
    // The ids are what the merge with a stored list compares, so changing one makes the entry
    // count as missing and adds it beside the old one. Names do not identify an entry: two of them
    // are "Prayer Times (Large)".
    static const QList<WidgetOption> defaults = {
        builtIn("prayer_times_small_c", "Prayer Times (Bar)", "Minimal bar with live countdown and prayer time",
                WidgetType::prayerTimes),
        builtIn("prayer_times_small_d", "Prayer Times (Ring)", "Circular progress ring with live countdown",
                WidgetType::prayerTimes),
        builtIn("prayer_times_small", "Prayer Times (Split)", "Split panel with prayer name and live countdown",
                WidgetType::prayerTimes),
        builtIn("prayer_times_large", "Prayer Times (Large)", "Large prayer times widget", WidgetType::prayerTimes),
        builtIn("prayer_times_large_b", "Prayer Times (Large)", "Large widget with live countdown",
                WidgetType::prayerTimes),
        builtIn("hijri_date", "Hijri Date", "Islamic calendar date display", WidgetType::hijriDate),
        builtIn("daily_dua", "Daily Dua", "Daily rotating duas", WidgetType::dailyDua),
        builtIn("names_of_allah", "99 Names of Allah", "Beautiful names of Allah", WidgetType::namesOfAllah),
        builtIn("lock_screen_large", "Lock Screen Large", "Next prayer & timings on your lock screen",
                WidgetType::lockScreen),
        builtIn("lock_screen_small", "Lock Screen (Small)", "Minimal next prayer display", WidgetType::lockScreen),
    };
    return defaults;
}
