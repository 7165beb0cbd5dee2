/*
 * Converts tasbih items and categories to ordered maps and back. Writing lists the fields under
 * fixed keys; reading starts from a default object and lets TasbihFields overwrite the fields
 * whose keys are present. That helper is strict about types, so a wrong value ends the read with
 * an exception and no partly filled object reaches the caller. The keys in toMap and fromMap must
 * stay the same, since a key renamed on one side would be read as missing and silently become the
 * default.
 */
#include "domain/models/tasbih_models.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A stored record is decoded field by field: a key that is missing or null
// keeps the field's default, any other value must have the field's own type.
class TasbihFields {
public:
    // Keeps a reference to the map and the bare pointer to the record name, so both must outlive
    // this object; fromMap uses it as a local and passes a literal.
    TasbihFields(const OrderedVariantMap &map, const char *record) : m_map(map), m_record(record) {}

    void text(const QString &key, QString &field) const
    {
        const QVariant value = m_map.value(key);
        if (absent(value))
            return;
        if (value.metaType().id() != QMetaType::QString)
            fail(key, "a text");
        field = value.toString();
    }

    // An absent key leaves the optional untouched, so a stored empty text remains distinct from no
    // text.
    void text(const QString &key, std::optional<QString> &field) const
    {
        QString value;
        if (absent(m_map.value(key)))
            return;
        // Passing a QString picks the other overload, which checks the type; field is assigned
        // only if that did not throw.
        text(key, value);
        field = value;
    }

    void integer(const QString &key, qint64 &field) const
    {
        const QVariant value = m_map.value(key);
        if (absent(value))
            return;
        // The listed types all fit in a qint64. A double or digits held as text go to the failure
        // even when the value is whole, such as 33.0.
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::UInt:
            field = value.toLongLong();
            return;
        default:
            fail(key, "a whole number");
        }
    }

    void boolean(const QString &key, bool &field) const
    {
        const QVariant value = m_map.value(key);
        if (absent(value))
            return;
        if (value.metaType().id() != QMetaType::Bool)
            fail(key, "true or false");
        field = value.toBool();
    }

private:
    static bool absent(const QVariant &value)
    {
        // An invalid variant and a stored nullptr both count as absent; the second is what
        // textOrNull writes for a missing description.
        return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
    }

    [[noreturn]] void fail(const QString &key, const char *expected) const
    {
        // Yields, for example, "TasbihItem: targetCount is not a whole number".
        throw std::invalid_argument(std::string(m_record) + ": " + key.toStdString() + " is not " + expected);
    }

    const OrderedVariantMap &m_map;
    const char *m_record;
};

QVariant textOrNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}

} // namespace

OrderedVariantMap TasbihItem::toMap() const
{
    return OrderedVariantMap{{QStringLiteral("id"), id},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("arabicText"), arabicText},
                             {QStringLiteral("englishText"), englishText},
                             {QStringLiteral("categoryId"), categoryId},
                             {QStringLiteral("targetCount"), targetCount},
                             {QStringLiteral("isCustom"), isCustom},
                             {QStringLiteral("isEnabled"), isEnabled},
                             {QStringLiteral("order"), order},
                             {QStringLiteral("description"), textOrNull(description)}};
}

TasbihItem TasbihItem::fromMap(const OrderedVariantMap &map)
{
    const TasbihFields fields(map, "TasbihItem");
    TasbihItem item;
    fields.text(QStringLiteral("id"), item.id);
    fields.text(QStringLiteral("name"), item.name);
    fields.text(QStringLiteral("arabicText"), item.arabicText);
    fields.text(QStringLiteral("englishText"), item.englishText);
    fields.text(QStringLiteral("categoryId"), item.categoryId);
    // A missing key leaves the default of 33; a stored 0 or -5 is raised to 1 by the next step.
    fields.integer(QStringLiteral("targetCount"), item.targetCount);
    // A dhikr is counted toward at least one recitation, whatever was stored.
    item.targetCount = std::max<qint64>(1, item.targetCount);
    fields.boolean(QStringLiteral("isCustom"), item.isCustom);
    fields.boolean(QStringLiteral("isEnabled"), item.isEnabled);
    fields.integer(QStringLiteral("order"), item.order);
    fields.text(QStringLiteral("description"), item.description);
    return item;
}

OrderedVariantMap TasbihCategory::toMap() const
{
    return OrderedVariantMap{{QStringLiteral("id"), id},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("description"), description},
                             {QStringLiteral("icon"), icon},
                             {QStringLiteral("order"), order}};
}

TasbihCategory TasbihCategory::fromMap(const OrderedVariantMap &map)
{
    const TasbihFields fields(map, "TasbihCategory");
    TasbihCategory category;
    fields.text(QStringLiteral("id"), category.id);
    fields.text(QStringLiteral("name"), category.name);
    fields.text(QStringLiteral("description"), category.description);
    // A missing or null icon keeps the struct's default icon name, whereas a stored empty text
    // replaces it.
    fields.text(QStringLiteral("icon"), category.icon);
    fields.integer(QStringLiteral("order"), category.order);
    return category;
}
