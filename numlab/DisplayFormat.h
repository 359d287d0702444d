#pragma once
// The text a numeric read-out shows for a value: thirteen display formats, the decimal separator
// and the forced plus sign. Plain code, callable without a window.

#include <QString>
#include <cstdint>
#include <optional>

// How a read-out formats its value. The order is part of the stored-layout format.
enum TDisplay : std::uint8_t {
    dtFloat,    // general notation with Precision significant digits
    dtFixP,     // fixed point with Precision decimals
    dtExp,      // scientific, Precision significant digits, exponent "E+004"
    dtHex,      // last min(Precision, 8) hexadecimal digits of the 32-bit pattern
    dtZeroInt,  // integer zero-padded to Precision digits
    dtInt,      // integer
    dtDateTime, // date-time by the pattern DTFormat
    dtState,    // the fixed StateText
    dtBin,      // last min(Precision, 32) binary digits of the 32-bit pattern
    dtOct,      // last min(Precision, 11) octal digits of the 32-bit pattern
    dtDeg,      // degrees with Precision decimals
    dtDegMin,   // whole degrees and minutes with Precision decimals
    dtDegMinSec // whole degrees, whole minutes and seconds with Precision decimals
};

struct TDisplayOptions {
    TDisplay DisplayType = dtFixP;
    int Precision = 2;
    bool Comma = false;         // "," as the decimal separator instead of "."
    bool ForcePlusSign = false; // "+" before positive values
    QString DTFormat = QStringLiteral("mmm-dd, yyyy");
    QString StateText = QStringLiteral("undefined");
};

// The text of a value, or nothing when the value is outside the range its format can show
// (the read-out then shows its overflow indicator). Besides the documented range checks of the
// integer formats, NaN and infinities are out of range for every format but dtState, and so are
// dtInt values beyond the 64-bit integer range and dates outside the years 1..9999.
std::optional<QString> FormatDisplayValue(double value, const TDisplayOptions& options);
