#pragma once

#include <chrono>

// The Moonsighting Committee Worldwide's seasonal lengths of twilight, in
// minutes: how long before sunrise Fajr begins and how long after sunset Isha
// begins (the "general" evening twilight). Source: Syed Khalid Shaukat,
// "Fajr and Isha", Moonsighting Committee Worldwide (moonsighting.com): the
// length is linear in the days since the winter solstice between four values
// a, b, c, d that grow with the latitude, read at 0, 91, 137 and 183 days.
namespace moonsighting {

double morningTwilightMinutes(double latitude, std::chrono::year_month_day day);
double eveningTwilightMinutes(double latitude, std::chrono::year_month_day day);

} // namespace moonsighting
