#pragma once
// Runs of the simulation for the tests and benchmarks that need their results.
#include "simulation/Simulation.h"

// The samples one run of the simulation holds for signal form and period p.
inline TSampleSet HeldSamples(int form, int p) {
    TSimSettings s;
    s.Signal = form;
    s.Period = p;
    return TSimulation().Run(s).Samples;
}
