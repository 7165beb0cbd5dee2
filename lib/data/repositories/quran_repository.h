#pragma once

#include <memory>
#include "data/services/content_pack_service.h"

// The Quran text read from the Quran pack's database.
class QuranRepository {
public:
    explicit QuranRepository(std::shared_ptr<ContentPackService> contentPack)
        : m_contentPack(std::move(contentPack))
    {
    }
    virtual ~QuranRepository() = default;

private:
    std::shared_ptr<ContentPackService> m_contentPack;
};
