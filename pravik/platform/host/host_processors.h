#pragma once

#include "pravik/platform/backend.h"

namespace pravik::platform::host {

// The host's processors. The process affinity mask is the calling thread's mask when the
// process first asks for it (Linux keeps masks per thread).
class HostProcessors : public ProcessorOps {
public:
    CpuidRegisters Cpuid(std::uint32_t leaf, std::uint32_t subleaf) override;
    bool CpuidSupported() override;
    std::uint32_t ProcessorCount() override;
    std::uint64_t ThreadAffinity() override;
    std::uint64_t SetThreadAffinity(std::uint64_t mask, std::uint32_t* error) override;
    std::uint64_t ProcessAffinity() override;
    bool SetProcessAffinity(std::uint64_t mask, std::uint32_t* error) override;

private:
    bool ApplyToThread(std::uint64_t mask);
    std::uint64_t& ProcessMask();
};

}  // namespace pravik::platform::host
