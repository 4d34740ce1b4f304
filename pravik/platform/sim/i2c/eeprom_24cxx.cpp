/*
 * Simulates a serial EEPROM driven through Start, WriteByte, ReadByte and Stop. A write
 * transaction first collects the word address, then gathers data in a page buffer; the memory
 * changes only at Stop, when Commit copies the written bytes and begins a busy period in which
 * Start refuses. Reads come straight from the memory, at the same address counter that a write
 * sets. With a state file, Start takes in outside content and Commit saves changes.
 */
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
    // The page is bounded by config.size, so the size has to be read first.
    config.pageSize = static_cast<std::uint32_t>(NumberOr(description, "page", where, config.size, config.pageSize));
    config.writeCycleMicroseconds = NumberOr(description, "write_cycle_us", where, kU32, config.writeCycleMicroseconds);
    // Checked before the delegated constructor runs, so a bad entry is reported as a MachineError
    // with its place and not as std::invalid_argument.
    if (const char* error = Eeprom24Cxx::GeometryError(config)) {
        throw MachineError(where + ": " + error);
    }
    return config;
}

}  // namespace

Eeprom24Cxx::Eeprom24Cxx(const Config& setup, Clock time)
    : m_config(setup),
      m_clock(std::move(time)),
      m_memory(setup.size, kErased),
      m_pageBuffer(setup.pageSize),
      m_pageWritten(setup.pageSize)
{
    if (const char* error = GeometryError(m_config)) {
        throw std::invalid_argument(error);
    }
}

// Delegating first gives erased memory of a checked geometry to load into. The clock is captured
// by reference, so the machine must outlive the chip.
Eeprom24Cxx::Eeprom24Cxx(const ChipSetup& setup)
    : Eeprom24Cxx(ConfigOf(setup), [&clock = setup.machine.Clock()] { return clock.Now() / kTicksPerMicrosecond; })
{
    for (const auto& [key, value] : ObjectOr(setup.description, "bytes", setup.where).items()) {
        const std::string field = setup.where + ".bytes." + key;
        // The limit of size - 1 keeps the subtraction below from wrapping: with size 256 and
        // offset 250, six bytes fit.
        const auto offset = static_cast<std::uint32_t>(NumberAt(key, field, m_config.size - 1));
        const std::vector<std::uint8_t> bytes = BytesAt(value, field);
        if (bytes.size() > m_config.size - offset) {
            throw MachineError(field + ": bytes run past the end of the memory");
        }
        Load(offset, bytes);
    }
    if (setup.description.contains("state")) {
        const std::string where = setup.where + ".state";
        // Has to follow the loop above, because the memory handed over here must already hold
        // "bytes".
        m_state = std::make_unique<StateFile>(
            StatePath(setup.machine, TextOr(setup.description, "state", setup.where, ""), where),
            kChipName, m_memory, where);
        Load(0, m_state->Content());
    }
}

// Defined here because the header only declares StateFile, and std::unique_ptr needs the complete
// type to delete it.
Eeprom24Cxx::~Eeprom24Cxx() = default;

const char* Eeprom24Cxx::GeometryError(const Config& config)
{
    // The zero tests come first so that the remainder never divides by zero. One address byte
    // reaches 256 bytes and two reach 65536, so size 512 with one address byte is refused.
    if (config.size == 0 || config.pageSize == 0 || config.size % config.pageSize != 0 ||
        (config.addressBytes != 1 && config.addressBytes != 2) ||
        config.size > (std::uint64_t{1} << (8 * config.addressBytes))) {
        return "EEPROM geometry: size a multiple of the page, one or two address bytes that reach it";
    }
    return nullptr;
}

bool Eeprom24Cxx::Busy() const
{
    // A commit at 1000 with a 5000 microsecond cycle is busy up to 5999 and ready at 6000.
    return m_clock() < m_readyAt;
}

bool Eeprom24Cxx::Start(bool read)
{
    if (Busy()) {
        return false;
    }
    if (m_state) {
        Adopt(m_state->Refresh(m_memory));
    }
    m_writing = !read;
    m_addressBytesPending = m_writing ? m_config.addressBytes : 0;
    // A repeated START on the same chip arrives without a Stop, so data buffered but not yet
    // committed is dropped here. m_address stays, which is what lets a read follow an address
    // write.
    std::fill(m_pageWritten.begin(), m_pageWritten.end(), false);
    return true;
}

bool Eeprom24Cxx::WriteByte(std::uint8_t value)
{
    if (!m_writing) {
        return false;
    }
    if (m_addressBytesPending > 0) {
        // The first byte replaces the old address and a second shifts it up: 0x12, 0x34 give
        // 0x1234. With size 0x1000 that wraps to 0x234, and with 32-byte pages the page base is
        // 0x220.
        m_address =
            m_addressBytesPending == m_config.addressBytes ? value : ((m_address << 8) | value);
        if (--m_addressBytesPending == 0) {
            m_address %= m_config.size;
            m_pageBase = m_address - m_address % m_config.pageSize;
            std::copy_n(m_memory.begin() + m_pageBase, m_config.pageSize, m_pageBuffer.begin());
        }
        return true;
    }
    const std::uint32_t inPage = m_address - m_pageBase;
    m_pageBuffer[inPage] = value;
    m_pageWritten[inPage] = true;
    // Stays inside the page: with 8-byte pages and base 0x10, the byte after 0x17 goes to 0x10 and
    // replaces what was buffered there.
    m_address = m_pageBase + (inPage + 1) % m_config.pageSize;
    return true;
}

std::uint8_t Eeprom24Cxx::ReadByte()
{
    const std::uint8_t value = m_memory[m_address];
    m_address = (m_address + 1) % m_config.size;
    return value;
}

void Eeprom24Cxx::Stop()
{
    // A write that carried only the address has no flagged byte, so it starts no write cycle and a
    // read can follow at once.
    if (m_writing && m_addressBytesPending == 0 &&
        std::find(m_pageWritten.begin(), m_pageWritten.end(), true) != m_pageWritten.end()) {
        Commit();
    }
    m_writing = false;
}

void Eeprom24Cxx::Commit()
{
    bool changed = false;
    for (std::uint32_t i = 0; i < m_config.pageSize; ++i) {
        if (m_pageWritten[i]) {
            // Compared before the assignment below, which would make the two equal.
            changed = changed || m_memory[m_pageBase + i] != m_pageBuffer[i];
            m_memory[m_pageBase + i] = m_pageBuffer[i];
        }
    }
    // Rewriting equal bytes still costs a full write cycle; only the save to the state file
    // depends on a change.
    m_readyAt = m_clock() + m_config.writeCycleMicroseconds;
    if (changed && m_state) {
        Adopt(m_state->Save(m_memory));
    }
}

// What another process wrote to the state file since the last look.
void Eeprom24Cxx::Adopt(std::optional<std::vector<std::uint8_t>> content)
{
    // Replaces the whole memory, so the content must be m_config.size bytes long, and a span taken
    // earlier from Contents() is no longer valid.
    if (content) {
        m_memory = std::move(*content);
    }
}

// Writes the memory directly, with no page buffer, write cycle or save. It wraps at the end: four
// bytes at 254 of 256 land at 254, 255, 0 and 1.
void Eeprom24Cxx::Load(std::uint32_t start, std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        m_memory[(start + i) % m_config.size] = bytes[i];
    }
}

}  // namespace pravik::sim
