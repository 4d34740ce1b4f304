#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/i2c/display_i2c_line.h"

namespace pravik::sim {

class Machine;

// The display I2C lines of one GPU, line codes 1 to 9, and the chips on them, which it owns.
// A machine file describes them as {"<code>": {"chips": [chip, ...], "faults": {...}}} with a
// chip {"chip": name, "address": "0xE0", options...} of the chip registry (ChipRegistry:
// "register_pointer", "eeprom_24cxx", "sync_board", ...) and faults {"nak_address": false,
// "nak_byte": k, "timeout": false, "hang": false}.
class DisplayI2CLines {
public:
    static constexpr std::uint32_t kFirstLine = 1;
    static constexpr std::uint32_t kLastLine = 9;

    DisplayI2CLines(Machine& machine, const std::string& gpuName, const nlohmann::json& description,
                    const std::string& where);

    // Null for a code outside 1 to 9.
    DisplayI2CLine* Line(std::uint32_t code);
    // The chip at the 8-bit address (bit 0 ignored) of the line, or null.
    I2CChip* ChipAt(std::uint32_t code, std::uint8_t address);
    // The same as its own type (a test's way to the chip's quantities and knobs), or null when
    // the chip there is of another type.
    template <typename Chip>
    Chip* ChipAt(std::uint32_t code, std::uint8_t address)
    {
        return dynamic_cast<Chip*>(ChipAt(code, address));
    }

    template <typename Chip>
    Chip& Attach(std::uint32_t code, std::uint8_t address, std::unique_ptr<Chip> chip)
    {
        Chip& attached = *chip;
        Keep(code, address, std::move(chip));
        return attached;
    }

private:
    void Keep(std::uint32_t code, std::uint8_t address, std::unique_ptr<I2CChip> chip);
    void LoadLine(std::uint32_t code, const nlohmann::json& description, const std::string& where);
    std::unique_ptr<I2CChip> MakeChip(const nlohmann::json& description, const std::string& where);

    Machine& machine;
    std::array<std::optional<DisplayI2CLine>, kLastLine + 1> lines;
    std::map<std::pair<std::uint32_t, std::uint8_t>, std::unique_ptr<I2CChip>> chips;
};

}  // namespace pravik::sim
