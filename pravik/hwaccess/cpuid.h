#pragma once

#include <cstdint>

#include "pravik/hwaccess/processor_record.h"

// The CPUID instruction on one processor; regs receive EAX, EBX, ECX, EDX.
class CPUID {
public:
    virtual ~CPUID() = default;
    virtual void setCPU(const ProcessorRecord* processor) = 0;
    virtual bool isSupported() = 0;
    virtual bool execute(std::uint32_t leaf, std::uint32_t regs[4], bool noPin) = 0;
};
