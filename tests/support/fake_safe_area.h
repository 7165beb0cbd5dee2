#pragma once

#include "ui/core/safe_area.h"

// The insets of a phone with a notch and a home indicator, so layouts are
// checked against a screen that keeps something at both ends.
class FakeSafeArea : public SafeArea {
public:
    static constexpr SafeAreaInsets kNotchedPhone{47, 34};

    SafeAreaInsets value = kNotchedPhone;
    SafeAreaInsets insets() const override { return value; }
};
