#include "pravik/families/shared/display/display_pause.h"

#include <iterator>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kControllers[] = {6176, 6688};
constexpr std::uint32_t kControllerEnable = 0x1;
constexpr std::uint32_t kControllerLock = 1u << 24;
constexpr std::uint32_t kLineBuffer = 192;
constexpr std::uint32_t kLineBufferBits = 0x30000;

}  // namespace

void CDisplayPause::Stop(CGraphicsDevice& device)
{
    bool* running[] = {&m_firstRunning, &m_secondRunning};
    for (std::size_t i = 0; i < std::size(kControllers); ++i) {
        const std::uint32_t value = device.MMRegRead32(kControllers[i]);
        if ((value & kControllerEnable) != 0) {
            *running[i] = true;
            device.MMRegWrite32(kControllers[i], value | kControllerLock);
            device.MMRegWrite32(kControllers[i],
                                device.MMRegRead32(kControllers[i]) & ~kControllerEnable);
        }
    }
    const std::uint32_t lineBuffer = device.MMRegRead32(kLineBuffer);
    if ((lineBuffer & kLineBufferBits) != 0) {
        m_lineBufferBitsSet = true;
        m_lineBufferBits = lineBuffer & kLineBufferBits;
        device.MMRegWrite32(kLineBuffer, lineBuffer & ~kLineBufferBits);
    }
}

void CDisplayPause::Restart(CGraphicsDevice& device)
{
    const std::uint32_t lineBuffer = device.MMRegRead32(kLineBuffer);
    if ((lineBuffer & kLineBufferBits) == 0 && m_lineBufferBitsSet) {
        device.MMRegWrite32(kLineBuffer, lineBuffer | m_lineBufferBits);
    }
    const bool running[] = {m_firstRunning, m_secondRunning};
    for (std::size_t i = 0; i < std::size(kControllers); ++i) {
        const std::uint32_t value = device.MMRegRead32(kControllers[i]);
        if ((value & kControllerEnable) == 0 && running[i]) {
            device.MMRegWrite32(kControllers[i], value & ~kControllerLock);
            device.MMRegWrite32(kControllers[i],
                                device.MMRegRead32(kControllers[i]) | kControllerEnable);
        }
    }
}
