#pragma once

#include <QString>

#include <stdexcept>

// A file name that would leave the tajweed audio folder.
class QuranAssetNameError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The asset names of the study reference's offline files.
class QuranBundledAssets {
public:
    QuranBundledAssets() = delete;

    static QString root() { return QStringLiteral("assets/quran_resources"); }
    static QString tajweedRules() { return root() + QStringLiteral("/core/tajweed_rules.json"); }
    static QString topicsDatabase() { return root() + QStringLiteral("/core/qurantopics.db"); }

    // The example recording's asset path: the root, "/tajweed_audio/" and the
    // file name. The name comes from a data file, so one that is empty or
    // holds a path separator or ".." is refused with QuranAssetNameError.
    static QString tajweedAudio(const QString &fileName);
};
