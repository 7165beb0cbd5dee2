#pragma once

#include <QString>

// The value with exactly that many decimals, rounded on its exact binary
// value with a half-way value rounded away from zero (2.03125 → "2.0313",
// -2.03125 → "-2.0313"); a negative value keeps its minus sign.
QString fixedDecimals(double value, int decimals);
// "latitude, longitude", each with that many decimals.
QString coordinateLabel(double latitude, double longitude, int decimals);
