#include "pravik/families/tezlin/tezlin_qvn_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kPowerGating = 0xC020029C;
constexpr std::uint32_t kEncoderGated = 1u << 1;

}  // namespace

bool CTezlinQVNControl::IsQVNPoweredOff()
{
    return (m_pDevice->SMUINDConfigRegRead32(kPowerGating) & kEncoderGated) != 0;
}
