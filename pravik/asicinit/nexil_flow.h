/* The steps the entry points run, in their order. A per-generation step calls the function of
 * set A, C or B (nexil_generation.h), or the function table's entry for the others. */
#ifndef PRAVIK_ASICINIT_NEXIL_FLOW_H
#define PRAVIK_ASICINIT_NEXIL_FLOW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

uint32_t Nexil_RunAdapterSetup(Nexil_Context* context);
/* After the record was taken over; the initialised bit is the caller's. */
uint32_t Nexil_RunAsicInit(Nexil_Context* context);
uint32_t Nexil_RunPostAsicInit(Nexil_Context* context);
uint32_t Nexil_RunFinish(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
