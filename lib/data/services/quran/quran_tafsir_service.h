#pragma once

// Loads tafsir texts, with a cache that starts empty.
class QuranTafsirService {
public:
    virtual ~QuranTafsirService() = default;
};
