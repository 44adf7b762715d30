// Scaling between the raw and the scaled value of a node.
#include "types/value_scaling.h"

#include <cmath>

namespace {

// x x 10^exponent, dividing by the power for a negative exponent so that a scaled value such as
// 21.5 = 215 x 10^-1 comes out as near as a double can hold it (10^k is exact up to k = 22,
// whereas 10^-1 is not). 0 stays 0 whatever the exponent.
double TimesPowerOfTen(double x, int32_t exponent) {
    if (x == 0) return 0;
    const double power = std::pow(10.0, std::abs(exponent));
    return exponent >= 0 ? x * power : x / power;
}

}  // namespace

ScaleFactors FactorsOf(uint16_t factorA, uint16_t factorB, uint16_t factorC) {
    return {static_cast<int16_t>(factorA), static_cast<int16_t>(factorB),
            static_cast<int16_t>(factorC)};
}

double ScaledValue(double raw, const ScaleFactors& factors) {
    // A x (raw + C) is exact: both factors are far below 2^53.
    return TimesPowerOfTen(factors.a * (raw + factors.c), factors.b);
}

bool RawOfScaled(double scaled, const ScaleFactors& factors, double* raw) {
    if (factors.a == 0) return false;
    const double unscaled = TimesPowerOfTen(scaled, -int32_t{factors.b}) / factors.a - factors.c;
    if (!std::isfinite(unscaled)) return false;
    *raw = std::round(unscaled);
    return true;
}
