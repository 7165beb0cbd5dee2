#pragma once

// What the operating system says about the look of text: its text scale at
// size 1 (Windows' "Make text bigger"). Linux has no such setting: 1.0.
class SystemAppearance {
public:
    virtual ~SystemAppearance() = default;
    virtual double textScale() const = 0;
};

class LinuxSystemAppearance : public SystemAppearance {
public:
    double textScale() const override { return 1.0; }
};
