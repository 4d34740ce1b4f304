#pragma once

#include "pravik/hwaccess/memory.h"

class CSMDriverServices;

// Reads of memory at kernel virtual addresses over the low-level driver; writes are not served.
// Without the 64-bit layout an address above 4 GB cannot be sent, and the read fails.
class memory_smdriver_kva : public memory {
public:
    memory_smdriver_kva(CSMDriverServices* services, bool use64BitRequests);

    // The processor is not used: no request is bound to one.
    void setCPU(const ProcessorRecord* processor) override;
    bool read(std::uint32_t high, std::uint32_t low, std::uint8_t* buffer, std::uint32_t length,
              bool noPin) override;
    // False, nothing sent.
    bool write(std::uint32_t high, std::uint32_t low, const std::uint8_t* buffer,
               std::uint32_t length, bool noPin) override;
    // Not served by this driver: an Error line and false.
    bool searchMemory(std::int32_t start, std::uint32_t rangeLength, const std::uint8_t* pattern,
                      std::uint32_t patternLength, std::uint32_t step, std::uint8_t* out,
                      std::uint32_t outLength, std::uint32_t* found, bool noPin) override;

private:
    CSMDriverServices* m_pServices;
    bool m_bUse64BitRequests;
};
