#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Settings that tests driving the real host from outside give it through its
// environment. Each is read once per process; absent or malformed means off.
// Only test builds (MIQVERA_TEST_SEAMS) compile this file and read them, so
// a user's host never has them on.

// Milliseconds added to the real time, so the host's clock runs at normal
// speed from a moment the test chose.
inline constexpr wchar_t kClockOffsetVariable[] = L"MIQVERA_CLOCK_OFFSET_MS";
// A file that takes one line per sound call instead of the sound system.
inline constexpr wchar_t kSoundRecordVariable[] = L"MIQVERA_SOUND_RECORD";

// The widest offset taken, 100 years either way: far enough for any test,
// and the clock's arithmetic stays far from overflowing.
inline constexpr int64_t kMaxClockOffsetMs = int64_t{36525} * 24 * 60 * 60 * 1000;

// The variable's value as it stands now; absent when it is not set or is
// longer than Windows lets a variable be.
std::optional<std::wstring> ReadEnvironmentText(const wchar_t *name);

// A decimal signed 64-bit number of milliseconds of at most
// kMaxClockOffsetMs either way; anything else (empty, spaces, other
// characters, too large) is 0.
int64_t ParseClockOffset(std::wstring_view text);

// kClockOffsetVariable parsed now; 0 when it is absent or malformed.
int64_t ClockOffsetFromEnvironment();

// Appends "<nowMs> play <sound>" (a null sound: "<nowMs> stop") as one UTF-8
// line to the file, nowMs being the host's clock, so a test can tell how long
// a sound played by the clock it pinned. A file that cannot be written loses
// the line: the record is for tests and must never stop the host.
void AppendSoundRecord(const std::wstring &file, const wchar_t *sound, int64_t nowMs);
