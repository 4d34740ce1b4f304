#include "pravik/families/glent/glent_qvx_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kPowerStatus = 0x47;
constexpr std::uint32_t kDecoderPowered = 1u << 14;
constexpr std::uint32_t kActive = 1u << 1;

}  // namespace

CGlentQVXControl::CGlentQVXControl(CGraphicsDevice* device)
    : CUlmarQVXControl(device, "CGlentQVXControl")
{
}

bool CGlentQVXControl::IsQVXPoweredOff()
{
    return (m_pDevice->MMRegRead32(kPowerStatus) & kDecoderPowered) == 0;
}

bool CGlentQVXControl::IsQVXActive()
{
    if (IsQVXPoweredOff()) {
        return false;
    }
    return (ReadStatus("IsQVXActive() QVX_STATUS = 0x") & kActive) != 0;
}
