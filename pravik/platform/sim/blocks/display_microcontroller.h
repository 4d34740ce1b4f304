#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A display microcontroller (DMCU) as its driver sees it: 64 KB of external RAM (the program
// and, from 0xFFC0, the interrupt vectors) written a byte at a time through an address register
// (bits 15:0 the address, bits 19:16 0b0001 for writing, bit 20 auto-increment) and a data
// port; 256 bytes of internal RAM behind its own address register and data port, which moves
// on by one per byte written; a control register whose bit 0 holds the DMCU in reset (set at
// power-on; clearing it starts the program, and bit 2 of the status register then reads set;
// setting it stops the program);
// and a command register with a pending bit that the running DMCU takes: it keeps the command
// word and the backlight level register beside it, and clears the pending bit. Command 0x64
// stops it: the reset bit reads set again and the status bit clear. A stopped DMCU leaves a
// pending command pending. Reads of the data ports give the byte at the address and do not
// move it. The other registers are the GPU's plain ones.
class DisplayMicrocontroller : public RegisterBlock {
public:
    // Byte offsets of the registers.
    struct Layout {
        std::uint32_t control;
        std::uint32_t status;
        std::uint32_t externalAddress;
        std::uint32_t externalData;
        std::uint32_t internalAddress;
        std::uint32_t internalData;
        std::uint32_t command;
        std::uint32_t commandPending;
        std::uint32_t backlightLevel;
    };
    struct Command {
        std::uint32_t word;            // the command register: bits 7:0 the code
        std::uint32_t backlightLevel;  // the level register when the command was taken
    };
    static constexpr std::uint32_t kStopCommand = 0x64;
    static constexpr std::size_t kExternalBytes = 0x10000;
    static constexpr std::size_t kInternalBytes = 256;

    DisplayMicrocontroller(RegisterStore& store, const Layout& layout);

    bool Running() const { return m_running; }
    const std::array<std::uint8_t, kExternalBytes>& ExternalRam() const { return m_external; }
    const std::array<std::uint8_t, kInternalBytes>& InternalRam() const { return m_internal; }
    // External-RAM bytes written so far.
    std::uint32_t ExternalWrites() const { return m_externalWrites; }
    const std::vector<Command>& Commands() const { return m_commands; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    void WriteExternal(std::uint8_t value);
    void WriteControl(std::uint32_t value);
    void TakeCommand();

    RegisterStore& m_store;
    Layout m_layout;
    std::array<std::uint8_t, kExternalBytes> m_external{};
    std::array<std::uint8_t, kInternalBytes> m_internal{};
    std::uint32_t m_externalWrites = 0;
    bool m_running = false;
    std::vector<Command> m_commands;
};

}  // namespace pravik::sim
