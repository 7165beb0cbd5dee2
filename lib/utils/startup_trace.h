#pragma once

// Where start-up spends its time, phase by phase, for people and the start
// benchmark. Off unless MIQVERA_START_TRACE is set; then the end of each
// phase is printed once, as it comes, in milliseconds since the runner's main:
//   "start phase <name> at <ms> ms (+<ms since the phase before> ms)"
// The variable may hold the launcher's steady-clock reading in microseconds,
// taken just before it started the process; the time the process took to
// reach main is then the phase "process".
namespace StartupTrace {

// At the top of main: the trace's zero.
void begin();
// The end of a phase; later ends of the same phase are not printed.
void mark(const char *phase);
bool enabled();

} // namespace StartupTrace
