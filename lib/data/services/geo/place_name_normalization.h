#pragma once

#include <QString>

#include <string>
#include <string_view>

// How place names are compared: lower case, common accented letters folded,
// then only a–z and 0–9 kept, so "São Paulo" and "Sao-Paulo" both become
// "saopaulo".
QString normalizedPlaceName(const QString &text);

// Appends normalizedPlaceName of a UTF-8 name, quickly for Latin letters.
void appendNormalizedName(std::string &out, std::string_view name);
