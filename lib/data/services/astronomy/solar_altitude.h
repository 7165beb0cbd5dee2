#pragma once

#include <QDateTime>

// The altitude of the Sun's centre above the horizon, in degrees, at a moment
// and a place (degrees, north and east positive). Geometric: no refraction.
double solarAltitudeDegrees(const QDateTime &time, double latitude, double longitude);
