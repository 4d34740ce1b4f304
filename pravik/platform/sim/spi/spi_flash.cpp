/*
 * Models a serial flash chip at the level of its pads. Drive turns pad levels into select, clock
 * edge and deselect events; rising edges collect command bytes, and falling edges put out the
 * answer's bits. Reads are answered while the clock runs, whereas commands that change state wait
 * for the deselect, which hands the collected bytes to Execute and Carry. Program and erase alter
 * the memory at once and then set m_readyAt, and until the virtual clock reaches it the chip is
 * busy and answers only status reads.
 */
#include "pravik/platform/sim/spi/spi_flash.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/trace.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kWriteEnable = 0x06;
constexpr std::uint8_t kWriteDisable = 0x04;
constexpr std::uint8_t kReadStatus = 0x05;
constexpr std::uint8_t kWriteStatus = 0x01;
constexpr std::uint8_t kRead = 0x03;
constexpr std::uint8_t kProgram = 0x02;
constexpr std::uint8_t kBusy = 0x01;
constexpr std::uint8_t kWriteEnableLatch = 0x02;
// Either of these status bits set blocks program and both erases.
constexpr std::uint8_t kProtection = 0x0C;
constexpr std::uint8_t kWritableStatus = 0x8C;
// Programming can only clear bits, so erased memory is all ones.
constexpr std::uint8_t kErased = 0xFF;
constexpr std::size_t kAddressBytes = 3;
// 16 MB is exactly what three address bytes can reach.
constexpr std::uint32_t kMaxSize = 1u << 24;
constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;
constexpr std::uint64_t kU8 = 0xFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

// Pad numbers end at 31 because they are used as bit positions in the 32-bit level words of Drive,
// PulledLow and DrivenHigh.
SpiFlashPads PadsOf(const nlohmann::json& description, const std::string& where)
{
    const nlohmann::json& pads = ObjectOr(description, "pads", where);
    const std::string field = where + ".pads";
    CheckObject(pads, field, {"cs", "sck", "si", "so"});
    SpiFlashPads wiring;
    wiring.chipSelect =
        static_cast<std::uint32_t>(NumberOr(pads, "cs", field, 31, wiring.chipSelect));
    wiring.clock = static_cast<std::uint32_t>(NumberOr(pads, "sck", field, 31, wiring.clock));
    wiring.dataIn = static_cast<std::uint32_t>(NumberOr(pads, "si", field, 31, wiring.dataIn));
    wiring.dataOut = static_cast<std::uint32_t>(NumberOr(pads, "so", field, 31, wiring.dataOut));
    return wiring;
}

std::uint8_t Opcode(const nlohmann::json& description, const char* key, const std::string& where,
                    std::uint8_t fallback)
{
    return static_cast<std::uint8_t>(NumberOr(description, key, where, kU8, fallback));
}

SpiFlashConfig ConfigOf(const nlohmann::json& description, const std::string& where)
{
    SpiFlashConfig config;
    config.size =
        static_cast<std::uint32_t>(NumberOr(description, "size", where, kMaxSize, config.size));
    config.pageSize =
        static_cast<std::uint32_t>(NumberOr(description, "page", where, kMaxSize, config.pageSize));
    config.sectorSize = static_cast<std::uint32_t>(
        NumberOr(description, "sector", where, kMaxSize, config.sectorSize));
    config.idCommand = Opcode(description, "id_command", where, config.idCommand);
    config.idSkip =
        static_cast<std::uint32_t>(NumberOr(description, "id_skip", where, 8, config.idSkip));
    // A given id replaces the default as a whole; without the key the default stays.
    if (description.contains("id")) {
        config.id = BytesAt(description["id"], where + ".id");
    }
    config.chipErase = Opcode(description, "chip_erase", where, config.chipErase);
    config.sectorErase = Opcode(description, "sector_erase", where, config.sectorErase);
    config.statusWriteEnable =
        Opcode(description, "status_write_enable", where, config.statusWriteEnable);
    config.programMicroseconds =
        NumberOr(description, "program_us", where, kU32, config.programMicroseconds);
    config.sectorEraseMicroseconds =
        NumberOr(description, "sector_erase_us", where, kU32, config.sectorEraseMicroseconds);
    config.chipEraseMicroseconds =
        NumberOr(description, "chip_erase_us", where, kU32, config.chipEraseMicroseconds);
    config.status = Opcode(description, "status", where, config.status);
    // Checked here as well as in the constructor so that a bad description fails with its place in
    // the machine file; code that builds a SpiFlash directly gets std::invalid_argument.
    if (const char* error = SpiFlash::ConfigError(config)) {
        throw MachineError(where + ": " + error);
    }
    return config;
}

}  // namespace

