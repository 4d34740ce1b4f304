// The memory controller's configuration items, the channel map and the memory-size probe.
#include <vector>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace orlin_mc;

namespace {

constexpr std::uint32_t kSavedWindowDwords = 4096;
constexpr pravik::mc::ChannelTextRules kChannelTexts = {'1', true};

}  // namespace

bool COrlinMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    pravik::mc::ChannelMapText(m_pDevice, text);
    return true;
}

// The text is checked whole before anything is touched; the first 16 KB of video memory are
// saved before the maps change and written back after.
bool COrlinMcControl::SetChannel(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const pravik::mc::ChannelText parsed = pravik::mc::ParseChannelText(text, kChannelTexts);
    if (!parsed.valid) {
        return false;
    }
    std::vector<std::uint32_t> window(kSavedWindowDwords);
    for (std::uint32_t i = 0; i < kSavedWindowDwords; ++i) {
        window[i] = ReadFrameBuffer32(4 * i, 0);
    }
    SaveSelection();
    m_pDevice->MMRegWrite32(kMcConfig, kAllMcds);
    m_pDevice->MMRegWrite32(kMcTileSelect, kAllMcds);
    m_pDevice->MMRegRead32(kMcTileSelect);
    const bool result = parsed.channelCode >= 0
                            ? SetConfig(8, static_cast<std::uint32_t>(parsed.channelCode))
                            : pravik::mc::WriteChannelMap(m_pDevice, *this, parsed.entries);
    for (std::uint32_t i = 0; i < kSavedWindowDwords; ++i) {
        WriteFrameBuffer32(4 * i, 0, window[i]);
    }
    RestoreSelection();
    return result;
}

std::uint32_t COrlinMcControl::ProbeMemorySize()
{
    return pravik::mc::ProbeMemorySize(m_selection, m_pDevice, GeometryBits(), 0);
}
