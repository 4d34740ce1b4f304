/*
 * Models two clock chips that differ only in their id byte, and decodes the CPU PLL from the live
 * registers. The block-transfer base calls the write hooks, which compare N before and after a
 * write and record the changes.
 */
#include "pravik/platform/sim/smbus/ics951461_clock_chip.h"

#include <array>

#include "pravik/platform/sim/i2c/chip_registry.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Ics951461ClockChip> kRegistration("ics951461");
const ChipRegistration<Ics951462ClockChip> kTwinRegistration("ics951462");

constexpr double kReferenceMHz = 14.318;
constexpr std::array<std::uint32_t, 16> kCpuDividers = {2, 3,  5,  15, 4,  6,  10, 30,
                                                        8, 12, 20, 60, 16, 24, 40, 120};

}  // namespace

Ics951461ClockChip::Ics951461ClockChip(const ChipSetup& setup) : Ics951461ClockChip(setup, 0x61) {}

Ics951462ClockChip::Ics951462ClockChip(const ChipSetup& setup) : Ics951461ClockChip(setup, 0x62) {}

Ics951461ClockChip::Ics951461ClockChip(const ChipSetup& setup, std::uint8_t deviceId)
    : SmbusBlockChip(setup, kRegisterCount,
                     {{0, 0x02},
                      {6, deviceId},
                      {7, 0x01},
                      {11, 0x0A},
                      {12, 0xC0},
                      {15, 0x0A},
                      {16, 0xA0},
                      {19, 0x00}})
{
}

// N has ten bits: register 12 holds bits 7:0, and register 11 gives bit 8 from its bit 7 and bit 9
// from its bit 6.
std::uint32_t Ics951461ClockChip::CpuN() const
{
    return Register(12) | ((Register(11) & 0x80u) << 1) | ((Register(11) & 0x40u) << 3);
}

std::uint32_t Ics951461ClockChip::CpuM() const
{
    return Register(11) & 0x3Fu;
}

// The start values give (192 + 8) * 14.318 / ((10 + 2) * 2), about 119.3 MHz.
double Ics951461ClockChip::CpuReferenceMHz() const
{
    return (CpuN() + 8) * kReferenceMHz / ((CpuM() + 2) * kCpuDividers[Register(19) >> 4]);
}

void Ics951461ClockChip::WriteDone()
{
    if (CpuN() != m_nAtStart) {
        m_cpuNWritten.push_back(CpuN());
    }
}

}  // namespace pravik::sim
