#pragma once

#include <QMetaType>

#include <optional>

#include "domain/models/quran/quran_reading_progress.h"

// What the mushaf answers the reader that opened it when it closes.
struct QuranMushafResult {
    // The session's saved place when the mushaf closed; none when none was
    // ever saved.
    std::optional<QuranReadingPosition> position;
    // The user chose to go back to the Quran home: the opener closes too.
    bool home = false;

    friend bool operator==(const QuranMushafResult &, const QuranMushafResult &) = default;
};
Q_DECLARE_METATYPE(QuranMushafResult)
