/*
 * Reaches the DRAM controller registers of a Yarrel APU through PCI configuration space, an
 * index/data pair and memory-mapped registers. A caller first picks a DCT with SelectDct or
 * ApplySelector, and the function 2 and indexed accessors then act on whichever DCT is selected.
 * That selection lives in the hardware, so a later selection by other code redirects these
 * accessors too. The masked updates are a read followed by a write, not one atomic step.
 */
#include "pravik/families/yarrel/yarrel_dram_controller.h"

#include "pravik/base/device_access.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"

using namespace pravik::mc::sorlen_regs;
namespace f2 = pravik::mc::yarrel_f2;

namespace {

// Device and function packed in one byte: 0x18 << 3 is 0xC0, plus function 1 or 2.
constexpr std::uint8_t kFunction1 = 0xC1;
constexpr std::uint8_t kFunction2 = 0xC2;
// DCT bank bits 2:1 and bit 0 of the DCT select, its all-MCD write bit 7 and its enable bit 9.
constexpr std::uint32_t kDctBits = 0x7;
constexpr std::uint32_t kAllMcdWrites = 0x80;
constexpr std::uint32_t kSelectOn = 0x200;
constexpr std::uint32_t kAllMcds = 0x3F;
// Channel k sits in DCT bank {1, 0, 3, 2}[k].
constexpr std::uint32_t kChannelCodes[CYarrelDramController::kDcts] = {2, 0, 6, 4};
constexpr std::uint32_t kMostChannels = 8;

// Bit n; none past bit 31.
constexpr std::uint32_t Bit(std::uint32_t n)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, hence the test.
    return n < 32 ? 1u << n : 0;
}

}  // namespace

CYarrelDramController::CYarrelDramController(CGraphicsDevice* device)
    : m_device(device), m_selection(device, true, true)
{
}

std::uint32_t CYarrelDramController::ReadF1(std::uint32_t reg) const
{
    std::uint32_t value = 0xFFFFFFFF;
    if (!m_device->GetDeviceAccess().ReadPCIConfigEx32(0, kFunction1, reg, &value)) {
        // Set again because a failed read may have changed value.
        value = 0xFFFFFFFF;
    }
    return value;
}

void CYarrelDramController::WriteF1(std::uint32_t reg, std::uint32_t value) const
{
    m_device->GetDeviceAccess().WritePCIConfigEx32(0, kFunction1, reg, value);
}

std::uint32_t CYarrelDramController::ReadF2(std::uint32_t reg) const
{
    std::uint32_t value = 0xFFFFFFFF;
    if (!m_device->GetDeviceAccess().ReadPCIConfigEx32(0, kFunction2, reg, &value)) {
        value = 0xFFFFFFFF;
    }
    return value;
}

void CYarrelDramController::WriteF2(std::uint32_t reg, std::uint32_t value) const
{
    m_device->GetDeviceAccess().WritePCIConfigEx32(0, kFunction2, reg, value);
}

void CYarrelDramController::UpdateF2(std::uint32_t reg, std::uint32_t mask,
                                     std::uint32_t bits) const
{
    // Bits outside the mask are dropped from the new value: old 0xF0, mask 0x3C and bits 0x0F give
    // 0xC0 | 0x0C = 0xCC.
    WriteF2(reg, (ReadF2(reg) & ~mask) | (bits & mask));
}

std::uint32_t CYarrelDramController::ReadIndexed(std::uint32_t index) const
{
    // The index has to go first, since it decides which word the data register shows.
    WriteF2(f2::kMcSeqIoDebugIndex, index);
    return ReadF2(f2::kMcSeqIoDebugData);
}

void CYarrelDramController::WriteIndexed(std::uint32_t index, std::uint32_t value) const
{
    WriteF2(f2::kMcSeqIoDebugIndex, index);
    WriteF2(f2::kMcSeqIoDebugData, value);
}

void CYarrelDramController::UpdateIndexed(std::uint32_t index, std::uint32_t mask,
                                          std::uint32_t bits) const
{
    WriteIndexed(index, (ReadIndexed(index) & ~mask) | (bits & mask));
}

