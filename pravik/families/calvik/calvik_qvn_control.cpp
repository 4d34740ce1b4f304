#include "pravik/families/calvik/calvik_qvn_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kEncoderPower = 0x1F14C;
constexpr std::uint32_t kPoweredBits = 0xFF00;
constexpr std::uint32_t kEncoderStatus = 0x8001;
constexpr std::uint32_t kActiveBits = 0xFE;

}  // namespace

bool CCalvikQVNControl::IsQVNPoweredOff()
{
    return (m_pDevice->SMUINDConfigRegRead32(kEncoderPower) & kPoweredBits) == 0;
}

bool CCalvikQVNControl::IsQVNActive()
{
    if (IsQVNPoweredOff()) {
        return false;
    }
    return (m_pDevice->MMRegRead32(kEncoderStatus) & kActiveBits) != 0;
}
