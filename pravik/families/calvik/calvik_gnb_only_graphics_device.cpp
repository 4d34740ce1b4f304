#include "pravik/families/calvik/calvik_gnb_only_graphics_device.h"

#include <memory>
#include <optional>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/family_start.h"
#include "pravik/families/calvik/calvik_gnb_only_clock_control.h"
#include "pravik/families/shared/apu/host_bridge_smu_pair.h"

namespace {

const bool kRegistered =
    pravik::RegisterRootBuiltFactory(pravik::RootBuiltDevice::CalvikGNBOnly,
                                     pravik::CreateFamilyDevice<CCalvikGraphicsDeviceGNBOnly>);

// A failed write throws the read's text, as it always has.
constexpr char kPairFailed[] =
    "Could not successfully complete CCalvikGraphicsDeviceGNBOnly::SMUINDConfigRegRead32()";
constexpr pravik::host_bridge_smu::Owner kOwner{"CCalvikGraphicsDeviceGNBOnly", kPairFailed,
                                                kPairFailed};

}  // namespace

bool CCalvikGraphicsDeviceGNBOnly::Initialize()
{
    return InitializeWithoutAperture("CCalvikGraphicsDevice() : ",
                                     "CCalvikGraphicsDeviceGNBOnly::Initialize() complete");
}

CClockControl* CCalvikGraphicsDeviceGNBOnly::GetClockControl()
{
    static const ControlCreation creation{
        kClockControl, "== Clock Control ==", &Error,
        "CCalvikGraphicsDeviceGNBOnly::GetClockControl() - Error : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CCalvikClockControlGNBOnly>(this); });
}

std::uint32_t CCalvikGraphicsDeviceGNBOnly::MMRegRead32(std::uint32_t index)
{
    const std::optional<std::uint32_t> address =
        pravik::host_bridge_smu::WindowAddress(kOwner, "MMRegRead32", index, true);
    return address.has_value() ? FamilySMUINDConfigRegRead32(*address) : 0;
}

void CCalvikGraphicsDeviceGNBOnly::MMRegWrite32(std::uint32_t index, std::uint32_t value)
{
    if (const std::optional<std::uint32_t> address =
            pravik::host_bridge_smu::WindowAddress(kOwner, "MMRegWrite32", index, true)) {
        FamilySMUINDConfigRegWrite32(*address, value);
    }
}

std::uint32_t CCalvikGraphicsDeviceGNBOnly::FamilySMUINDConfigRegRead32(std::uint32_t offset)
{
    return pravik::host_bridge_smu::Read(Access(), kOwner, offset);
}

void CCalvikGraphicsDeviceGNBOnly::FamilySMUINDConfigRegWrite32(std::uint32_t offset,
                                                                std::uint32_t value)
{
    pravik::host_bridge_smu::Write(Access(), kOwner, offset, value);
}
