#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pravik/asicinit/host.h"

class CGraphicsDevice;

// The host callbacks the binding hands the ASIC-initialisation library: configuration space,
// the video BIOS image, delays, options from "nexilreg.dat", deferred calls, memory and waits
// over the device of the client handle each call carries (CDravoClient); "not implemented"
// stubs for the other slots.
extern "C" {

// Fills a zeroed table: size 368, version 90 and every slot the binding serves, each behind
// its barrier: an exception that would leave a callback gives an Error line and 1 (0 from the
// load of the mapped window).
void DRAVO_FillCallbackTable(DRAVO_CallbackTable* table);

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

// A device the callbacks reach while the client lives, by the client's handle (never 0, and
// no other live client's), which the binding hands the library for a run. The blocks the
// library allocated through the host for the client and did not free are freed when the
// client ends, as the library has no entry point that releases them.
class CDravoClient {
public:
    explicit CDravoClient(CGraphicsDevice* device);
    ~CDravoClient();
    CDravoClient(const CDravoClient&) = delete;
    CDravoClient& operator=(const CDravoClient&) = delete;

    // The live client of the handle, or null.
    static CDravoClient* Find(std::uint32_t handle);

    std::uint32_t Handle() const { return m_handle; }
    CGraphicsDevice* Device() const { return m_device; }
    // A zeroed block of the client's, or null.
    void* AllocateBlock(std::uint64_t bytes);
    // Frees a block of the client's; another address is left alone.
    void FreeBlock(void* block);
    std::size_t BlockCount() const { return m_blocks.size(); }

private:
    CGraphicsDevice* m_device;
    std::uint32_t m_handle;
    std::vector<void*> m_blocks;
};

// Blocks the library holds through the host now, for every client.
std::uint32_t RunMemoryBlocks();
// The largest block the host hands out.
inline constexpr std::uint64_t kLargestHostBlock = 16u << 20;

}  // namespace pravik::asicinit
