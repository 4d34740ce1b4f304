#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

class SpiFlash;

// A GPU's ROM controller in front of the serial flash that holds the video BIOS: a
// software-command engine and a read port. The engine takes a command word (byte 0 in bits
// 7:0, bytes 1-3 in bits 31:24, 23:16, 15:8), data words (big-endian bytes out, little-endian
// bytes in) and, on a write of its control register (bits 17:16 command bytes - 1, bit 18
// read, bits 15:0 data bytes), clocks the transaction onto the flash's pads and sets its
// status register to 1; writing the status stores the value (software writes 0 before and
// after). A busy engine shows a status that is never 0 and runs nothing; a hung one takes a
// command and never finishes it (its status stays as written). The read port streams the flash's
// bytes from the address written to its index register, four bytes a read, the first in bits 7:0.
// Every register access takes a microsecond of virtual time, so a poll with a time limit ends.
class SerialFlashController : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t control;  // byte offsets
        std::uint32_t status;
        std::uint32_t command;
        std::uint32_t data;  // the first of dataWords
        std::uint32_t dataWords;
        std::uint32_t readIndex;
        std::uint32_t readData;
    };

    SerialFlashController(const Layout& layout, SpiFlash& flash);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    void SetBusy(bool busy) { m_busy = busy; }
    void SetHung(bool hung) { m_hung = hung; }

private:
    void Run(std::uint32_t control);
    std::uint8_t Transfer(std::uint8_t out);
    std::uint8_t DataByte(std::uint32_t index) const;
    void SetDataByte(std::uint32_t index, std::uint8_t value);
    bool InData(std::uint32_t offset) const;

    Layout m_layout;
    SpiFlash& m_flash;
    std::uint32_t m_status = 0;
    std::uint32_t m_command = 0;
    std::uint32_t m_control = 0;
    std::uint32_t m_readAddress = 0;
    std::vector<std::uint32_t> m_words;
    bool m_busy = false;
    bool m_hung = false;
};

}  // namespace pravik::sim
