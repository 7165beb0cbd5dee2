#pragma once

#include <memory>
#include "data/repositories/tasbih_local_storage.h"

// Dhikr items, categories and daily completion.
class TasbihRepository {
public:
    explicit TasbihRepository(std::shared_ptr<TasbihLocalStorage> storage)
        : m_storage(std::move(storage))
    {
    }
    virtual ~TasbihRepository() = default;

private:
    std::shared_ptr<TasbihLocalStorage> m_storage;
};
