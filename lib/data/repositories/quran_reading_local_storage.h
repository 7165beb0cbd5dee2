#pragma once

// Storage of the Quran reader's progress and sessions.
class QuranReadingLocalStorage {
public:
    virtual ~QuranReadingLocalStorage() = default;
};
