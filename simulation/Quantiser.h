#pragma once
// The converter behind the sampler: a mid-rise quantiser of 1 to 16 bits over the fixed range
// -5 V .. +5 V (the charts' amplitude axis). Values outside the range clip to the outermost
// levels. Plain code.

constexpr int kMinBits = 1;
constexpr int kMaxBits = 16;
constexpr double kQuantiserLowVolts = -5;
constexpr double kQuantiserHighVolts = 5;

// The width of one step, 10 V / 2^bits; 0 for bits outside 1..16.
double QuantiserStep(int bits);

// The level of v: the middle of the step v falls in, low + (k + 1/2) * step with k from 0 to
// 2^bits - 1, so 0 V lies on a step boundary and goes to +step/2 (mid-rise). Bits outside 1..16
// leave v unchanged, and so does NaN.
double Quantise(double v, int bits);

// The theoretical signal-to-quantisation-noise ratio of a full-scale sine, 6.02 N + 1.76 dB.
double TheoreticalSqnrDb(int bits);
