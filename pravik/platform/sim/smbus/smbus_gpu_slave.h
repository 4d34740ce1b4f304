#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

struct ChipSetup;

// A GPU that answers on the SMBus as a slave, reaching its 24-bit register space by 4-byte
// block transfers: command 1 with 0x0F and the register's bytes 23:16, 15:8, 7:0 selects a
// register; command 2 writes the selected register (bytes from bits 31:24 down); a block read
// of command 3 answers the count 4 and the register the same way. Other writes are not
// acknowledged. Machine files name it "smbus_gpu", with "registers" ({register: value}); a
// register never written reads 0.
class SmbusGpuSlave : public I2CChip {
public:
    explicit SmbusGpuSlave(const ChipSetup& setup);

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    std::uint32_t Register(std::uint32_t index) const;
    std::uint32_t Selected() const { return m_selected; }

private:
    enum class Phase { kCommand, kCount, kData, kReadCount, kReadData };

    void Complete();

    std::map<std::uint32_t, std::uint32_t> m_registers;
    Phase m_phase = Phase::kCommand;
    std::uint8_t m_command = 0;
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_selected = 0;
    int m_readIndex = 0;
};

}  // namespace pravik::sim
