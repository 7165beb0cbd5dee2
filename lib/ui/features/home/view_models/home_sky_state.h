#pragma once

// The scene of the phone home's sky: the prayer period of the moment.
// Before today's Fajr the night is still Isha's; the morning shows Dhuhr's.
enum class HomeSkyState { fajr, dhuhr, asr, maghrib, isha };
