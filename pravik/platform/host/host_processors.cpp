#include "pravik/platform/host/host_processors.h"

#include <sched.h>
#include <unistd.h>

#include "pravik/platform/platform_errors.h"

namespace pravik::platform::host {

namespace {

std::uint64_t MaskOf(const cpu_set_t& set)
{
    std::uint64_t mask = 0;
    for (unsigned cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= std::uint64_t{1} << cpu;
        }
    }
    return mask;
}

std::uint64_t CurrentThreadMask()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? MaskOf(set) : 0;
}

}  // namespace

CpuidRegisters HostProcessors::Cpuid(std::uint32_t leaf, std::uint32_t subleaf)
{
    CpuidRegisters registers;
    asm volatile("cpuid"
                 : "=a"(registers.eax), "=b"(registers.ebx), "=c"(registers.ecx), "=d"(registers.edx)
                 : "a"(leaf), "c"(subleaf));
    return registers;
}

bool HostProcessors::CpuidSupported()
{
    constexpr std::uint64_t kIdFlag = 0x200000;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    asm volatile(
        "pushfq\n\t"
        "popq %0\n\t"
        "movq %0, %1\n\t"
        "xorq %2, %1\n\t"
        "pushq %1\n\t"
        "popfq\n\t"
        "pushfq\n\t"
        "popq %1\n\t"
        "pushq %0\n\t"
        "popfq"
        : "=&r"(before), "=&r"(after)
        : "r"(kIdFlag)
        : "cc");
    return ((before ^ after) & kIdFlag) != 0;
}

std::uint32_t HostProcessors::ProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<std::uint32_t>(count) : 1;
}

std::uint64_t HostProcessors::ThreadAffinity()
{
    return CurrentThreadMask();
}

bool HostProcessors::ApplyToThread(std::uint64_t mask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned cpu = 0; cpu < 64; ++cpu) {
        if ((mask >> cpu) & 1) {
            CPU_SET(cpu, &set);
        }
    }
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

std::uint64_t& HostProcessors::ProcessMask()
{
    static std::uint64_t mask = CurrentThreadMask();
    return mask;
}

std::uint64_t HostProcessors::SetThreadAffinity(std::uint64_t mask, std::uint32_t* error)
{
    const std::uint64_t previous = CurrentThreadMask();
    if (mask == 0 || (mask & ~ProcessMask()) != 0 || !ApplyToThread(mask)) {
        *error = kErrorInvalidParameter;
        return 0;
    }
    return previous;
}

std::uint64_t HostProcessors::ProcessAffinity()
{
    return ProcessMask();
}

bool HostProcessors::SetProcessAffinity(std::uint64_t mask, std::uint32_t* error)
{
    if (mask == 0 || !ApplyToThread(mask)) {
        *error = kErrorInvalidParameter;
        return false;
    }
    ProcessMask() = mask;
    return true;
}

}  // namespace pravik::platform::host
