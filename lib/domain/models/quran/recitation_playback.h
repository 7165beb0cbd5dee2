#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>

#include "domain/models/quran/recitation_audio.h"

// The ayah and the word being recited; word 0 when no particular word is known.
struct ActiveWordInfo {
    QString verseKey;
    qint64 wordPosition = 0;

    friend bool operator==(const ActiveWordInfo &, const ActiveWordInfo &) = default;
};

inline size_t qHash(const ActiveWordInfo &info, size_t seed = 0) noexcept
{
    return qHash(info.verseKey, seed) ^ qHash(info.wordPosition, seed);
}

template <>
struct std::hash<ActiveWordInfo> {
    size_t operator()(const ActiveWordInfo &info) const noexcept { return qHash(info); }
};

// How a reciter's audio follows the text, in the order the reciter sheets
// show the groups.
enum class ReciterPlaybackMode { wordByWord, ayahByAyah, continuous };

// Without a folder the word-timed service plays the reciter, whatever else
// it is marked as.
ReciterPlaybackMode reciterPlaybackMode(const Reciter &reciter);
// The group's heading in the reciter sheets.
QString reciterPlaybackModeHeading(ReciterPlaybackMode mode);
// "ReciterPlaybackMode.wordByWord" and the like.
QString toString(ReciterPlaybackMode mode);
