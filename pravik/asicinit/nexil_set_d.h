/* Function set D, the back end of the ASICs with capability bit 293: laid over set A, its
 * installer, its generation for the core's dispatch and the routines its sources share. */
#ifndef PRAVIK_ASICINIT_NEXIL_SET_D_H
#define PRAVIK_ASICINIT_NEXIL_SET_D_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* Writes set D's entries over set A's (set A is installed first). */
void Nexil_InstallSetD(Nexil_Context* context);
/* The initialisation entries of nexil_set_d_entries.c. */
void Nexil_InstallSetDEntries(Nexil_Context* context);

/* Register 0xC200 for (engine, array); 0xFFFFFFFF for all. */
uint32_t Nexil_SetDSelectShaderEngine(Nexil_Context* context, uint32_t engine, uint32_t array);
/* 1 idle, 0 not: 0x2004 bit 31 clear, 0x340D and 0x360D bit 0 set. */
uint32_t Nexil_SetDWaitForGfxIdle(Nexil_Context* context);
/* The bits of the compute units present in (engine, array), read in the ASIC initialisation. */
void Nexil_SetDRecordUnitStatus(Nexil_Context* context);
/* Set A's harvest detection, then set D's flags. */
uint32_t Nexil_SetDDetectHarvest(Nexil_Context* context);

/* Register 0xC200 and its all-engines value. */
enum { NEXIL_SET_D_SELECT = 0xC200 };
#define NEXIL_SET_D_SELECT_ALL 0xE0000000u

#ifdef __cplusplus
}
#endif

#endif
