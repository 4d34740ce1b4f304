#pragma once

#include "pravik/hwaccess/mmio.h"

class CSMDriverServices;

// Mapping and single dword accesses over the low-level driver. map returns 1 on success and 0
// on failure (callers judge a mapping by its address); mappings stay for the life of the
// process. Without the 64-bit layout a physical address above 4 GB cannot be sent, and the
// access fails.
class MMIO_smdriver : public MMIO {
public:
    MMIO_smdriver(CSMDriverServices* services, bool use64BitRequests);

    // The processor is not used: no request is bound to one.
    void setCPU(const ProcessorRecord* processor) override;
    std::uint32_t map(std::uint32_t physLow, std::uint32_t physHigh, std::uint32_t length,
                      std::uint64_t* address, std::uint64_t* handle, std::uint32_t mode) override;
    // Sends nothing and returns 0.
    std::uint32_t unmap(std::uint32_t addressLow, std::uint32_t addressHigh,
                        std::uint32_t handleLow, std::uint32_t handleHigh) override;
    bool readDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t* value,
                   bool noPin) override;
    bool writeDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t value,
                    bool noPin) override;

private:
    CSMDriverServices* m_pServices;
    bool m_bUse64BitRequests;
};
