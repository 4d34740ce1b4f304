#pragma once

#include <cstdint>

#include "pravik/hwaccess/processor_record.h"

// Mapping of physical ranges into the process and single mapped dword accesses. map takes the
// low dword of the physical address first; readDWord and writeDWord take the high dword first.
// A mapped address is read and written with the helpers of pravik/platform/mapped_memory.h.
class MMIO {
public:
    virtual ~MMIO() = default;
    virtual void setCPU(const ProcessorRecord* processor) = 0;
    // Returns 0 on success, with the mapped address and the handle for unmap stored.
    virtual std::uint32_t map(std::uint32_t physLow, std::uint32_t physHigh, std::uint32_t length,
                              std::uint64_t* address, std::uint64_t* handle, std::uint32_t mode) = 0;
    virtual std::uint32_t unmap(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t handleLow,
                                std::uint32_t handleHigh) = 0;
    virtual bool readDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t* value, bool noPin) = 0;
    virtual bool writeDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t value, bool noPin) = 0;
};
