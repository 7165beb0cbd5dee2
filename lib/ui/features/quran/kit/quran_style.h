#pragma once

#include <optional>

#include "ui/core/app_text_style.h"

// The Quran screens' text: Poppins, letter spacing 0, weight 500 unless
// given, and a line height given in logical pixels (height ÷ size as the
// style's factor), 1.5 times the size without one.
AppTextStyle quranStyle(qreal size, std::optional<qreal> height = std::nullopt, int weight = 500);
qreal quranLineHeightFactor(qreal size, std::optional<qreal> height);

// The Quran views' text scale: the user's font scale (0.8 .. 1.0, clamped,
// since the stored value is read unchecked) over 0.8, times the platform's
// own factor. It replaces the phone kit's scale below the Quran views.
double quranTextScale(double fontScale, double platformScale);

// The juz a mushaf page lies in: the last juz starting at or before it;
// 0 below page 1, 30 past page 604.
int quranJuzForPage(int page);
