/*
 * Swaps bytes by shifts alone and sums the exponential series without the C math library.
 */
#include "pravik/powerstate/common/wmsetup_numbers.h"

uint16_t ZYM_ByteSwap16(uint16_t value)
{
    return (uint16_t)(value >> 8 | value << 8);
}

uint32_t ZYM_ByteSwap32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

double ZYM_Exp(double x)
{
    const double magnitude = x < 0 ? -x : x;
    double sum = 1.0;
    double term = 1.0;
    uint32_t n;
    for (n = 1;; ++n) {
        term = term * magnitude / n;
        if (term < 1e-9) {
            break;
        }
        sum += term;
    }
    /* The series runs on |x|, so its terms are all positive and none cancel; the reciprocal then
       gives the negative case. */
    return x < 0 ? 1.0 / sum : sum;
}
