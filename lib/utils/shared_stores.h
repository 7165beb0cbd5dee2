#pragma once

#include <stdexcept>

#include "box_store/box_store.h"
#include "preferences/preferences.h"

// An open box of the process's store; throws the store's error when the store
// is not initialised or the box is not open.
inline Box &sharedBox(const QString &name)
{
    BoxStore *store = BoxStore::shared();
    if (!store)
        throw BoxStoreError("the box store is not initialised");
    return store->box(name);
}

// A preference write that did not take stops the work that relied on it.
inline void requireStored(bool written, const QString &key)
{
    if (!written)
        throw PreferencesError("could not store " + key.toStdString());
}

// The process's preferences store; throws when start-up has not opened it.
inline Preferences &sharedPreferences()
{
    Preferences *store = Preferences::shared();
    if (!store)
        throw std::runtime_error("the preferences store is not initialised");
    return *store;
}
