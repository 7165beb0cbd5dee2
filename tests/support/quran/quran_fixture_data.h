#pragma once

#include <array>
#include <vector>

// The real Quran tables the fixture pack is made from.
namespace quran_fixture_data {

struct ChapterRow {
    int number;
    const char16_t *name;
    const char16_t *arabicName;
    int ayahs;
    int firstPage;
    int lastPage;
};

struct JuzRow {
    int juz;
    int ordinal;
    const char16_t *chapter;
    const char16_t *range;
};

struct AyahText {
    int chapter;
    int ayah;
    const char16_t *text;
    const char16_t *translation;
    // Each word's meaning, '|' between words; none for most ayahs.
    const char16_t *wordMeanings = nullptr;
};

const std::array<ChapterRow, 114> &chapters();
const std::vector<JuzRow> &juzMappings();
// The whole text of chapters 1 and 112 to 114; chapter 112 with its words' meanings.
const std::vector<AyahText> &realAyahs();

} // namespace quran_fixture_data
