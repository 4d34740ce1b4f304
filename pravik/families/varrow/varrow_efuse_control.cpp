#include "pravik/families/varrow/varrow_efuse_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kFirstFuseWord = 0xC0100000;
constexpr std::uint32_t kFuseWordBytes = 4;

}  // namespace

std::uint32_t CVarrowEfuseControl::ReadFuseWord(std::uint32_t word)
{
    return m_pDevice->SMUINDConfigRegRead32(kFirstFuseWord + kFuseWordBytes * word);
}