SpiFlash::SpiFlash(const SpiFlashPads& pads, const SpiFlashConfig& config, VirtualClock& clock,
                   Trace& trace, std::string name)
    : m_pads(pads),
      m_config(config),
      m_clock(clock),
      m_trace(trace),
      m_name(std::move(name)),
      m_memory(config.size, kErased),
      m_status(config.status)
{
    if (const char* error = ConfigError(config)) {
        throw std::invalid_argument(error);
    }
}

std::unique_ptr<SpiFlash> SpiFlash::FromDescription(const nlohmann::json& description,
                                                    const std::string& where, VirtualClock& clock,
                                                    Trace& trace, std::string name)
{
    CheckObject(description, where,
                {"pads", "size", "page", "sector", "id_command", "id_skip", "id", "chip_erase",
                 "sector_erase", "status_write_enable", "program_us", "sector_erase_us",
                 "chip_erase_us", "status", "bytes"});
    auto flash = std::make_unique<SpiFlash>(
        PadsOf(description, where), ConfigOf(description, where), clock, trace, std::move(name));
    for (const auto& [key, value] : ObjectOr(description, "bytes", where).items()) {
        const std::string field = where + ".bytes." + key;
        // The limit is the last address, so size - offset below is at least 1. Comparing against
        // that difference avoids a sum of offset and length that could overflow.
        const auto offset =
            static_cast<std::uint32_t>(NumberAt(key, field, flash->m_config.size - 1));
        const std::vector<std::uint8_t> bytes = BytesAt(value, field);
        if (bytes.size() > flash->m_config.size - offset) {
            throw MachineError(field + ": bytes run past the end of the memory");
        }
        flash->Load(offset, bytes);
    }
    return flash;
}

// Returns null for a usable configuration. Zero has no bit set and is refused too. The other
// methods rely on these checks: Erase's caller masks with sectorSize - 1, and pages and sectors
// that are powers of two no larger than the memory divide it evenly.
const char* SpiFlash::ConfigError(const SpiFlashConfig& config)
{
    if (!std::has_single_bit(config.size) || config.size > kMaxSize) {
        return "the size is a power of two up to 16 MB";
    }
    if (!std::has_single_bit(config.pageSize) || config.pageSize > config.size) {
        return "the page is a power of two inside the memory";
    }
    if (!std::has_single_bit(config.sectorSize) || config.sectorSize > config.size) {
        return "the sector is a power of two inside the memory";
    }
    return nullptr;
}

// Overwrites the memory directly, without the write enable, the busy time or the clear-only rule
// of Program. Bytes past the end are dropped: 10 bytes at offset 4090 of a 4096-byte memory store
// 6.
void SpiFlash::Load(std::uint32_t offset, std::span<const std::uint8_t> bytes)
{
    const std::size_t count = std::min<std::size_t>(
        bytes.size(), m_memory.size() - std::min<std::size_t>(offset, m_memory.size()));
    std::copy_n(bytes.begin(), count, m_memory.begin() + offset);
}

bool SpiFlash::Busy() const
{
    return m_clock.Now() < m_readyAt;
}

// The two low bits are computed and not taken from m_status. With 0x80 stored, a running program
// reads 0x83, although Execute has already cleared m_writeEnabled, and 0x80 once it ends.
std::uint8_t SpiFlash::Status() const
{
    const std::uint8_t status = m_status & static_cast<std::uint8_t>(~(kBusy | kWriteEnableLatch));
    if (Busy()) {
        return status | kBusy | kWriteEnableLatch;
    }
    return m_writeEnabled ? status | kWriteEnableLatch : status;
}

// Counts the commands carried out; refused ones are left out.
std::uint32_t SpiFlash::CommandCount(std::uint8_t opcode) const
{
    return m_commandCounts[opcode];
}

