#include "pravik/platform/processor.h"

#include <bit>

#include "pravik/platform/backend.h"
#include "pravik/platform/driver_channel.h"
#include "pravik/platform/platform_errors.h"

namespace pravik::platform {

CpuidRegisters Cpuid(std::uint32_t leaf, std::uint32_t subleaf)
{
    return ActiveBackend().Processors().Cpuid(leaf, subleaf);
}

bool CpuidSupported()
{
    return ActiveBackend().Processors().CpuidSupported();
}

std::uint32_t ProcessorCount()
{
    return ActiveBackend().Processors().ProcessorCount();
}

std::uint32_t CurrentProcessor()
{
    const std::uint64_t mask = ThreadAffinity();
    return mask == 0 ? 0 : static_cast<std::uint32_t>(std::countr_zero(mask));
}

std::uint64_t ThreadAffinity()
{
    return ActiveBackend().Processors().ThreadAffinity();
}

std::uint64_t SetThreadAffinity(std::uint64_t mask)
{
    std::uint32_t error = kErrorSuccess;
    const std::uint64_t previous = ActiveBackend().Processors().SetThreadAffinity(mask, &error);
    if (previous == 0) {
        SetLastError(error);
    }
    return previous;
}

std::uint64_t ProcessAffinity()
{
    return ActiveBackend().Processors().ProcessAffinity();
}

bool SetProcessAffinity(std::uint64_t mask)
{
    std::uint32_t error = kErrorSuccess;
    if (!ActiveBackend().Processors().SetProcessAffinity(mask, &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

}  // namespace pravik::platform
