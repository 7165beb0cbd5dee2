#pragma once

#include <memory>
#include "data/services/content_pack_service.h"

// Du'a content read from the du'a pack's database.
class DuaRepository {
public:
    explicit DuaRepository(std::shared_ptr<ContentPackService> contentPack)
        : m_contentPack(std::move(contentPack))
    {
    }
    virtual ~DuaRepository() = default;

private:
    std::shared_ptr<ContentPackService> m_contentPack;
};
