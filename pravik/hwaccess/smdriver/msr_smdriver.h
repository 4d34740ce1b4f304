#pragma once

#include "pravik/hwaccess/msr.h"

class CSMDriverServices;

// Model-specific registers over the low-level driver, always of processor 0: the process and
// the calling thread are bound to it for the request, then the process mask is given back. The
// masks and the object's processor are not used.
class MSR_smdriver : public MSR {
public:
    explicit MSR_smdriver(CSMDriverServices* services);

    // The processor is not used: no request is bound to one.
    void setCPU(const ProcessorRecord* processor) override;
    bool read(std::uint32_t msr, std::uint32_t* high, std::uint32_t* low, std::uint32_t maskHigh,
              std::uint32_t maskLow, bool noPin) override;
    bool write(std::uint32_t msr, std::uint32_t high, std::uint32_t low, std::uint32_t maskHigh,
               std::uint32_t maskLow, bool noPin) override;
    bool query() override;

private:
    CSMDriverServices* m_pServices;
};
