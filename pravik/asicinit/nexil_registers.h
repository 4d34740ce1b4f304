/* Register access of the library: direct through the mapped register window or through the
 * memory-mapped index/data pair, the other register spaces behind their pairs, frame-buffer
 * memory through the same window, and register waits through the host's wait. Register
 * indices are dword indices (byte address / 4). Without a mapped register base reads give 0
 * and writes do nothing. */
#ifndef PRAVIK_ASICINIT_NEXIL_REGISTERS_H
#define PRAVIK_ASICINIT_NEXIL_REGISTERS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

uint32_t Nexil_ReadRegister(Nexil_Context* context, uint32_t index);
void Nexil_WriteRegister(Nexil_Context* context, uint32_t index, uint32_t value);
uint32_t Nexil_ReadRegisterDirect(Nexil_Context* context, uint32_t index);
void Nexil_WriteRegisterDirect(Nexil_Context* context, uint32_t index, uint32_t value);
uint32_t Nexil_WriteThenReadRegister(Nexil_Context* context, uint32_t indexA, uint32_t indexB,
                                     uint32_t value);
/* Read-modify-write: the bits of clear cleared, those of set set. Update writes only when the
 * value changes, Modify always; both answer the new value. */
uint32_t Nexil_UpdateRegister(Nexil_Context* context, uint32_t index, uint32_t clear, uint32_t set);
uint32_t Nexil_ModifyRegister(Nexil_Context* context, uint32_t index, uint32_t clear, uint32_t set);
void Nexil_WriteRegisterPair(Nexil_Context* context, uint32_t indexA, uint32_t indexB,
                             uint32_t valueA, uint32_t valueB);
/* A register's change of a list: the bits of clear cleared, those of set set. */
typedef struct NexilRegisterChange {
    uint32_t reg;
    uint32_t clear;
    uint32_t set;
} NexilRegisterChange;

/* The changes in order, each as Nexil_ModifyRegister or Nexil_UpdateRegister. */
void Nexil_ModifyRegisters(Nexil_Context* context, const NexilRegisterChange* changes,
                           size_t count);
void Nexil_UpdateRegisters(Nexil_Context* context, const NexilRegisterChange* changes,
                           size_t count);

/* Index/data pairs; an ASIC without generation bits 194, 271 and 274 goes through the
 * function table's hooks instead. */
uint32_t Nexil_ReadIndexedRegister12(Nexil_Context* context, uint32_t address);
void Nexil_WriteIndexedRegister12(Nexil_Context* context, uint32_t address, uint32_t value);
uint32_t Nexil_ReadIndexedRegister14(Nexil_Context* context, uint32_t address);
void Nexil_WriteIndexedRegister14(Nexil_Context* context, uint32_t address, uint32_t value);
uint32_t Nexil_ReadIndexedRegister2(Nexil_Context* context, uint32_t address);
void Nexil_WriteIndexedRegister2(Nexil_Context* context, uint32_t address, uint32_t value);
uint32_t Nexil_ReadIndexedRegister4(Nexil_Context* context, uint32_t address);
void Nexil_WriteIndexedRegister4(Nexil_Context* context, uint32_t address, uint32_t value);
uint32_t Nexil_ReadIndexedRegister80(Nexil_Context* context, uint32_t address);
void Nexil_WriteIndexedRegister80(Nexil_Context* context, uint32_t address, uint32_t value);
void Nexil_UpdateIndexedRegister3D28(Nexil_Context* context, uint32_t address, uint32_t mask,
                                     uint32_t value);
uint32_t Nexil_ReadIndexedRegister64(Nexil_Context* context, uint32_t address);
uint32_t Nexil_ReadStrapBit(Nexil_Context* context, uint32_t n);
uint32_t Nexil_ReadSelectedRegister(Nexil_Context* context, uint32_t selector, uint32_t n);
void Nexil_WriteSelectedRegister(Nexil_Context* context, uint32_t selector, uint32_t n,
                                 uint32_t value);
/* Entries {register, clear mask, set value} ended by register 0xFFFFFFFF; a clear mask of all
 * ones writes the set value alone. */
void Nexil_WriteRegisterList(Nexil_Context* context, const uint32_t* list);
uint32_t Nexil_ReadRegisterLegacy(Nexil_Context* context, uint32_t index);

void Nexil_ReadFramebuffer(Nexil_Context* context, uint64_t address, void* destination,
                           uint32_t length);
void Nexil_WriteFramebuffer(Nexil_Context* context, uint64_t address, const void* source,
                            uint32_t length);
/* One dword at offset from frame-buffer region base n (0 to 4); nothing for another index or
 * a base that is not placed (all ones). */
void Nexil_WriteFramebufferDword(Nexil_Context* context, uint64_t offset, uint32_t value,
                                 uint32_t baseIndex);

/* A register to wait for. */
typedef struct NexilWaitDescriptor {
    uint32_t reg; /* 0xFFFFFFFF: unused */
    uint32_t mask;
    uint32_t expected;
    uint32_t space; /* selector, or configuration target */
    uint32_t lastValue;
    uint32_t matched;
    void* callbackArgument;
    uint32_t (*callback)(Nexil_Context* context, void* argument);
} NexilWaitDescriptor;

/* Flags of a wait: compare mode and register space. */
enum {
    NEXIL_WAIT_EQUAL = 1,
    NEXIL_WAIT_NOT_EQUAL = 2,
    NEXIL_WAIT_ANY_BIT = 4,
    NEXIL_WAIT_NEVER_SKIPPED = 1u << 20,
    NEXIL_WAIT_SKIPPED_BY_ANY = 1u << 21,
    NEXIL_WAIT_SPACE_DIRECT = 0,
    NEXIL_WAIT_SPACE_INDIRECT_A = 0x04000000,
    NEXIL_WAIT_SPACE_INDIRECT_B = 0x08000000,
    NEXIL_WAIT_SPACE_PAIR_80 = 0x10000000,
    NEXIL_WAIT_SPACE_SELECTED = 0x20000000,
    NEXIL_WAIT_SPACE_PAIR_14 = 0x40000000
};
#define NEXIL_WAIT_SPACE_CONFIG 0x80000000u

/* 0 when every descriptor matched (repeat rounds), 101 when the host's wait gave up, 2 when
 * it refused the request, 1 without a host wait; skipped waits answer 0 at once. */
uint32_t Nexil_WaitForRegisters(Nexil_Context* context, NexilWaitDescriptor* descriptors,
                                uint32_t count, uint32_t repeat, uint32_t flags, uint32_t timeout,
                                uint32_t kind);

/* One register of the direct space: compare mode and skip flags as for the list form. */
uint32_t Nexil_WaitForRegister(Nexil_Context* context, uint32_t reg, uint32_t mask,
                               uint32_t expected, uint32_t flags, uint32_t timeout, uint32_t kind);

#ifdef __cplusplus
}
#endif

#endif
