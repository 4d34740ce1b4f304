/* Function sets B (capability bit 194) and C (bit 271): they install nothing; the core calls
 * their functions through their generation records. Set C shares most of set B's functions,
 * which take the set they act for. */
#ifndef PRAVIK_ASICINIT_NEXIL_SET_B_H
#define PRAVIK_ASICINIT_NEXIL_SET_B_H

#include <stdint.h>

#include "pravik/asicinit/nexil_generation.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

extern const NexilGeneration NexilSetBGeneration;

typedef enum NexilSetKind { NEXIL_SET_B = 0, NEXIL_SET_C = 1 } NexilSetKind;

uint32_t Nexil_SetBGetPcieLinkCaps(Nexil_Context* context);
void Nexil_SetBReadMemoryBusWidth(Nexil_Context* context);
void Nexil_SetBReadShaderConfig(Nexil_Context* context, NexilSetKind set);
uint64_t Nexil_SetBGetFramebufferBase(Nexil_Context* context);
uint32_t Nexil_SetBGetIdleCondition(Nexil_Context* context, NexilIdleCondition* condition);
void Nexil_SetBReadControllerStates(Nexil_Context* context, uint32_t integratedRegister);
uint32_t Nexil_SetBReferenceClock(Nexil_Context* context, uint32_t integratedRegister);
/* The effective channel index and the memory placement of slot 11. */
void Nexil_SetBPlaceMemoryChannels(Nexil_Context* context);
void Nexil_SetBBlankDisplays(Nexil_Context* context, NexilSetKind set, uint32_t* blanked);
void Nexil_SetBUnblankDisplays(Nexil_Context* context, NexilSetKind set, uint32_t blanked);
/* The new frame-buffer location word of the region, and whether 0x809 changes; writes it. */
uint32_t Nexil_SetBRelocateFramebuffer(Nexil_Context* context, uint64_t* base, uint64_t* oldStart);
void Nexil_SetBMoveAddress(Nexil_Context* context, uint32_t high, uint32_t low, uint64_t base,
                           uint64_t oldStart, int changed, uint32_t keptLowBits);
uint32_t Nexil_SetBAddressStep(Nexil_Context* context, NexilSetKind set);
uint32_t Nexil_SetBLinkStep(Nexil_Context* context, NexilSetKind set);
uint32_t Nexil_SetBPortStep(Nexil_Context* context, NexilSetKind set);
uint32_t Nexil_SetBUpllStep(Nexil_Context* context, NexilSetKind set);
void Nexil_SetBWriteSaveList(Nexil_Context* context);
uint32_t Nexil_SetBSaveListStart(Nexil_Context* context, int writeAddresses);
uint32_t Nexil_SetBHarvest(Nexil_Context* context, NexilSetKind set);
uint32_t Nexil_SetBPrepareLinkWidth(Nexil_Context* context, NexilSetKind set);
/* The integrated parts' clock programming of one clock: 0, or 1. */
uint32_t Nexil_SetBProgramClock(Nexil_Context* context, uint32_t divider, uint32_t status,
                                uint32_t clock);
/* Slot 65 of sets B and C: save-area size, table set, register list. */
void Nexil_SetBFillSaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list,
                                   uint32_t saveAreaSize, const uint32_t* registers,
                                   uint32_t count);
void Nexil_RestoreRegister1503(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
