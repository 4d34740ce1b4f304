#pragma once

#include <cstdint>

#include "pravik/asicinit/host.h"

class CGraphicsDevice;

// The host callbacks the binding hands the ASIC-initialisation library: configuration space,
// the video BIOS image, delays, options from "nexilreg.dat", deferred calls, memory and waits
// over one process-wide current device; "not implemented" stubs for the other slots.
extern "C" {

// Fills a zeroed table: size 368, version 90 and every slot the binding serves.
void DRAVO_FillCallbackTable(DRAVO_CallbackTable* table);
// The device every callback acts on (null: none).
void DRAVO_SetCurrentDevice(CGraphicsDevice* device);

std::uint32_t DRAVO_GetPciConfigData(std::uint32_t client, void* request);
std::uint32_t DRAVO_SetPciConfigData(std::uint32_t client, void* request);
std::uint32_t DRAVO_GetOwnPciConfigData(std::uint32_t client, void* request);
std::uint32_t DRAVO_SetOwnPciConfigData(std::uint32_t client, void* request);
std::uint32_t DRAVO_ReadRomImage(std::uint32_t client, void* request);
std::uint32_t DRAVO_Delay(std::uint32_t client, std::uint32_t microseconds);
std::uint32_t DRAVO_GetRegistrykey(std::uint32_t client, void* request);
std::uint32_t DRAVO_ExecuteCallback(std::uint32_t client, void* request);
std::uint32_t DRAVO_AllocateMemory(std::uint32_t client, void* request);
std::uint32_t DRAVO_FreeMemory(std::uint32_t client, void* request);
std::uint32_t DRAVO_WaitFor(std::uint32_t client, void* request);
// Calls the condition until it answers non-zero, at most 101 times: 0, or 118.
std::uint32_t DRAVO_PollCondition(DRAVO_WaitCondition condition, void* argument);
std::uint32_t DRAVO_QueryReturnsOne(std::uint32_t client, void* request);
}

namespace pravik::asicinit {

// Frees the blocks the library allocated through the host and did not free; the binding
// calls it after each run, as the library has no entry point that releases them.
void ReleaseRunMemory();
// Blocks the library holds through the host now.
std::uint32_t RunMemoryBlocks();
// The largest block the host hands out.
inline constexpr std::uint64_t kLargestHostBlock = 16u << 20;

}  // namespace pravik::asicinit
