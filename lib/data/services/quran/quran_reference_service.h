#pragma once

// Topics and tajweed reference data of the Quran.
class QuranReferenceService {
public:
    virtual ~QuranReferenceService() = default;
};
