#pragma once
// Small numeric helpers shared by the components.

#include <QString>
#include <cstdint>
#include <utility>

// Degrees as text: mode 0 "12.50°", mode 1 "12° 30.00'", mode 2 "12° 30' 0.00\"" (decimals
// clamped to 0..8). Never empty.
QString FormatDegrees(int mode, int decimals, double value);

// Largest integer not above value (for values within the 32-bit range; others saturate).
std::int32_t FloorInt(double value);

// Nearest integer with ties to the even one, saturated to the 32-bit range; NaN gives 0.
std::int32_t RoundInt(double value);

inline void ExchangeInt(std::int32_t& a, std::int32_t& b) {
    std::swap(a, b);
}
inline void ExchangeDouble(double& a, double& b) {
    std::swap(a, b);
}
inline void ExchangeExtended(long double& a, long double& b) {
    std::swap(a, b);
}
