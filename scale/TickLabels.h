#pragma once
// Label texts of numeric ticks: number formatting, user texts and inscripts.

#include "scale/ScaleSettings.h"

#include <QString>

// Texts longer than this are cut.
constexpr int MaxTickLabelLength = 14;

// A tick value as text, padded on the left with blanks to at least width characters.
// decimals >= 0: fixed notation ("12.50", "-3"; magnitudes of 1e36 and more in exponent form).
// decimals < 0: exponent form with two significant digits and a two-digit exponent after a sign
// position (" 1.5E+03", "-2.0E-05"); exponents of three digits show as "********".
QString FormatTickNumber(int width, int decimals, double value);

// The n-th item (from 1) of a list separated by "|"; the last item when there are fewer.
QString UserTickItem(const QString& text, int n);

// The label with the inscript put round it: the part before the first "&" in front, the part
// after it behind; an inscript without "&" goes in front. An empty label stays empty.
QString ApplyInscript(const QString& label, const QString& inscript);

// Text of a labelled tick of a linear axis: value v, label decimals from AutoDecimals, index of
// the tick among the labelled ticks of the pass (from 1, for user texts).
QString LinearTickLabel(const TScaleSettings& s, double v, int decimals, int index);

// Text of a labelled tick of a logarithmic axis: value v = factor * decade (factor 1, 2 or 5),
// label decimals from AutoDecimalsLog, count of the labelled tick in the pass (from 1).
QString LogTickLabel(const TScaleSettings& s, double v, int factor, long double decade,
                     int decimals, int count);
