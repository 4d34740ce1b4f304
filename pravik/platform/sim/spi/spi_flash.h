#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/gpio_pads.h"

namespace pravik::sim {

class Trace;
class VirtualClock;

// The pads of a GPU that carry a serial flash: chip select (active low), clock, the data the
// flash takes in (SI) and the data it gives out (SO).
struct SpiFlashPads {
    std::uint32_t chipSelect = 0;
    std::uint32_t clock = 1;
    std::uint32_t dataIn = 2;
    std::uint32_t dataOut = 3;
};

// What distinguishes one serial flash part from another.
struct SpiFlashConfig {
    std::uint32_t size = 0x10000;
    std::uint32_t pageSize = 256;  // a program wraps inside its page; 1: one byte per program
    std::uint32_t sectorSize = 0x8000;
    std::uint8_t idCommand = 0x9F;
    std::uint32_t idSkip = 0;      // address or dummy bytes between the id command and the id
    std::vector<std::uint8_t> id;  // answered over and over
    std::uint8_t chipErase = 0xC7;
    std::uint8_t sectorErase = 0xD8;
    std::uint8_t statusWriteEnable = 0;  // an opcode that must precede a status write, 0 for none
    std::uint64_t programMicroseconds = 1000;
    std::uint64_t sectorEraseMicroseconds = 100000;
    std::uint64_t chipEraseMicroseconds = 200000;
    std::uint8_t status = 0;
};

// A serial flash of the kind the video BIOS sits in, on a GPU's general-purpose pads, as the
// datasheets of such parts describe it: SPI mode 0 (the flash takes a bit on the rising clock
// edge and gives its next bit after the falling one), a command per chip-select low phase,
// carried out when chip select rises after whole bytes. Commands: write enable 06 and disable
// 04, read status 05, write status 01 (after write enable, or after the part's status-write
// enable), read 03 and page program 02 with three address bytes, sector and chip erase, and the
// part's identification command. Programming only clears bits; erasing sets them; the program
// and erase commands need the write-enable latch, which they clear, and are refused while a
// protection bit (0x0C of the status) is set, which protects the whole memory. A program or
// erase keeps the part busy (status bit 0) for its time on the virtual clock; a busy part
// takes no command but read status. Each command leaves a trace line with its bytes, those the
// flash gave out marked "r:" ("spi <name> 03 00 00 10 r:FF r:FF").
//
// Its memory is an array filled at start from the machine file; a state file that outlives
// the process would load into it (Load) and take it back (Contents).
class SpiFlash : public PadDevice {
public:
    SpiFlash(const SpiFlashPads& pads, const SpiFlashConfig& config, VirtualClock& clock,
             Trace& trace, std::string name);
    // From a machine file's {"pads": {...}, "size": ..., ...} (MACHINE_FORMAT.md); throws
    // MachineError naming the field at fault.
    static std::unique_ptr<SpiFlash> FromDescription(const nlohmann::json& description,
                                                     const std::string& where, VirtualClock& clock,
                                                     Trace& trace, std::string name);

    void Drive(std::uint32_t levels) override;
    std::uint32_t PulledLow() const override;
    std::uint32_t DrivenHigh() const override;

    std::span<const std::uint8_t> Contents() const { return m_memory; }
    void Load(std::uint32_t offset, std::span<const std::uint8_t> bytes);
    // The status register as a read would give it now.
    std::uint8_t Status() const;
    void SetStatus(std::uint8_t status) { m_status = status; }
    // Commands carried out so far, by opcode (refused ones not counted).
    std::uint32_t CommandCount(std::uint8_t opcode) const;

    // Why the geometry cannot work, or null.
    static const char* ConfigError(const SpiFlashConfig& config);

private:
    bool Busy() const;
    void Select();
    void Deselect();
    void RisingEdge(bool dataIn);
    void FallingEdge();
    // What the flash gives out for the byte at the position of the current command.
    std::optional<std::uint8_t> Answer(std::size_t position) const;
    void Execute();
    // Carries out the command; false when the part refuses it.
    bool Carry(std::uint8_t opcode);
    void Program(std::uint32_t address, std::span<const std::uint8_t> data);
    void Erase(std::uint32_t first, std::uint32_t length, std::uint64_t microseconds);
    std::uint32_t Address() const;
    void Note(bool refused) const;

    SpiFlashPads m_pads;
    SpiFlashConfig m_config;
    VirtualClock& m_clock;
    Trace& m_trace;
    std::string m_name;
    std::vector<std::uint8_t> m_memory;
    std::uint8_t m_status;
    bool m_writeEnabled = false;
    bool m_statusWriteEnabled = false;
    std::uint64_t m_readyAt = 0;
    std::vector<std::uint32_t> m_commandCounts = std::vector<std::uint32_t>(256);
    // The bus.
    bool m_selected = false;
    bool m_clockHigh = false;
    std::uint8_t m_shift = 0;
    std::uint32_t m_bits = 0;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::optional<std::uint8_t>> m_answers;
    std::optional<std::uint8_t> m_answer;
    bool m_dataOutHigh = false;
    bool m_driving = false;
};

}  // namespace pravik::sim
