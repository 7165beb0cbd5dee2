#pragma once

class TodayViewModel;

// The day every desktop screen shares: made and loaded on the first lookup,
// kept by the running root for its lifetime; null without a root.
TodayViewModel *runningToday();
