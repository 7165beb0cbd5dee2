#pragma once

#include "runner_options.h"

// Runs --background-task or --widget-dump in this process: the application's
// start-up without a window, in the phone edition, then the command. Returns
// the process's exit code.
int runBackgroundCommand(const RunnerOptions &options);
