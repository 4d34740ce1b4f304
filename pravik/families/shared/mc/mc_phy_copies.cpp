#include "pravik/families/shared/mc/mc_phy_copies.h"

#include <initializer_list>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {

namespace {

constexpr std::uint32_t kStrengthUpdate = 0x30000000;

// A dword whose setting has copies: the further dwords written, in order, and the pair whose
// strengths are then pulsed (0 none).
struct RegisterCopies {
    std::uint32_t reg;
    std::initializer_list<std::uint32_t> copies;
    std::uint32_t pulseD0;
    std::uint32_t pulseD1;
};

const RegisterCopies kRegisterCopies[] = {
    {0xA2D, {0xA2E}, 0, 0},
    {0xA2F, {0xA30}, 0, 0},
    {0xA55, {0xA56}, 0, 0},
    {0xA97, {0xA98}, 0xA97, 0xA98},
    {0xA9F, {0xAA0}, 0, 0},
    {0xAB7, {0xAB8}, 0, 0},
    {0xAC7, {0xAC8}, 0, 0},
    {0xACC, {0xACD}, 0, 0},
    {0xADD, {0xADE}, 0, 0},
    {0xAE4, {0xAE5}, 0, 0},
    {0xA49, {0xA49, 0xA4F, 0xA4A, 0xA50}, 0, 0},
    {0xA4C, {0xA4C, 0xA52, 0xA4D, 0xA53}, 0, 0},
    {0xA4B, {0xA51}, 0, 0},
    {0xA4E, {0xA54}, 0xA4E, 0xA54},
    {0xA58, {0xA59, 0xA5A, 0xA5B, 0xA5C, 0xA60, 0xA61, 0xA62, 0xA63, 0xA64}, 0, 0},
    {0xA5C, {0xA64}, 0, 0},
    {0xA5D, {0xA65}, 0, 0},
    {0xA5E, {0xA66}, 0, 0},
    {0xADF, {0xAE0, 0xAE1, 0xAE2}, 0, 0},
    {0x1B35, {0x1E35, 0x4135, 0x4435, 0x4735, 0x4A35}, 0, 0},
};

// The further copies of dword 0xA58 when the memory is not GDDR5.
constexpr std::uint32_t kTxFramingExtra[] = {0xA5D, 0xA65};

// IO-debug words of the D0 PHY half with a D1 copy 0x10 above.
constexpr std::uint32_t kFirstLaneWord = 0xA0;
constexpr std::uint32_t kD1Offset = 0x10;

void PulseStrength(CGraphicsDevice* device, std::uint32_t reg)
{
    device->MMRegWrite32(reg, device->MMRegRead32(reg) | kStrengthUpdate);
    device->MMRegWrite32(reg, device->MMRegRead32(reg) & ~kStrengthUpdate);
}

}  // namespace

void WriteRegisterCopies(CGraphicsDevice* device, std::uint32_t reg, std::uint32_t value,
                         bool gddr5)
{
    device->MMRegWrite32(reg, value);
    for (const RegisterCopies& entry : kRegisterCopies) {
        if (entry.reg != reg) {
            continue;
        }
        for (const std::uint32_t copy : entry.copies) {
            device->MMRegWrite32(copy, value);
        }
        if (reg == kMcSeqTxframingByte0D0 && !gddr5) {
            for (const std::uint32_t copy : kTxFramingExtra) {
                device->MMRegWrite32(copy, value);
            }
        }
        if (entry.pulseD0 != 0) {
            PulseStrength(device, entry.pulseD0);
            PulseStrength(device, entry.pulseD1);
        }
        return;
    }
}

void WriteIoDebugCopies(CGraphicsDevice* device, std::uint32_t index, std::uint32_t value,
                        RxEqualiserLanes rxEqualiser)
{
    const auto write = [&](std::uint32_t target) { WriteIoDebug(device, target, value); };
    const auto run = [&](std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t k = 0; k < count; ++k) {
            write(first + k);
        }
    };
    write(index);
    switch (index) {
    case 0xE0:
    case 0x100:
        run(index, 9);
        run(index + 0x10, 9);
        return;
    case 0xC0:
    case 0x120:
        run(index, 8);
        run(index + 0x10, 8);
        return;
    case 0xCC:
    case 0xEC:
    case 0x12C:
        for (const std::uint32_t step : {0x1u, 0x10u, 0x11u, 0x2u, 0x12u}) {
            write(index + step);
        }
        return;
    case 0xCF:
    case 0xEF:
    case 0x12F:
        write(index + 0x10);
        for (const std::uint32_t target : {index - 4, index + 0xC}) {
            WriteIoDebug(device, target,
                         (ReadIoDebug(device, target) & 0xFFFF) | (value & 0xFFFF0000));
        }
        return;
    case 0x1CB:
    case 0x1CD:
        for (const std::uint32_t step : {0x1u, 0x10u, 0x11u}) {
            write(index + step);
        }
        return;
    case 0xED:
        write(0xFD);
        run(0x14B, 5);
        write(0x1EA);
        run(0x15B, 5);
        write(0x1FA);
        return;
    case 0x180:
        for (std::uint32_t k = 0; k <= 10; ++k) {
            for (const std::uint32_t bank : {0x180u, 0x190u, 0x1A0u, 0x1B0u}) {
                write(bank + k);
            }
        }
        for (const std::uint32_t target : {0x1E7u, 0x1E8u, 0x1F7u, 0x1F8u}) {
            write(target);
        }
        return;
    case 0x1C0:
        for (std::uint32_t lane = 0x1C0; lane <= rxEqualiser.lastLane; ++lane) {
            write(lane);
            write(lane + 0x10);
        }
        if (rxEqualiser.writeClock) {
            write(0x1E9);
            write(0x1F9);
        }
        return;
    default:
        if (index >= kFirstLaneWord && (index & kD1Offset) == 0) {
            write(index + kD1Offset);
        }
        return;
    }
}

}  // namespace pravik::mc