std::uint32_t CYarrelDramController::ReadMm(std::uint32_t reg) const
{
    return m_device->MMRegRead32(reg);
}

void CYarrelDramController::WriteMm(std::uint32_t reg, std::uint32_t value) const
{
    m_device->MMRegWrite32(reg, value);
}

std::uint32_t CYarrelDramController::ChannelCode(std::uint32_t channel)
{
    // Channel 6 wraps to 2 and gives code 6, which is bank 3 in bits 2:1.
    return kChannelCodes[channel % kDcts];
}

std::uint32_t CYarrelDramController::SelectDct(std::uint32_t mode, std::uint32_t channel,
                                               std::uint32_t mask) const
{
    const std::uint32_t old = ReadF1(pravik::mc::kDctSelect);
    // The old all-MCD bit is cleared first, so a narrower mask ends an earlier broadcast. Channel
    // 2 with mask 0x3F over an old value of 0 writes 0x286.
    WriteF1(pravik::mc::kDctSelect, (old & ~(kDctBits | kAllMcdWrites)) | ChannelCode(channel) |
                                        kSelectOn | (mask == kAllMcds ? kAllMcdWrites : 0));
    const std::uint32_t mcd = (channel & 7) << 8;
    std::uint32_t select = 0;
    // Mode 3 with channel 2 and mask 0x04 writes 0x204. Mode 1 keeps just the six mask bits of the
    // old value, while mode 2 keeps everything above them. An unlisted mode writes 0 here,
    // although the DCT select has already changed.
    switch (mode) {
    case 3:
        select = mcd | (mask & kAllMcds);
        break;
    case 1:
        select = (ReadMm(pravik::mc::kMcTileSelect) & kAllMcds) | mcd;
        break;
    case 2:
        select = (ReadMm(pravik::mc::kMcTileSelect) & ~kAllMcds) | (mask & kAllMcds);
        break;
    default:
        break;
    }
    WriteMm(pravik::mc::kMcTileSelect, select);
    return ReadMm(pravik::mc::kMcTileSelect);
}

std::uint32_t CYarrelDramController::ApplySelector(std::uint32_t selector,
                                                   std::uint32_t currentChannel) const
{
    const std::uint32_t unit = selector >> 8;
    // This test has to come before the bit 0 test: 0xF has bit 0 set and would otherwise be taken
    // for an MCC selector.
    if (selector == kCurrentChannel) {
        const std::uint32_t old = ReadF1(pravik::mc::kDctSelect);
        WriteF1(pravik::mc::kDctSelect,
                (old & ~kDctBits) | ChannelCode(currentChannel) | kSelectOn | kAllMcdWrites);
        WriteMm(pravik::mc::kMcTileSelect, ((currentChannel & 7) << 8) | kAllMcds);
        return ReadMm(pravik::mc::kMcTileSelect);
    }
    if ((selector & 1) == 0) {
        // Selector 0x300 is unit 3 with mask 8, so the MCD select becomes 0x308.
        return SelectDct(3, unit, Bit(unit));
    }
    // The unit is written twice, as a one-hot bit in 3:0 and as a number in 5:4: selector 0x201
    // gives 4 | 0x20 = 0x24. The whole register is replaced.
    WriteMm(pravik::mc::kMcConfig, (Bit(unit) & 0xF) | ((selector >> 4) & 0x30));
    return ReadMm(pravik::mc::kMcConfig);
}

std::uint32_t CYarrelDramController::ChannelCount() const
{
    // The codes are not in counting order: 4 means three channels and 5 means six. Code 3 and
    // those above 5 take the default.
    switch (pravik::mc::FieldOf(ReadMm(kMcSharedChmap), kMcSharedChmapChannelCode)) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    case 4:
        return 3;
    case 5:
        return 6;
    default:
        return kMostChannels;
    }
}

void CYarrelDramController::ToolDelay(std::uint32_t microseconds)
{
    m_device->MicroSecondDelay(microseconds);
}
