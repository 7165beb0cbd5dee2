#pragma once

#include <QString>

// What a run of the runner process left: its exit code (-1 when it crashed or
// was stopped) and what it wrote.
struct RunnerRun {
    int code = -1;
    QString out;
    QString err;
};
