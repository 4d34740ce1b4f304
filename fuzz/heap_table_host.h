// A power-state manager host over the heap for the fuzz targets of the video BIOS table
// services: every data table answers with the run's bytes, copied at the size their first u16
// declares as the device host copies them, and the run counts the blocks taken and given back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/host.h"

namespace pravik::fuzz {

struct HeapTableRun {
    std::vector<std::uint8_t> table;
    std::size_t allocations = 0;
    std::size_t releases = 0;
};

inline HeapTableRun& HeapRun()
{
    static HeapTableRun run;
    return run;
}

inline void* HeapAllocate(KIVO_Context* /*context*/, std::uint32_t size, std::uint32_t /*kind*/)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    HeapRun().allocations += block != nullptr;
    return block;
}

inline WM_Result HeapRelease(KIVO_Context* /*context*/, void* block)
{
    if (block == nullptr) {
        return WM_Result_Failed;
    }
    ++HeapRun().releases;
    std::free(block);
    return WM_Result_OK;
}

inline WM_Result HeapZero(KIVO_Context* /*context*/, void* block, std::uint32_t size)
{
    std::memset(block, 0, size);
    return WM_Result_OK;
}

inline WM_Result HeapRetrieveTable(KIVO_Context* context, std::uint32_t /*index*/, void** table)
{
    const std::vector<std::uint8_t>& bytes = HeapRun().table;
    if (bytes.size() < 4) {
        return WM_Result_TableNotPresent;
    }
    const std::size_t size = static_cast<std::size_t>(bytes[0] | bytes[1] << 8);
    if (size < 4 || size > bytes.size()) {
        return WM_Result_TableNotPresent;
    }
    void* copy = HeapAllocate(context, static_cast<std::uint32_t>(size), 0);
    std::memcpy(copy, bytes.data(), size);
    *table = copy;
    return WM_Result_OK;
}

inline KIVO_HostFunctions HeapTableHost()
{
    KIVO_HostFunctions host{};
    host.allocateMemory = HeapAllocate;
    host.releaseMemory = HeapRelease;
    host.zeroMemory = HeapZero;
    host.retrieveBiosDataTable = HeapRetrieveTable;
    return host;
}

// The run's table from bytes on, its counts reset.
inline void StartHeapRun(const std::uint8_t* bytes, std::size_t size)
{
    HeapRun() = HeapTableRun{};
    HeapRun().table.assign(bytes, bytes + size);
}

// A zeroed manager bound to a zeroed host context, both kept between runs.
inline ZYM_HwMgr* FreshHeapManager()
{
    static KIVO_Context context;
    static ZYM_HwMgr hwMgr;
    context = {};
    hwMgr = {};
    hwMgr.pKIVO = &context;
    return &hwMgr;
}

inline bool EveryHeapBlockReturned()
{
    return HeapRun().allocations == HeapRun().releases;
}

}  // namespace pravik::fuzz
