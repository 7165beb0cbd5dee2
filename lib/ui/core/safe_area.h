#pragma once

// The parts of a phone's screen that the system keeps for itself (the
// status bar and notch above, the home indicator below), in logical pixels.
struct SafeAreaInsets {
    double top = 0;
    double bottom = 0;
    bool operator==(const SafeAreaInsets &) const = default;
};

class SafeArea {
public:
    virtual ~SafeArea() = default;
    virtual SafeAreaInsets insets() const = 0;
};

// A window on this machine reaches every edge it has: nothing is kept.
class WindowSafeArea : public SafeArea {
public:
    SafeAreaInsets insets() const override { return {}; }
};
