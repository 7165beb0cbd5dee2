#pragma once

#include <QByteArray>
#include <QString>

// Drawings in the shape the mushaf's hosts serve them.
namespace quran_drawings {

// A page drawing: per word a group (md-word-<n>, data-surah, data-aya, three
// digits each) whose paths carry fills the way the real pages write them:
// six and three hex digits with and without "#", "none", no fill at all,
// colour only in a style, and a nested group. The words run through the
// ayahs of `surah` from ayah 1, `wordsPerAyah` each, until `words` are drawn.
QString pageDrawing(int surah = 2, int words = 60, int wordsPerAyah = 4);

// A chapter-name glyph: a dark bar 200 × 60.
QByteArray chapterGlyph();

// What a captive portal answers instead of a drawing.
QByteArray htmlPage();

} // namespace quran_drawings
