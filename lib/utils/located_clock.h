#pragma once

class Clock;

// The clock registered in the service locator (a test's) when there is one,
// else the process-wide clock: for screens built from QML, which cannot be
// handed a clock. The locator keeps a registered clock until it is reset.
Clock *locatedClock();
