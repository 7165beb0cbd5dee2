#pragma once

#include <QString>

#include <string>
#include <string_view>

// How a typed place name meets a listed one: lower case, accents and other
// marks dropped, the letters people write plainly written so (ø → o, æ → ae,
// ß → ss, ð → d, þ → th, ł → l, ı → i), apostrophes and invisible format
// characters dropped, and every other run of what is neither a letter nor a
// digit made one space. "Tórshavn" and "torshavn" fold alike, as do
// "Saint-Denis" and "saint denis". Not trimmed: a space stays a space.
QString foldedPlaceText(const QString &text);

// Appends foldedPlaceText of a UTF-8 text, quickly for Latin letters.
void appendFoldedPlaceText(std::string &out, std::string_view utf8);

// How place names are compared whole: the folded text with only a–z and 0–9
// kept, so "São Paulo" and "Sao-Paulo" both become "saopaulo".
QString normalizedPlaceName(const QString &text);

// Appends normalizedPlaceName of a UTF-8 name, quickly for Latin letters.
void appendNormalizedName(std::string &out, std::string_view name);
