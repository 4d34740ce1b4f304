#include "pravik/families/yarrel/yarrel_mc_outlier.h"

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr std::uint32_t kLastCountedCode = 3;
constexpr std::uint32_t kIndexMask = 0x1FF;
// The DCT bits and the all-MCD write bit of the DCT select.
constexpr std::uint32_t kDctBits = 0x87;
constexpr std::uint32_t kAllMcdWrites = 0x80;
constexpr std::uint32_t kAllMcds = 0x3F;

}  // namespace

CYarrelMcOutlier::CYarrelMcOutlier(CGraphicsDevice* device, const std::string& fileName,
                                   bool append)
    : CTileMcOutlier(device, fileName, append, kMcds), m_dct(device)
{
}

std::uint32_t CYarrelMcOutlier::ReadIODebugReg(std::uint32_t index)
{
    return m_dct.ReadIndexed(index & kIndexMask);
}

std::uint32_t CYarrelMcOutlier::SelectChannel(std::uint32_t mcd, std::uint32_t mask)
{
    const std::uint32_t selected = SelectTile(mcd, mask, true);
    const std::uint32_t old = m_dct.ReadF1(pravik::mc::kDctSelect);
    m_dct.WriteF1(pravik::mc::kDctSelect, (old & ~kDctBits) |
                                              CYarrelDramController::ChannelCode(mcd) |
                                              (mask == kAllMcds ? kAllMcdWrites : 0));
    return selected;
}

std::uint32_t CYarrelMcOutlier::MemoryChannels()
{
    const std::uint32_t code =
        pravik::mc::FieldOf(m_pDevice->MMRegRead32(kMcSharedChmap), kMcSharedChmapChannelCode);
    return code <= kLastCountedCode ? 1u << code : 0;
}
