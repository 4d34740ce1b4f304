#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/i2c/data_flash.h"
#include "pravik/platform/sim/i2c/i2c_chip.h"

namespace pravik::sim {

// The synchronisation board's FPGA bridge from I2C (slave 0xE0/0xE1) to its SPI DataFlash.
// A write transaction's first byte selects a register; the bytes after it are written to that
// register. Register 0x30 holds the flash opcode (writing it ends the open SPI command),
// 0x31-0x33 the flash address bits 7-0, 15-8 and 23-16 (for 0x9F, 0x31 is the index of the
// identification byte). The data port 0x3F passes bytes to the flash for the buffer writes,
// starts the page commands with the single byte 0x01, and returns the flash's answer bytes on
// reads; the SPI command stays open across transactions, so data continues where it stopped.
class FlashBridge : public I2CChip {
public:
    static constexpr std::uint8_t kAddress = 0xE0;

    explicit FlashBridge(DataFlash& flash);

    bool Start(bool read) override;
    bool WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void Stop() override;

    // Faults: the START after the given number of acknowledged ones is not acknowledged
    // (once); after the next skip reads of the status, count reads are not acknowledged.
    void NakStartAfter(std::uint32_t starts);
    void FailStatusReads(std::uint32_t count, std::uint32_t skip = 0);

private:
    bool StartAcknowledged(bool read);
    void WriteRegister(std::uint8_t value);
    void WriteDataPort(std::uint8_t value);
    std::uint8_t ReadDataPort();
    void OpenCommand();
    void CloseCommand();
    std::uint32_t Address() const;

    DataFlash& m_flash;
    std::uint8_t m_pointer = 0;
    bool m_pointerPending = false;
    std::uint8_t m_command = 0;
    std::array<std::uint8_t, 3> m_address{};
    bool m_commandOpen = false;

    std::uint32_t m_startsBeforeNak = 0;
    bool m_nakPending = false;
    std::uint32_t m_statusReadsToPass = 0;
    std::uint32_t m_statusReadsToFail = 0;
};

}  // namespace pravik::sim
