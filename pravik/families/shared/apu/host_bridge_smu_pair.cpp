#include "pravik/families/shared/apu/host_bridge_smu_pair.h"

#include <ostream>
#include <stdexcept>

#include "pravik/base/device_access.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"

namespace pravik::host_bridge_smu {
namespace {

constexpr std::uint8_t kHostBridgeDevFn = 0;
constexpr std::uint32_t kSmuIndex = 0xB8;
constexpr std::uint32_t kSmuData = 0xBC;

constexpr std::uint32_t kGnbWindow = 0xE0001A00;
constexpr std::uint32_t kGnbFirst = 0x180;
constexpr std::uint32_t kGnbLast = 0x27F;
constexpr std::uint32_t kRegisterWindow = 0x80080000;
constexpr std::uint32_t kIndexLimit = 0x10000;

bool PairAccess(CDeviceAccess& access, std::uint32_t address, std::uint32_t* data, bool write)
{
    if (!access.WritePCIConfig32(0, kHostBridgeDevFn, kSmuIndex, address)) {
        return false;
    }
    return write ? access.WritePCIConfig32(0, kHostBridgeDevFn, kSmuData, *data)
                 : access.ReadPCIConfig32(0, kHostBridgeDevFn, kSmuData, data);
}

void LogAccess(const Owner& owner, const char* operation, std::uint32_t address, std::uint32_t data)
{
    Register() << owner.className << "::" << operation << " - offset = 0x" << Hex(address, 8)
               << ", data = 0x" << Hex(data, 8) << std::endl;
}

}  // namespace

std::uint32_t Read(CDeviceAccess& access, const Owner& owner, std::uint32_t address)
{
    std::uint32_t data = 0;
    if (!PairAccess(access, address, &data, false)) {
        throw std::runtime_error(owner.readFailure);
    }
    LogAccess(owner, "SMUINDConfigRegRead32", address, data);
    return data;
}

void Write(CDeviceAccess& access, const Owner& owner, std::uint32_t address, std::uint32_t value)
{
    if (!PairAccess(access, address, &value, true)) {
        throw std::runtime_error(owner.writeFailure);
    }
    LogAccess(owner, "SMUINDConfigRegWrite32", address, value);
}

std::optional<std::uint32_t> WindowAddress(const Owner& owner, const char* operation,
                                           std::uint32_t index, bool gnbWindow)
{
    if (index >= kIndexLimit) {
        Error() << owner.className << "::" << operation << "() - SRBM register at offset 0x"
                << std::hex << index * 4 << std::dec << " out of supported range." << std::endl;
        return std::nullopt;
    }
    const bool gnb = gnbWindow && index >= kGnbFirst && index <= kGnbLast;
    return (gnb ? kGnbWindow : kRegisterWindow) + index * 4;
}

}  // namespace pravik::host_bridge_smu
