#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/smbus/smbus_block_chip.h"

namespace pravik::sim {

// An ICS951461 clock generator on the SMBus (address 0xD2), reached by block transfers. Its 21
// registers start as a board sets them: CPU strap 2 in register 0 (200 MHz), ids 0x61 and 0x01
// in registers 6 and 7, the CPU PLL at N = 192, M = 10 (registers 12 and 11) and the GFX PLL at
// N = 160, M = 10 (16 and 15), post-dividers 2 (register 19). The CPU PLL's output is
// (N + 8) * 14.318 MHz / ((M + 2) * divider). Machine files name it "ics951461"; "ics951462"
// is its twin with id 0x62 in register 6.
class Ics951461ClockChip : public SmbusBlockChip {
public:
    static constexpr std::size_t kRegisterCount = 21;

    explicit Ics951461ClockChip(const ChipSetup& setup);

    std::uint32_t CpuN() const;
    std::uint32_t CpuM() const;
    double CpuReferenceMHz() const;
    // The CPU PLL's N after each block write that changed it, in order.
    const std::vector<std::uint32_t>& CpuNWritten() const { return m_cpuNWritten; }

protected:
    // The chip of the register map whose id register 6 holds deviceId.
    Ics951461ClockChip(const ChipSetup& setup, std::uint8_t deviceId);

    void WriteStarting() override { m_nAtStart = CpuN(); }
    void WriteDone() override;

private:
    std::vector<std::uint32_t> m_cpuNWritten;
    std::uint32_t m_nAtStart = 0;
};

// The ICS951462: the ICS951461's registers with its own id.
class Ics951462ClockChip : public Ics951461ClockChip {
public:
    explicit Ics951462ClockChip(const ChipSetup& setup);
};

}  // namespace pravik::sim
