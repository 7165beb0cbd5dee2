#pragma once

#include <string>
#include <string_view>
#include <vector>

// GDI+ looks for a glyph only in the face a font was made from (private faces
// included) and draws a box where that face has none: "Shaʿban" in the
// private serif face lost its ʿ. Texts are therefore cut into runs, each
// drawn in the first face that has its characters.

struct FaceRun {
    std::wstring_view text;
    std::wstring family; // the asked family, or the stand-in that has the run's characters
};

// The runs of a text in order, neighbours in the same face joined. A
// character no face has stays with the asked family, as do surrogate pairs
// and invisible format characters; a combining mark stays with its base.
std::vector<FaceRun> FaceRuns(std::wstring_view text, const wchar_t *family, bool bold);

// Whether the face GDI+ draws a family with (the private face, the installed
// one, or the generic sans-serif standing in for a missing one) has a glyph
// for every character of the text. Characters outside the Basic Multilingual
// Plane count as present: the face's character map is read for that plane
// only.
bool FaceHasGlyphs(const wchar_t *family, bool bold, std::wstring_view text);
