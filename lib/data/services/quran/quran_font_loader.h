#pragma once

// Loads the per-page fonts of the mushaf. There is one loader per process.
class QuranFontLoader {
public:
    static QuranFontLoader &instance();

    QuranFontLoader(const QuranFontLoader &) = delete;
    QuranFontLoader &operator=(const QuranFontLoader &) = delete;

private:
    QuranFontLoader() = default;
};
