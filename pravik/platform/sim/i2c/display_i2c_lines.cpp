#include "pravik/platform/sim/i2c/display_i2c_lines.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/eeprom_24cxx.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "pravik/platform/sim/i2c/sync_board.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU8 = 0xFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;

std::unique_ptr<I2CChip> MakeRegisterPointerChip(const nlohmann::json& description, const std::string& where)
{
    CheckObject(description, where, {"chip", "address", "registers"});
    auto chip = std::make_unique<RegisterPointerChip>();
    for (const auto& [key, value] : ObjectOr(description, "registers", where).items()) {
        const std::string field = where + ".registers." + key;
        chip->SetRegister(static_cast<std::uint8_t>(NumberAt(key, field, kU8)),
                          static_cast<std::uint8_t>(NumberAt(value, field, kU8)));
    }
    return chip;
}

std::unique_ptr<I2CChip> MakeEeprom(Machine& machine, const nlohmann::json& description, const std::string& where)
{
    CheckObject(description, where, {"chip", "address", "size", "address_bytes", "page", "write_cycle_us", "bytes"});
    Eeprom24Cxx::Config config;
    config.size = static_cast<std::uint32_t>(NumberOr(description, "size", where, 0x10000, config.size));
    config.addressBytes = static_cast<std::uint32_t>(NumberOr(description, "address_bytes", where, 2, config.addressBytes));
    config.pageSize = static_cast<std::uint32_t>(NumberOr(description, "page", where, config.size, config.pageSize));
    config.writeCycleMicroseconds = NumberOr(description, "write_cycle_us", where, kU32, config.writeCycleMicroseconds);
    VirtualClock& clock = machine.Clock();
    std::unique_ptr<Eeprom24Cxx> chip;
    try {
        chip = std::make_unique<Eeprom24Cxx>(config, [&clock] { return clock.Now() / kTicksPerMicrosecond; });
    } catch (const std::invalid_argument& error) {
        throw MachineError(where + ": " + error.what());
    }
    for (const auto& [key, value] : ObjectOr(description, "bytes", where).items()) {
        const std::string field = where + ".bytes." + key;
        const auto offset = static_cast<std::uint32_t>(NumberAt(key, field, config.size - 1));
        const std::vector<std::uint8_t> bytes = BytesAt(value, field);
        if (bytes.size() > config.size - offset) {
            throw MachineError(field + ": bytes run past the end of the memory");
        }
        chip->Load(offset, bytes);
    }
    return chip;
}

}  // namespace

DisplayI2CLines::DisplayI2CLines(Machine& owner, const std::string& gpuName, const nlohmann::json& description,
                                 const std::string& where)
    : machine(owner)
{
    for (std::uint32_t code = kFirstLine; code <= kLastLine; ++code) {
        lines[code].emplace(gpuName + " line=" + std::to_string(code), machine.GetTrace());
    }
    for (const auto& [key, value] : description.items()) {
        const std::string field = where + "." + key;
        const auto code = static_cast<std::uint32_t>(NumberAt(key, field, kLastLine));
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
        const auto address = static_cast<std::uint8_t>(NumberAt(chipList[i].value("address", nlohmann::json()), field + ".address", kU8));
        Keep(code, address, MakeChip(chipList[i], field));
    }
    const nlohmann::json& faults = ObjectOr(description, "faults", where);
    CheckObject(faults, where + ".faults", {"nak_address", "nak_byte", "timeout", "hang"});
    DisplayI2CLine::Faults& lineFaults = lines[code]->GetFaults();
    lineFaults.nakAddress = BoolOr(faults, "nak_address", where + ".faults", false);
    lineFaults.timeout = BoolOr(faults, "timeout", where + ".faults", false);
    lineFaults.hang = BoolOr(faults, "hang", where + ".faults", false);
    if (faults.contains("nak_byte")) {
        lineFaults.nakByte = static_cast<std::uint32_t>(NumberAt(faults["nak_byte"], where + ".faults.nak_byte", kU32));
    }
}

std::unique_ptr<I2CChip> DisplayI2CLines::MakeChip(const nlohmann::json& description, const std::string& where)
{
    const std::string kind = TextOr(description, "chip", where, "");
    if (kind == "register_pointer") {
        return MakeRegisterPointerChip(description, where);
    }
    if (kind == "eeprom_24cxx") {
        return MakeEeprom(machine, description, where);
    }
    if (kind == "sync_board") {
        return MakeSyncBoard(machine, description, where);
    }
    throw MachineError(where + ".chip: unknown chip \"" + kind + "\"");
}

void DisplayI2CLines::Keep(std::uint32_t code, std::uint8_t address, std::unique_ptr<I2CChip> chip)
{
    DisplayI2CLine* line = Line(code);
    if (line == nullptr) {
        throw std::out_of_range("display I2C line codes are 1 to 9");
    }
    const auto key = std::make_pair(code, static_cast<std::uint8_t>(address & 0xFEu));
    line->Bus().Attach(key.second, *chip);
    chips[key] = std::move(chip);
}

DisplayI2CLine* DisplayI2CLines::Line(std::uint32_t code)
{
    return code >= kFirstLine && code <= kLastLine ? &*lines[code] : nullptr;
}

I2CChip* DisplayI2CLines::ChipAt(std::uint32_t code, std::uint8_t address)
{
    const auto found = chips.find(std::make_pair(code, static_cast<std::uint8_t>(address & 0xFEu)));
    return found == chips.end() ? nullptr : found->second.get();
}

}  // namespace pravik::sim
