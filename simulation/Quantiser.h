#pragma once
// The converter behind the sampler: a mid-rise quantiser of 1 to 16 bits over the fixed range
// -5 V .. +5 V (the charts' amplitude axis). Values outside the range clip to the outermost
// levels. Plain code.

#include <QString>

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

// One step as the read-outs show it: three significant digits in mV below 1 V ("39.1 mV"), in V
// from 1 V on ("1.25 V"); "-" for bits outside 1..16.
QString QuantiserStepText(int bits);

// The theoretical signal-to-quantisation-noise ratio of a full-scale sine, 6.02 N + 1.76 dB.
double TheoreticalSqnrDb(int bits);

// How much the quantisation error is magnified to be seen on the +-5 V axis: the largest power of
// ten that keeps half a step within 5 V (1 for 1 to 3 bits, 100 for 8 bits, 10000 for 16 bits).
// 1 for bits outside 1..16.
double ErrorMagnification(int bits);
