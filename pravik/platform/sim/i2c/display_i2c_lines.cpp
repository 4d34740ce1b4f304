/*
 * Builds a GPU's display I2C lines and fills them from its part of the machine file. The
 * constructor creates each line first, then LoadLine makes chips through the registry, attaches
 * them with Keep and sets the line's faults. The chips map owns the chips while the buses refer to
 * them, and both use the address with its lowest bit cleared.
 */
#include "pravik/platform/sim/i2c/display_i2c_lines.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU8 = 0xFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

}  // namespace

DisplayI2CLines::DisplayI2CLines(Machine& owner, const std::string& gpuName, const nlohmann::json& description,
                                 const std::string& where)
    : machine(owner)
{
    // Each line exists even if the machine file does not mention it, so Line can dereference any
    // code in range.
    for (std::uint32_t code = kFirstLine; code <= kLastLine; ++code) {
        lines[code].emplace(gpuName + " line=" + std::to_string(code), machine.GetTrace());
    }
    for (const auto& [key, value] : description.items()) {
        const std::string field = where + "." + key;
        const auto code = static_cast<std::uint32_t>(NumberAt(key, field, kLastLine));
        // NumberAt is given only the upper limit, so the lower one is checked here.
        if (code < kFirstLine) {
            throw MachineError(field + ": line codes are 1 to 9");
        }
        LoadLine(code, value, field);
    }
}

void DisplayI2CLines::LoadLine(std::uint32_t code, const nlohmann::json& description, const std::string& where)
{
    CheckObject(description, where, {"chips", "faults"});
    const nlohmann::json& chipList = ArrayOr(description, "chips", where);
    for (std::size_t i = 0; i < chipList.size(); ++i) {
        const std::string field = Indexed(where + ".chips", i);
        const nlohmann::json& entry = ObjectAt(chipList[i], field);
        // A missing address is passed on as a JSON null, under the same field name as a present
        // one.
        const auto address = static_cast<std::uint8_t>(NumberAt(entry.value("address", nlohmann::json()), field + ".address", kU8));
        Keep(code, address, MakeChip(entry, field));
    }
    const nlohmann::json& faults = ObjectOr(description, "faults", where);
    CheckObject(faults, where + ".faults", {"nak_address", "nak_byte", "timeout", "hang"});
    DisplayI2CLine::Faults& lineFaults = lines[code]->GetFaults();
    lineFaults.nakAddress = BoolOr(faults, "nak_address", where + ".faults", false);
    lineFaults.timeout = BoolOr(faults, "timeout", where + ".faults", false);
    lineFaults.hang = BoolOr(faults, "hang", where + ".faults", false);
    // Set only when present: an empty value means no fault, whereas 0 would pick the first data
    // byte.
    if (faults.contains("nak_byte")) {
        lineFaults.nakByte = static_cast<std::uint32_t>(NumberAt(faults["nak_byte"], where + ".faults.nak_byte", kU32));
    }
}

std::unique_ptr<I2CChip> DisplayI2CLines::MakeChip(const nlohmann::json& description, const std::string& where)
{
    // ChipSetup refers to the description rather than copying it, so a chip that needs the entry
    // after construction must keep its own copy.
    return ChipRegistry::Instance().Create(TextOr(description, "chip", where, ""), ChipSetup{machine, description, where});
}

void DisplayI2CLines::Keep(std::uint32_t code, std::uint8_t address, std::unique_ptr<I2CChip> chip)
{
    DisplayI2CLine* line = Line(code);
    if (line == nullptr) {
        throw std::out_of_range("display I2C line codes are 1 to 9");
    }
    // Bit 0 of an I2C address byte is the read/write flag, so 0xE0 and 0xE1 name the same chip.
    const auto key = std::make_pair(code, static_cast<std::uint8_t>(address & 0xFEu));
    // Attaching comes before the move, which empties the local pointer; the chip itself stays at
    // the same place in memory.
    line->Bus().Attach(key.second, *chip);
    chips[key] = std::move(chip);
}

DisplayI2CLine* DisplayI2CLines::Line(std::uint32_t code)
{
    // The range is checked before indexing, so codes such as 0 or 10 give null.
    return code >= kFirstLine && code <= kLastLine ? &*lines[code] : nullptr;
}

I2CChip* DisplayI2CLines::ChipAt(std::uint32_t code, std::uint8_t address)
{
    // Masks as Keep does, so either the read or the write address byte finds the chip.
    const auto found = chips.find(std::make_pair(code, static_cast<std::uint8_t>(address & 0xFEu)));
    return found == chips.end() ? nullptr : found->second.get();
}

}  // namespace pravik::sim
