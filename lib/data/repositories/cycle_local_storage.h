#pragma once

#include <QList>
#include <QVariantMap>

#include <QCoroTask>

#include "utils/ordered_variant_map.h"

// The rest periods as one JSON array in the preference "menstrual_cycles".
// Holds nothing itself.
class CycleLocalStorage {
public:
    virtual ~CycleLocalStorage() = default;

    // The stored objects in stored order; none when the key is absent. Fails
    // when the text is not a JSON array of objects.
    virtual QCoro::Task<QList<QVariantMap>> readCycles();
    // Replaces the stored list; a failing store reaches the caller.
    virtual QCoro::Task<> writeCycles(QList<OrderedVariantMap> cycles);
};
