#pragma once
// Choice of the tick distance of a linear axis and of the number of label decimals.

// First tick, signed distance between labelled ticks and the number of minor intervals per
// distance (1, 4 or 5).
struct TTickInterval {
    long double First = 0;
    long double Distance = 0;
    int MinorIntervals = 1;
};

// The largest of 1, 2 or 5 times a power of ten that still gives at least minTicks intervals
// over low..high (high may be below low: the distance is then negative), and the first multiple
// of it at or beyond low, allowing a thousandth of the distance before low.
TTickInterval TickInterval(int minTicks, double low, double high);

// Label decimals of a linear axis: decPlaces itself unless it is -2 or -3 (automatic), which
// give -1 (exponent form) for very large or very small spans and otherwise fewer decimals the
// larger the span.
int AutoDecimals(int decPlaces, double high, double low);

// Label decimals of a logarithmic axis: decPlaces itself unless it is -2 (automatic).
int AutoDecimalsLog(int decPlaces, double lo, double hi);
