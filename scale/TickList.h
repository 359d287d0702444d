#pragma once
// TTickList: the tick values of the last draw pass, in drawing order, at most 50 of them.

#include <array>

class TTickList {
public:
    static constexpr int Capacity = 50;

    void Clear() {
        fValues.fill(0);
        fCount = 0;
    }
    // Records a value; once 50 are held, later ticks are drawn but not recorded.
    void Append(double v) {
        if (fCount < Capacity) fValues[fCount++] = v;
    }
    int NumTicks() const { return fCount; }
    // The n-th recorded value, n counted from 1; 0 when n is outside 1..NumTicks.
    double TickPos(int n) const { return (n >= 1 && n <= fCount) ? fValues[n - 1] : 0.0; }

private:
    std::array<double, Capacity> fValues{};
    int fCount = 0;
};
