#include "pravik/families/calvik/calvik_gnb_only_graphics_device.h"

#include <memory>
#include <ostream>
#include <stdexcept>

#include "pravik/base/device_access.h"
#include "pravik/base/device_registry.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/family_start.h"
#include "pravik/families/calvik/calvik_gnb_only_clock_control.h"

namespace {

const bool kRegistered =
    pravik::RegisterRootBuiltFactory(pravik::RootBuiltDevice::CalvikGNBOnly,
                                     pravik::CreateFamilyDevice<CCalvikGraphicsDeviceGNBOnly>);

// The SMU's index/data pair in the host bridge's configuration space.
constexpr std::uint8_t kHostBridgeDevFn = 0;
constexpr std::uint32_t kSmuIndex = 0xB8;
constexpr std::uint32_t kSmuData = 0xBC;
constexpr char kPairFailed[] =
    "Could not successfully complete CCalvikGraphicsDeviceGNBOnly::SMUINDConfigRegRead32()";

// The SMU's windows onto the MM registers.
constexpr std::uint32_t kGnbWindow = 0xE0001A00;
constexpr std::uint32_t kGnbFirst = 0x180;
constexpr std::uint32_t kGnbLast = 0x27F;
constexpr std::uint32_t kRegisterWindow = 0x80080000;
constexpr std::uint32_t kIndexLimit = 0x10000;

}  // namespace

bool CCalvikGraphicsDeviceGNBOnly::Initialize()
{
    return InitializeWithoutAperture("CCalvikGraphicsDevice() : ",
                                     "CCalvikGraphicsDeviceGNBOnly::Initialize() complete");
}

CClockControl* CCalvikGraphicsDeviceGNBOnly::GetClockControl()
{
    static const ControlCreation creation{
        kClockControl, "== Clock Control ==", &CToolLog::Error,
        "CCalvikGraphicsDeviceGNBOnly::GetClockControl() - Error : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CCalvikClockControlGNBOnly>(this); });
}

std::optional<std::uint32_t> CCalvikGraphicsDeviceGNBOnly::SmuAddressOf(std::uint32_t index,
                                                                        const char* operation)
{
    if (index >= kIndexLimit) {
        Error() << "CCalvikGraphicsDeviceGNBOnly::" << operation
                << "() - SRBM register at offset 0x" << std::hex << index * 4 << std::dec
                << " out of supported range." << std::endl;
        return std::nullopt;
    }
    const bool gnb = index >= kGnbFirst && index <= kGnbLast;
    return (gnb ? kGnbWindow : kRegisterWindow) + index * 4;
}

std::uint32_t CCalvikGraphicsDeviceGNBOnly::MMRegRead32(std::uint32_t index)
{
    const std::optional<std::uint32_t> address = SmuAddressOf(index, "MMRegRead32");
    return address.has_value() ? FamilySMUINDConfigRegRead32(*address) : 0;
}

void CCalvikGraphicsDeviceGNBOnly::MMRegWrite32(std::uint32_t index, std::uint32_t value)
{
    if (const std::optional<std::uint32_t> address = SmuAddressOf(index, "MMRegWrite32")) {
        FamilySMUINDConfigRegWrite32(*address, value);
    }
}

bool CCalvikGraphicsDeviceGNBOnly::SmuPairAccess(std::uint32_t offset, std::uint32_t* data,
                                                 bool write)
{
    CDeviceAccess& access = Access();
    if (!access.WritePCIConfig32(0, kHostBridgeDevFn, kSmuIndex, offset)) {
        return false;
    }
    return write ? access.WritePCIConfig32(0, kHostBridgeDevFn, kSmuData, *data)
                 : access.ReadPCIConfig32(0, kHostBridgeDevFn, kSmuData, data);
}

std::uint32_t CCalvikGraphicsDeviceGNBOnly::FamilySMUINDConfigRegRead32(std::uint32_t offset)
{
    std::uint32_t data = 0;
    if (!SmuPairAccess(offset, &data, false)) {
        throw std::runtime_error(kPairFailed);
    }
    CToolLog::Instance()->Register
        << "CCalvikGraphicsDeviceGNBOnly::SMUINDConfigRegRead32 - offset = 0x"
        << pravik::Hex(offset, 8) << ", data = 0x" << pravik::Hex(data, 8) << std::endl;
    return data;
}

// A failure throws the read's text, as it always has.
void CCalvikGraphicsDeviceGNBOnly::FamilySMUINDConfigRegWrite32(std::uint32_t offset,
                                                                std::uint32_t value)
{
    if (!SmuPairAccess(offset, &value, true)) {
        throw std::runtime_error(kPairFailed);
    }
    CToolLog::Instance()->Register
        << "CCalvikGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32 - offset = 0x"
        << pravik::Hex(offset, 8) << ", data = 0x" << pravik::Hex(value, 8) << std::endl;
}
