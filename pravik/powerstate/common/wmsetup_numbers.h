/* Number forms the back ends share: the SMC's big-endian words and e^x for the leakage models. */
#ifndef PRAVIK_POWERSTATE_WMSETUP_NUMBERS_H
#define PRAVIK_POWERSTATE_WMSETUP_NUMBERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The 16-bit and 32-bit values with their bytes in the opposite order (host to SMC and back). */
uint16_t ZYM_ByteSwap16(uint16_t value);
uint32_t ZYM_ByteSwap32(uint32_t value);
/* e^x by its series, terms added while at least 1e-9; 1 / e^|x| for negative x. */
double ZYM_Exp(double x);

#ifdef __cplusplus
}
#endif

#endif
