#pragma once

#include <QString>

#include <optional>

// Which row of a list is loading its audio and which is playing, each by the
// row's key; at most one of each.
struct RowAudioState {
    std::optional<QString> loading;
    std::optional<QString> playing;

    bool operator==(const RowAudioState &) const = default;
    bool any() const { return loading || playing; }
    // The row's button stops what it started rather than starting again.
    bool holds(const QString &key) const { return loading == key || playing == key; }
};
