// Frame-buffer access of a graphics device through a temporary mapping of the memory aperture.
#include <cstring>

#include "pravik/base/device_access.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/mapped_memory.h"

namespace {

std::uint32_t ReadUnit(std::uint64_t address, std::uint32_t size)
{
    switch (size) {
    case 1:
        return pravik::platform::Read8(address);
    case 2:
        return pravik::platform::Read16(address);
    default:
        return pravik::platform::Read32(address);
    }
}

void WriteUnit(std::uint64_t address, std::uint32_t size, std::uint32_t value)
{
    switch (size) {
    case 1:
        pravik::platform::Write8(address, static_cast<std::uint8_t>(value));
        break;
    case 2:
        pravik::platform::Write16(address, static_cast<std::uint16_t>(value));
        break;
    default:
        pravik::platform::Write32(address, value);
        break;
    }
}

bool SupportedAccessSize(std::uint32_t size)
{
    return size == 1 || size == 2 || size == 4;
}

}  // namespace

bool CGraphicsDevice::MemRead(std::uint64_t offset, void* buffer, std::uint32_t length,
                              std::uint32_t accessSize)
{
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    return AccessFrameBuffer("CGraphicsDevice::MemRead()", offset, length, accessSize,
                             [&](std::uint64_t address, std::uint32_t position) {
                                 const std::uint32_t unit = ReadUnit(address, accessSize);
                                 std::memcpy(bytes + position, &unit, accessSize);
                             });
}

bool CGraphicsDevice::MemWrite(std::uint64_t offset, const void* buffer, std::uint32_t length,
                               std::uint32_t accessSize)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    return AccessFrameBuffer("CGraphicsDevice::MemWrite()", offset, length, accessSize,
                             [&](std::uint64_t address, std::uint32_t position) {
                                 std::uint32_t unit = 0;
                                 std::memcpy(&unit, bytes + position, accessSize);
                                 WriteUnit(address, accessSize, unit);
                             });
}

bool CGraphicsDevice::AccessFrameBuffer(const char* caller, std::uint64_t offset,
                                        std::uint32_t length, std::uint32_t accessSize,
                                        const std::function<void(std::uint64_t, std::uint32_t)>& moveUnit)
{
    auto error = Error();
    if (offset > m_FrameBufferWindowSize || length > m_FrameBufferWindowSize - offset) {
        error << caller << " - access to area outside of aperture requested." << std::endl;
        return false;
    }
    const std::uint64_t physical = m_MemoryAperture + offset;
    std::uint64_t mapped = 0;
    const std::uint32_t handle = Access().MapPhysicalMemory(
        static_cast<std::uint32_t>(physical), static_cast<std::uint32_t>(physical >> 32), length,
        &mapped);
    if (handle == 0) {
        error << caller << " - cannot map physical address 0x" << pravik::Hex(physical, 16)
              << std::endl;
        return false;
    }
    bool result = SupportedAccessSize(accessSize);
    if (result) {
        for (std::uint32_t position = 0; position + accessSize <= length; position += accessSize) {
            moveUnit(mapped + position, position);
        }
    } else {
        error << caller << " - access_size = " << accessSize << " not supported." << std::endl;
    }
    if (!Access().UnmapPhysicalMemory(handle)) {
        error << caller << " - error while trying to unmap physical address." << std::endl;
    }
    return result;
}
