#include "pravik/families/tezlin/tezlin_qvx_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kPowerGating = 0xC020029C;
constexpr std::uint32_t kDecoderGated = 1u << 2;

}  // namespace

bool CTezlinQVXControl::IsQVXPoweredOff()
{
    return (m_pDevice->SMUINDConfigRegRead32(kPowerGating) & kDecoderGated) != 0;
}