// Handles one event per call, with chip select (active low) ahead of the clock. A clock edge that
// arrives together with a select or deselect is therefore not taken as a data edge.
void SpiFlash::Drive(std::uint32_t levels)
{
    const bool selected = ((levels >> m_pads.chipSelect) & 1u) == 0;
    const bool clockHigh = ((levels >> m_pads.clock) & 1u) != 0;
    if (!selected) {
        if (m_selected) {
            Deselect();
        }
    } else if (!m_selected) {
        Select();
    } else if (clockHigh && !m_clockHigh) {
        RisingEdge(((levels >> m_pads.dataIn) & 1u) != 0);
    } else if (!clockHigh && m_clockHigh) {
        FallingEdge();
    }
    // Updated while deselected as well, so the first edge after a select is judged against the
    // true previous level.
    m_clockHigh = clockHigh;
}

// At most one of this and DrivenHigh is nonzero; both are 0 while the chip leaves the line alone.
std::uint32_t SpiFlash::PulledLow() const
{
    return m_driving && !m_dataOutHigh ? 1u << m_pads.dataOut : 0;
}

std::uint32_t SpiFlash::DrivenHigh() const
{
    return m_driving && m_dataOutHigh ? 1u << m_pads.dataOut : 0;
}

void SpiFlash::Select()
{
    m_selected = true;
    m_shift = 0;
    m_bits = 0;
    m_bytes.clear();
    m_answers.clear();
    // Without this the first byte of the new command would be recorded with the answer of the
    // previous one.
    m_answer.reset();
    m_driving = false;
}

void SpiFlash::Deselect()
{
    m_selected = false;
    m_driving = false;
    // A command counts only if it ends on a byte boundary: after 12 clocks there is one full byte
    // and 4 stray bits, and the whole command is dropped without a count or a trace line.
    if (m_bits == 0 && !m_bytes.empty()) {
        Execute();
    }
}

void SpiFlash::RisingEdge(bool dataIn)
{
    // The most significant bit comes first.
    m_shift = static_cast<std::uint8_t>((m_shift << 1) | (dataIn ? 1 : 0));
    if (++m_bits == 8) {
        m_bytes.push_back(m_shift);
        // Stores what was driven during this byte, or nothing. One entry for each byte keeps
        // m_answers as long as m_bytes, and Note indexes both together.
        m_answers.push_back(m_answer);
        m_bits = 0;
        m_shift = 0;
    }
}

// Mode 0: the next bit goes out after the falling edge; at a byte boundary the next byte.
void SpiFlash::FallingEdge()
{
    // The answer is fixed once for a byte, so a status that changes midway cannot mix two values.
    // m_bits then picks the bit: 0 sends bit 7, 3 sends bit 4.
    if (m_bits == 0) {
        m_answer = Answer(m_bytes.size());
    }
    m_driving = m_answer.has_value();
    m_dataOutHigh = m_driving && ((*m_answer >> (7 - m_bits)) & 1u) != 0;
}

// Needs at least four bytes in m_bytes, which the callers check first. The address is big-endian
// and wraps at the size: 01 23 45 in a 64 KB memory is 0x2345.
std::uint32_t SpiFlash::Address() const
{
    std::uint32_t address = 0;
    for (std::size_t i = 1; i <= kAddressBytes; ++i) {
        address = address << 8 | m_bytes[i];
    }
    return address % m_config.size;
}

// The position counts the opcode as 0, so a read's first data byte is at 4 and comes from the
// address itself; later ones run on and wrap at the end of the memory. With idSkip 3 the id also
// starts at 4, and it repeats after its last byte.
std::optional<std::uint8_t> SpiFlash::Answer(std::size_t position) const
{
    if (m_bytes.empty()) {
        return std::nullopt;
    }
    const std::uint8_t opcode = m_bytes[0];
    // Comes before the busy test, because polling the status is how software learns that a program
    // or erase has ended.
    if (opcode == kReadStatus) {
        return Status();
    }
    if (Busy()) {
        return std::nullopt;
    }
    if (opcode == kRead && position > kAddressBytes) {
        return m_memory[(Address() + position - kAddressBytes - 1) % m_config.size];
    }
    if (opcode == m_config.idCommand && !m_config.id.empty() && position > m_config.idSkip) {
        return m_config.id[(position - m_config.idSkip - 1) % m_config.id.size()];
    }
    return std::nullopt;
}

