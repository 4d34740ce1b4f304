#include "pravik/platform/sim/i2c/eeprom_24cxx.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/state_file.h"

namespace pravik::sim {

namespace {

constexpr const char* kChipName = "eeprom_24cxx";
const ChipRegistration<Eeprom24Cxx> kRegistration(kChipName);

constexpr std::uint8_t kErased = 0xFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;

// The geometry of a machine-file entry; throws MachineError for one that cannot work.
Eeprom24Cxx::Config ConfigOf(const ChipSetup& setup)
{
    const nlohmann::json& description = setup.description;
    const std::string& where = setup.where;
    CheckObject(
        description, where,
        {"chip", "address", "size", "address_bytes", "page", "write_cycle_us", "bytes", "state"});
    Eeprom24Cxx::Config config;
    config.size = static_cast<std::uint32_t>(NumberOr(description, "size", where, 0x10000, config.size));
    config.addressBytes = static_cast<std::uint32_t>(NumberOr(description, "address_bytes", where, 2, config.addressBytes));
    config.pageSize = static_cast<std::uint32_t>(NumberOr(description, "page", where, config.size, config.pageSize));
    config.writeCycleMicroseconds = NumberOr(description, "write_cycle_us", where, kU32, config.writeCycleMicroseconds);
    if (const char* error = Eeprom24Cxx::GeometryError(config)) {
        throw MachineError(where + ": " + error);
    }
    return config;
}

}  // namespace

Eeprom24Cxx::Eeprom24Cxx(const Config& setup, Clock time)
    : config(setup), clock(std::move(time)), memory(setup.size, kErased),
      pageBuffer(setup.pageSize), pageWritten(setup.pageSize)
{
    if (const char* error = GeometryError(config)) {
        throw std::invalid_argument(error);
    }
}

Eeprom24Cxx::Eeprom24Cxx(const ChipSetup& setup)
    : Eeprom24Cxx(ConfigOf(setup), [&clock = setup.machine.Clock()] { return clock.Now() / kTicksPerMicrosecond; })
{
    for (const auto& [key, value] : ObjectOr(setup.description, "bytes", setup.where).items()) {
        const std::string field = setup.where + ".bytes." + key;
        const auto offset = static_cast<std::uint32_t>(NumberAt(key, field, config.size - 1));
        const std::vector<std::uint8_t> bytes = BytesAt(value, field);
        if (bytes.size() > config.size - offset) {
            throw MachineError(field + ": bytes run past the end of the memory");
        }
        Load(offset, bytes);
    }
    if (setup.description.contains("state")) {
        const std::string where = setup.where + ".state";
        state = std::make_unique<StateFile>(
            StatePath(setup.machine, TextOr(setup.description, "state", setup.where, ""), where),
            kChipName, memory, where);
        Load(0, state->Content());
    }
}

Eeprom24Cxx::~Eeprom24Cxx() = default;

const char* Eeprom24Cxx::GeometryError(const Config& config)
{
    if (config.size == 0 || config.pageSize == 0 || config.size % config.pageSize != 0 ||
        (config.addressBytes != 1 && config.addressBytes != 2) ||
        config.size > (std::uint64_t{1} << (8 * config.addressBytes))) {
        return "EEPROM geometry: size a multiple of the page, one or two address bytes that reach it";
    }
    return nullptr;
}

bool Eeprom24Cxx::Busy() const
{
    return clock() < readyAt;
}

bool Eeprom24Cxx::Start(bool read)
{
    if (Busy()) {
        return false;
    }
    writing = !read;
    addressBytesPending = writing ? config.addressBytes : 0;
    std::fill(pageWritten.begin(), pageWritten.end(), false);
    return true;
}

bool Eeprom24Cxx::WriteByte(std::uint8_t value)
{
    if (!writing) {
        return false;
    }
    if (addressBytesPending > 0) {
        address = addressBytesPending == config.addressBytes ? value : ((address << 8) | value);
        if (--addressBytesPending == 0) {
            address %= config.size;
            pageBase = address - address % config.pageSize;
            std::copy_n(memory.begin() + pageBase, config.pageSize, pageBuffer.begin());
        }
        return true;
    }
    const std::uint32_t inPage = address - pageBase;
    pageBuffer[inPage] = value;
    pageWritten[inPage] = true;
    address = pageBase + (inPage + 1) % config.pageSize;
    return true;
}

std::uint8_t Eeprom24Cxx::ReadByte()
{
    const std::uint8_t value = memory[address];
    address = (address + 1) % config.size;
    return value;
}

void Eeprom24Cxx::Stop()
{
    if (writing && addressBytesPending == 0 &&
        std::find(pageWritten.begin(), pageWritten.end(), true) != pageWritten.end()) {
        Commit();
    }
    writing = false;
}

void Eeprom24Cxx::Commit()
{
    bool changed = false;
    for (std::uint32_t i = 0; i < config.pageSize; ++i) {
        if (pageWritten[i]) {
            changed = changed || memory[pageBase + i] != pageBuffer[i];
            memory[pageBase + i] = pageBuffer[i];
        }
    }
    readyAt = clock() + config.writeCycleMicroseconds;
    if (changed && state) {
        state->Save(memory);
    }
}

void Eeprom24Cxx::Load(std::uint32_t start, std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        memory[(start + i) % config.size] = bytes[i];
    }
}

}  // namespace pravik::sim
