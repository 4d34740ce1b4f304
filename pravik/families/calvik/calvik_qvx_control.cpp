#include "pravik/families/calvik/calvik_qvx_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kDecoderPower = 0x1F150;
constexpr std::uint32_t kPoweredBits = 0xFF00;

}  // namespace

bool CCalvikQVXControl::IsQVXPoweredOff()
{
    return (m_pDevice->SMUINDConfigRegRead32(kDecoderPower) & kPoweredBits) == 0;
}