// Applies a finished command and returns false if it is refused. Reads have nothing left to do
// here, since their answers went out during clocking.
bool SpiFlash::Carry(std::uint8_t opcode)
{
    if (Busy()) {
        return opcode == kReadStatus;
    }
    if (opcode == kReadStatus || opcode == kRead || opcode == m_config.idCommand) {
        return true;
    }
    const bool mayChange = m_writeEnabled && (m_status & kProtection) == 0;
    if (opcode == kWriteEnable || opcode == kWriteDisable) {
        // Both opcodes end here: 0x06 sets the latch and 0x04 clears it.
        m_writeEnabled = opcode == kWriteEnable;
    } else if (m_config.statusWriteEnable != 0 && opcode == m_config.statusWriteEnable) {
        m_statusWriteEnabled = true;
    } else if (opcode == kWriteStatus && m_bytes.size() >= 2 &&
               (m_writeEnabled || m_statusWriteEnabled)) {
        // Only bits 7, 3 and 2 are taken from the written byte: 0xFF over 0x40 gives 0xCC. This
        // write starts no busy time.
        m_status = static_cast<std::uint8_t>((m_status & ~kWritableStatus) |
                                             (m_bytes[1] & kWritableStatus));
        // The separate enable serves one status write.
        m_statusWriteEnabled = false;
    } else if (opcode == kProgram && m_bytes.size() > kAddressBytes + 1 && mayChange) {
        // At least one data byte must follow the address, or the command is refused.
        Program(Address(), std::span(m_bytes).subspan(kAddressBytes + 1));
    } else if (opcode == m_config.sectorErase && m_bytes.size() > kAddressBytes && mayChange) {
        // Any address inside the sector will do: 0x12345 with 4096-byte sectors erases from
        // 0x12000.
        Erase(Address() & ~(m_config.sectorSize - 1), m_config.sectorSize,
              m_config.sectorEraseMicroseconds);
    } else if (opcode == m_config.chipErase && m_bytes.size() == 1 && mayChange) {
        Erase(0, m_config.size, m_config.chipEraseMicroseconds);
    } else {
        return false;
    }
    return true;
}

// Program, erase and status writes clear the write-enable latch once carried out.
void SpiFlash::Execute()
{
    const std::uint8_t opcode = m_bytes[0];
    const bool done = Carry(opcode);
    // A refused command leaves the latch set, so software can send it again without a new write
    // enable.
    if (done && (opcode == kProgram || opcode == kWriteStatus || opcode == m_config.chipErase ||
                 opcode == m_config.sectorErase)) {
        m_writeEnabled = false;
    }
    m_commandCounts[opcode] += done ? 1 : 0;
    Note(!done);
}

// The bytes land in the page, wrapping inside it, the last ones kept; each only clears bits.
void SpiFlash::Program(std::uint32_t address, std::span<const std::uint8_t> data)
{
    const std::uint32_t page = m_config.pageSize;
    const std::uint32_t base = address - address % page;
    // Collecting the page first makes a later byte replace an earlier one at the same place;
    // clearing bits directly would combine the two.
    std::vector<std::optional<std::uint8_t>> latched(page);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // With 256-byte pages, four bytes at 0x1FE land at 0x1FE, 0x1FF, 0x100 and 0x101.
        latched[(address % page + i) % page] = data[i];
    }
    for (std::uint32_t i = 0; i < page; ++i) {
        if (latched[i]) {
            m_memory[base + i] &= *latched[i];
        }
    }
    // The time is the same for one byte as for a full page.
    m_readyAt = m_clock.Now() + m_config.programMicroseconds * kTicksPerMicrosecond;
}

// The memory changes at once, but Answer gives no data before m_readyAt, so the early result
// cannot be read over the pads.
void SpiFlash::Erase(std::uint32_t first, std::uint32_t length, std::uint64_t microseconds)
{
    std::fill_n(m_memory.begin() + first, length, kErased);
    m_readyAt = m_clock.Now() + microseconds * kTicksPerMicrosecond;
}

void SpiFlash::Note(bool refused) const
{
    if (!m_trace.Enabled()) {
        return;
    }
    platform::TraceText text;
    text.Word("spi").Word(m_name);
    constexpr const char* kDigits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        // An answered byte shows what the chip sent, marked "r:", in place of what came in: a
        // status read with the latch set and nothing stored gives "05" and "r:02".
        const std::uint8_t byte = m_answers[i] ? *m_answers[i] : m_bytes[i];
        const char digits[] = {kDigits[byte >> 4], kDigits[byte & 0xF], '\0'};
        text.Word(std::string(m_answers[i] ? "r:" : "") + digits);
    }
    if (refused) {
        text.Word("refused");
    }
    m_trace.Append(text.Text());
}

}  // namespace pravik::sim
