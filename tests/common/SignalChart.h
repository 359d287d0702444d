#pragma once
// The items of the program's original-signal chart, for chart tests that want a realistic
// picture: the designed "Sine" (4 V, 4 MHz) at 4096 points over 1000 ns in the data colour,
// and red sampling ticks of -1 V .. +1 V every 10 ns.
#include "rchart/RChart.h"

#include <cmath>
#include <numbers>

inline void AddSineWithTicks(TRChart& chart) {
    chart.MoveTo(0, 0);
    for (int i = 1; i <= 4096; ++i) {
        const double t = i * 1000.0 / 4096;
        chart.DrawTo(t, 4 * std::sin(std::numbers::pi * t / 125));
    }
    chart.SetDataColor(clRed);
    for (int s = 0; s < 1000; s += 10) chart.Line(s, -1, s, 1);
}
