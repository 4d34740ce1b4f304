#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

struct ChipSetup;

// An ICS951461 clock generator on the SMBus (address 0xD2), reached by block transfers only:
// a write is the command (the first register), a byte count and the bytes from that register
// on; a read after the command answers the count of registers from it to the last and then
// those registers. Its 21 registers start as a board sets them: CPU strap 2 in register 0
// (200 MHz), ids 0x61 and 0x01 in registers 6 and 7, the CPU PLL at N = 192, M = 10 (registers
// 12 and 11) and the GFX PLL at N = 160, M = 10 (16 and 15), post-dividers 2 (register 19);
// "registers" ({register: byte}) changes them. The CPU PLL's output is (N + 8) * 14.318 MHz /
// ((M + 2) * divider). Machine files name it "ics951461"; "ics951462" is its twin with id
// 0x62 in register 6.
class Ics951461ClockChip : public I2CChip {
public:
    static constexpr std::size_t kRegisterCount = 21;

    explicit Ics951461ClockChip(const ChipSetup& setup);

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    std::uint8_t Register(std::size_t index) const { return m_registers[index]; }
    void SetRegister(std::size_t index, std::uint8_t value) { m_registers[index] = value; }
    std::uint32_t CpuN() const;
    std::uint32_t CpuM() const;
    double CpuReferenceMHz() const;
    // The CPU PLL's N after each block write that changed it, in order.
    const std::vector<std::uint32_t>& CpuNWritten() const { return m_cpuNWritten; }

protected:
    // The chip of the register map whose id register 6 holds deviceId.
    Ics951461ClockChip(const ChipSetup& setup, std::uint8_t deviceId);

private:
    enum class Phase { kCommand, kCount, kData, kReadCount, kReadData };

    std::array<std::uint8_t, kRegisterCount> m_registers{};
    std::vector<std::uint32_t> m_cpuNWritten;
    Phase m_phase = Phase::kCommand;
    std::size_t m_pointer = 0;
    std::uint32_t m_nAtStart = 0;
};

// The ICS951462: the ICS951461's registers with its own id.
class Ics951462ClockChip : public Ics951461ClockChip {
public:
    explicit Ics951462ClockChip(const ChipSetup& setup);
};

}  // namespace pravik::sim
