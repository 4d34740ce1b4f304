#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/command_acknowledge.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/powerstate/jostra_fixture.h"

// The SMC-based back ends of the Tamsel generation (Orlin, Ambrel) on a simulated GDDR5 board:
// the image with the power-state table, the VRAM information, a VDDC object of 900, 950, 1000
// and 1100 mV (SMIO 0xA0 << 16 | mV, mask 0x700) and the command tables the back ends run
// (dividers of command 60, the memory settings of command 63 putting the request word into the
// live MC register 0xA28 and the memory clock into the DRAM timing register 0x9DD); the board
// with the saved clock registers, the SMC, the MC sequencer (0xA9A, the register set in use in
// bit 16 of 0xA7D) and the firmware-loaded handshake (0xA32 bit 0 -> 0xA74 bit 8).
namespace pravik::test {

// SMC RAM of the placeholder images: the state table with its states (280 bytes of a flags
// word and three 92-byte levels) and the MC register table.
inline constexpr std::uint32_t kSmcStateTable = 0x7000;
inline constexpr std::uint32_t kSmcMCRegisterTable = 0x7520;
inline constexpr std::uint32_t kSmcInitialState = 184;
inline constexpr std::uint32_t kSmcAcpiState = 464;
inline constexpr std::uint32_t kSmcDriverState = 744;
inline constexpr std::uint32_t kSmcStateSize = 280;
inline constexpr std::uint32_t kSmcLevelSize = 92;

class QuilletBackEnd : public JostraServices {
protected:
    using Keys = std::vector<std::pair<std::string, std::uint32_t>>;

    static sim::VbiosImageBuilder BackEndImage(const std::vector<std::uint8_t>& wattmodeTable,
                                               const std::vector<std::uint8_t>& vramInfo);
    // The manager started on the board with the keys and the first entries of the table read.
    void StartBackEnd(std::uint16_t deviceId, const sim::VbiosImageBuilder& image, const Keys& keys,
                      std::uint32_t entries);

    ZYM_PowerState* State(std::size_t index)
    {
        return reinterpret_cast<ZYM_PowerState*>(states[index].data());
    }
    std::vector<std::uint8_t> Ram(std::uint32_t address, std::uint32_t count);
    // A big-endian word of SMC RAM.
    std::uint32_t RamWord(std::uint32_t address);
    // A word or byte of a level of the state at its offset in the state table.
    std::uint32_t LevelWord(std::uint32_t state, std::uint32_t level, std::uint32_t offset);
    std::uint8_t LevelByte(std::uint32_t state, std::uint32_t level, std::uint32_t offset);

    // No check failed on the way but the host's refusal of interrupts.
    static void ExpectNoFailedChecks();

    std::vector<std::vector<std::uint8_t>> states;
    sim::CommandAcknowledge* sequencer = nullptr;
    sim::Handshake* firmwareLoaded = nullptr;
};

}  // namespace pravik::test
