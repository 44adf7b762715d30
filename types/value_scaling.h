// Scaling: the factors A, B and C of a scalar or bitfield turn its raw value r into the value
// it stands for, A x 10^B x (r + C), each factor read as a signed 16-bit number.
#pragma once

#include <cstdint>

struct ScaleFactors {
    int16_t a = 1;
    int16_t b = 0;
    int16_t c = 0;
};

// The factors as a node stores them (16-bit fields, read as signed).
ScaleFactors FactorsOf(uint16_t factorA, uint16_t factorB, uint16_t factorC);

// A x 10^B x (raw + C). A power of ten beyond the range of a double gives infinity or 0.
double ScaledValue(double raw, const ScaleFactors& factors);

// The reverse, rounded: the integer nearest to scaled / (A x 10^B) - C, halves away from zero.
// False when there is none: A is 0, or the quotient is not finite.
bool RawOfScaled(double scaled, const ScaleFactors& factors, double* raw);
