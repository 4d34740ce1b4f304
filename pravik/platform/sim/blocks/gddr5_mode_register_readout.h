#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The GDDR5 DRAMs' readouts through a memory controller's capture registers. A mode-register
// command (the command register written with bit 16 set and the 16-bit word in bits 15:0, the
// register number in bits 15:12) to MR3 switches the readout: bit 7 set the die temperature,
// else bit 6 set the vendor-id word, else off. While a readout is on, each sub-channel's
// capture register reads the word its DRAM sends (the bytes and bits as the board wires them,
// which the driver puts back in order through the remap registers) in the MCD that reads are
// answered from; while it is off, the captures are plain registers. The command register reads
// back what was written.
class Gddr5ModeRegisterReadout : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t command;    // byte offsets
        std::uint32_t captureD0;  // the D1 capture follows it
    };
    static constexpr std::uint32_t kMcds = 6;
    enum class Readout : std::uint8_t { kOff, kVendor, kTemperature };
    // The MCD that reads are answered from.
    using ReadMcd = std::function<std::uint32_t()>;

    Gddr5ModeRegisterReadout(RegisterStore& store, const Layout& layout, ReadMcd readMcd);

    // What the DRAM of an MCD's sub-channel sends in each readout.
    void SetWords(std::uint32_t mcd, std::uint32_t subChannel, std::uint32_t vendor,
                  std::uint32_t temperature);
    Readout Mode() const { return m_mode; }
    // Mode-register commands sent so far.
    std::uint32_t Commands() const { return m_commands; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    struct Words {
        std::uint32_t vendor = 0;
        std::uint32_t temperature = 0;
    };

    RegisterStore& m_store;
    Layout m_layout;
    ReadMcd m_readMcd;
    std::array<std::array<Words, 2>, kMcds> m_words = {};
    Readout m_mode = Readout::kOff;
    std::uint32_t m_commands = 0;
};

}  // namespace pravik::sim
