#pragma once

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

#include "analytics_capture.h"
#include "box_store/box_store.h"
#include "data/repositories/iqamah_local_storage.h"

// A store with the box "iqamah_data" open, as start-up leaves it.
class IqamahBoxes {
public:
    IqamahBoxes()
    {
        m_store->openBox("iqamah_data");
        BoxStore::setShared(m_store.get());
    }
    ~IqamahBoxes() { BoxStore::setShared(nullptr); }

    Box &box() { return m_store->box("iqamah_data"); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<BoxStore> m_store = std::make_unique<BoxStore>(m_folder.path());
};

// The box's storage whose writes fail, as on a full disk.
class FailingIqamahStorage : public IqamahLocalStorage {
public:
    QCoro::Task<> writeConfigRaw(QVariantMap) override
    {
        throw std::runtime_error("disk full");
        co_return;
    }
};
