/* Function set C (capability bit 271). */
#ifndef PRAVIK_ASICINIT_NEXIL_SET_C_H
#define PRAVIK_ASICINIT_NEXIL_SET_C_H

#include "pravik/asicinit/nexil_generation.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declares the one generation constant of set C, with C linkage for C++ users. */
extern const NexilGeneration NexilSetCGeneration;

#ifdef __cplusplus
}
#endif

#endif
