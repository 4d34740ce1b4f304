#pragma once

#include "pravik/hwaccess/cpuid.h"

class CPUID_win : public CPUID {
public:
    explicit CPUID_win(const ProcessorRecord* processor = nullptr);

    void setCPU(const ProcessorRecord* processor) override;
    // True when bit 21 of EFLAGS can be toggled.
    bool isSupported() override;
    bool execute(std::uint32_t leaf, std::uint32_t regs[4], bool noPin) override;

private:
    std::uint32_t m_processor = 0;
};
