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
// chip {"chip": "register_pointer", "address": "0xE0", "registers": {"0x10": "0x5A"}} or
// {"chip": "eeprom_24cxx", "address": "0xA0", "size": 256, "address_bytes": 1, "page": 8,
// "write_cycle_us": 5000, "bytes": {"0": "01 02"}} or the synchronisation board {"chip":
// "sync_board", "address": "0xE0", "binary_pages": false}, and faults {"nak_address": false,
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
