#include "pravik/families/tamsel/tamsel_sid_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kFuseIndex = 64;
constexpr std::uint32_t kFuseData = 65;
constexpr std::uint32_t kLowWordIndex = 543;
constexpr std::uint32_t kHighWordIndex = 544;

}  // namespace

bool CTamselSIDControl::ReadSIDFromFuses(std::uint64_t* id)
{
    m_pDevice->MMRegWrite32(kFuseIndex, kLowWordIndex);
    const std::uint32_t low = m_pDevice->MMRegRead32(kFuseData);
    m_pDevice->MMRegWrite32(kFuseIndex, kHighWordIndex);
    const std::uint32_t high = m_pDevice->MMRegRead32(kFuseData);
    *id = (std::uint64_t{high} << 32) | low;
    return true;
}
