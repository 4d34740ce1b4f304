#include "pravik/hwaccess/tools/mmio_win.h"

#include "pravik/hwaccess/tools/thread_pin.h"
#include "pravik/platform/mapped_memory.h"

namespace {

std::uint64_t Combine(std::uint32_t low, std::uint32_t high)
{
    return (std::uint64_t{high} << 32) | low;
}

}  // namespace

MMIO_win::MMIO_win(const ProcessorRecord* processor) : m_access(processor) {}

void MMIO_win::setCPU(const ProcessorRecord* processor)
{
    m_access.SetProcessor(processor);
}

// A request that did not go through is a failure, and the outputs keep their values.
std::uint32_t MMIO_win::map(std::uint32_t physLow, std::uint32_t physHigh, std::uint32_t length,
                            std::uint64_t* address, std::uint64_t* handle, std::uint32_t mode)
{
    MappedRange range;
    RequestStatus status;
    const std::uint8_t flag = mode == 1 ? 0 : 1;
    if (!m_access.Driver().IoctlMapMemory(physLow, physHigh, length, flag, &range, &status)) {
        return kRequestFailed;
    }
    if (status.driverStatus != 0) {
        return status.driverStatus;
    }
    *address = range.address;
    *handle = range.handle;
    return 0;
}

std::uint32_t MMIO_win::unmap(std::uint32_t, std::uint32_t, std::uint32_t handleLow, std::uint32_t handleHigh)
{
    RequestStatus status;
    if (!m_access.Driver().IoctlUnmapMemory(Combine(handleLow, handleHigh), &status)) {
        return kRequestFailed;
    }
    return status.driverStatus;
}

template <typename Access>
bool MMIO_win::WithMappedDWord(std::uint32_t physHigh, std::uint32_t physLow, bool noPin, Access access)
{
    const ThreadPin pin(m_access.Processor(), noPin);
    MappedRange range;
    RequestStatus status;
    const bool called = m_access.Driver().IoctlMapMemory(physLow, physHigh, 4, 1, &range, &status);
    if (!Succeeded(called, status)) {
        return false;
    }
    access(range.address);
    m_access.Driver().IoctlUnmapMemory(range);
    return true;
}

bool MMIO_win::readDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t* value, bool noPin)
{
    return WithMappedDWord(physHigh, physLow, noPin,
                           [value](std::uint64_t address) { *value = pravik::platform::Read32(address); });
}

bool MMIO_win::writeDWord(std::uint32_t physHigh, std::uint32_t physLow, std::uint32_t value, bool noPin)
{
    return WithMappedDWord(physHigh, physLow, noPin,
                           [value](std::uint64_t address) { pravik::platform::Write32(address, value); });
}
