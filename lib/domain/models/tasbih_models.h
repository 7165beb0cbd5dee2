#pragma once

#include <QString>

#include <optional>

#include "utils/ordered_variant_map.h"

// One dhikr the counter can cycle through. isEnabled and order are carried
// through every read and write but decide nothing: the enabled id list says
// what the counter uses, and items keep the order of the stored list.
struct TasbihItem {
    QString id;
    QString name;
    QString arabicText;
    QString englishText;
    QString categoryId;
    qint64 targetCount = 33;
    bool isCustom = false;
    bool isEnabled = true;
    qint64 order = 0;
    std::optional<QString> description;

    // Ten keys in field order; a missing description is written as null.
    OrderedVariantMap toMap() const;
    // Missing or null keys take the defaults above; a present value of
    // another type throws std::invalid_argument.
    static TasbihItem fromMap(const OrderedVariantMap &map);

    friend bool operator==(const TasbihItem &, const TasbihItem &) = default;
};

struct TasbihCategory {
    QString id;
    QString name;
    QString description;
    // An icon name such as "mosque".
    QString icon = QStringLiteral("radio_button_checked");
    qint64 order = 0;

    OrderedVariantMap toMap() const;
    static TasbihCategory fromMap(const OrderedVariantMap &map);

    friend bool operator==(const TasbihCategory &, const TasbihCategory &) = default;
};

// Today's dhikr progress; (0, 0) is a day without enabled items.
struct DailyDhikrProgress {
    qint64 completed = 0;
    qint64 total = 0;

    friend bool operator==(const DailyDhikrProgress &, const DailyDhikrProgress &) = default;
};
