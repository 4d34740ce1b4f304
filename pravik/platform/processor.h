#pragma once

#include <cstdint>

// The processors: CPUID and the affinity masks of the calling thread and of the process.
namespace pravik::platform {

struct CpuidRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

// CPUID on the processor the calling thread runs on.
CpuidRegisters Cpuid(std::uint32_t leaf, std::uint32_t subleaf = 0);
// True when bit 21 of EFLAGS can be toggled.
bool CpuidSupported();

std::uint32_t ProcessorCount();
// The lowest processor of the calling thread's affinity mask.
std::uint32_t CurrentProcessor();

std::uint64_t ThreadAffinity();
// Returns the previous mask, or 0 (LastError set) when the mask is refused.
std::uint64_t SetThreadAffinity(std::uint64_t mask);
std::uint64_t ProcessAffinity();
bool SetProcessAffinity(std::uint64_t mask);

}  // namespace pravik::platform
