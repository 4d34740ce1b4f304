#include "pravik/families/tezlin/tezlin_gnb_only_graphics_device.h"

#include <memory>
#include <optional>
#include <ostream>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/family_start.h"
#include "pravik/families/shared/apu/host_bridge_smu_pair.h"
#include "pravik/families/shared/apu/smu_apu_services.h"
#include "pravik/families/tezlin/tezlin_gnb_only_clock_control.h"
#include "pravik/hwaccess/resource_lock.h"

namespace {

const bool kRegistered =
    pravik::RegisterRootBuiltFactory(pravik::RootBuiltDevice::TezlinGNBOnly,
                                     pravik::CreateFamilyDevice<CTezlinGraphicsDeviceGNBOnly>);

constexpr const char* kClassName = "CTezlinGraphicsDeviceGNBOnly";
constexpr pravik::host_bridge_smu::Owner kOwner{
    kClassName,
    "Could not successfully complete CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegRead32()",
    "Could not successfully complete CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32()"};

}  // namespace

bool CTezlinGraphicsDeviceGNBOnly::Initialize()
{
    return InitializeWithoutAperture("CTezlinGraphicsDevice() : ",
                                     "CTezlinGraphicsDeviceGNBOnly::Initialize() complete");
}

CClockControl* CTezlinGraphicsDeviceGNBOnly::GetClockControl()
{
    static const ControlCreation creation{
        kClockControl, "== Clock Control ==", &Error,
        "CTezlinGraphicsDeviceGNBOnly::GetClockControl() - Error : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CTezlinClockControlGNBOnly>(this); });
}

std::uint32_t CTezlinGraphicsDeviceGNBOnly::MMRegRead32(std::uint32_t index)
{
    const std::optional<std::uint32_t> address =
        pravik::host_bridge_smu::WindowAddress(kOwner, "MMRegRead32", index, false);
    return address.has_value() ? SMUINDConfigRegRead32(*address) : 0;
}

void CTezlinGraphicsDeviceGNBOnly::MMRegWrite32(std::uint32_t index, std::uint32_t value)
{
    if (const std::optional<std::uint32_t> address =
            pravik::host_bridge_smu::WindowAddress(kOwner, "MMRegWrite32", index, false)) {
        SMUINDConfigRegWrite32(*address, value);
    }
}

std::uint32_t CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegRead32(std::uint32_t offset)
{
    Warning() << "CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegRead32 Tezlin should use smc index "
                 "pair 1."
              << std::endl;
    const CResourceLock lock(pravik::smu_apu_services::kSmuIndexLock);
    pravik::smu_apu_services::RequireSmuIndexLock(lock, kClassName, "SMUINDConfigRegRead32");
    return pravik::host_bridge_smu::Read(Access(), kOwner, offset);
}

void CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    Warning() << "CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32 Tezlin should use smc index "
                 "pair 1."
              << std::endl;
    const CResourceLock lock(pravik::smu_apu_services::kSmuIndexLock);
    pravik::smu_apu_services::RequireSmuIndexLock(lock, kClassName, "SMUINDConfigRegWrite32");
    pravik::host_bridge_smu::Write(Access(), kOwner, offset, value);
}
