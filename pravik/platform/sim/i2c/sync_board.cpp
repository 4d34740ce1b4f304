/*
 * Puts the flash bridge on the I2C line, charging virtual time for each byte before the bridge
 * handles it. The machine-file constructor first builds flash and bridge from ConfigOf, then sets
 * the faults, then attaches the state file if one is named. From then on flash content travels
 * both ways: the flash's content sink saves it, and Start refreshes it, with AdoptContent loading
 * whatever either call returns.
 */
#include "pravik/platform/sim/i2c/sync_board.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/state_file.h"

namespace pravik::sim {

namespace {

constexpr const char* kChipName = "sync_board";
const ChipRegistration<SyncBoard> kRegistration(kChipName);

constexpr std::uint64_t kTicksPerMicrosecond = VirtualClock::kFrequency / 1'000'000;
constexpr std::uint64_t kU8 = 0xFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

// Runs as an argument of the delegated constructor, so the entry's field names are checked before
// the flash exists. The list includes the fields that SetFaults and the constructor read later.
DataFlash::Config ConfigOf(const ChipSetup& setup)
{
    CheckObject(setup.description, setup.where,
                {"chip", "address", "binary_pages", "state", "density_code", "never_ready",
                 "nak_start_after", "fail_status_reads", "fail_program_pages", "flip_on_read"});
    DataFlash::Config config;
    config.binaryPages = BoolOr(setup.description, "binary_pages", setup.where, false);
    // The struct's own density code serves as the default when the entry gives none.
    config.densityCode = static_cast<std::uint8_t>(
        NumberOr(setup.description, "density_code", setup.where, 0x0F, config.densityCode));
    config.neverReady = BoolOr(setup.description, "never_ready", setup.where, false);
    return config;
}

}  // namespace

// The callbacks given to the flash hold the machine by reference, so the machine must outlive the
// board. m_flash is declared before m_bridge and is therefore built when the bridge receives it.
SyncBoard::SyncBoard(Machine& machine, const DataFlash::Config& config)
    : m_machine(machine),
      m_flash(config,
              [&machine] {
                  // The clock counts 100 ns ticks, so one byte's 900 ticks are 90 microseconds to
                  // the flash.
                  return std::chrono::microseconds(machine.Clock().Now() / kTicksPerMicrosecond);
              }),
      m_bridge(m_flash)
{
    m_flash.SetTrace([&machine](const std::string& line) { machine.GetTrace().Append(line); });
}

SyncBoard::SyncBoard(const ChipSetup& setup) : SyncBoard(setup.machine, ConfigOf(setup))
{
    SetFaults(setup);
    if (setup.description.contains("state")) {
        const std::string where = setup.where + ".state";
        // The state file is opened with the flash's present content, and what it then holds is
        // loaded back into the flash.
        m_state = std::make_unique<StateFile>(
            StatePath(setup.machine, TextOr(setup.description, "state", setup.where, ""), where),
            kChipName, m_flash.Content(), where);
        m_flash.LoadContent(m_state->Content());
        // Installed after the first load, so that load cannot trigger a save. The sink captures
        // this, so the board must stay at its address while the flash can call it.
        m_flash.SetContentSink([this](std::span<const std::uint8_t> content) {
            AdoptContent(m_state->Save(content));
        });
    }
}

// Defined here because destroying the unique_ptr needs the complete StateFile, which the header
// only declares.
SyncBoard::~SyncBoard() = default;

// The fault knobs of the machine file's entry, each one of the bridge's or the flash's.
void SyncBoard::SetFaults(const ChipSetup& setup)
{
    const nlohmann::json& description = setup.description;
    const std::string& where = setup.where;
    // The fields are indexed on const JSON, where a missing key is undefined behaviour, so
    // contains must be asked first.
    if (description.contains("nak_start_after")) {
        m_bridge.NakStartAfter(static_cast<std::uint32_t>(
            NumberAt(description["nak_start_after"], where + ".nak_start_after", kU32)));
    }
    const nlohmann::json& statusReads = ObjectOr(description, "fail_status_reads", where);
    CheckObject(statusReads, where + ".fail_status_reads", {"skip", "count"});
    // Called even when the entry has no such field, then with a count and skip of 0. The count
    // goes first, then the skip.
    m_bridge.FailStatusReads(static_cast<std::uint32_t>(NumberOr(
                                 statusReads, "count", where + ".fail_status_reads", kU32, 0)),
                             static_cast<std::uint32_t>(NumberOr(
                                 statusReads, "skip", where + ".fail_status_reads", kU32, 0)));
    const nlohmann::json& pages = ArrayOr(description, "fail_program_pages", where);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        m_flash.FailProgramOfPage(static_cast<std::uint32_t>(NumberAt(
            pages[i], Indexed(where + ".fail_program_pages", i), DataFlash::kPageCount - 1)));
    }
    const nlohmann::json& flips = ArrayOr(description, "flip_on_read", where);
    for (std::size_t i = 0; i < flips.size(); ++i) {
        const std::string field = Indexed(where + ".flip_on_read", i);
        CheckObject(flips[i], field, {"page", "byte", "mask"});
        // All three are required, and checked before the const lookups below.
        if (!flips[i].contains("page") || !flips[i].contains("byte") ||
            !flips[i].contains("mask")) {
            throw MachineError(field + ": needs page, byte and mask");
        }
        m_flash.FlipBitOnRead(
            static_cast<std::uint32_t>(
                NumberAt(flips[i]["page"], field + ".page", DataFlash::kPageCount - 1)),
            static_cast<std::uint32_t>(
                NumberAt(flips[i]["byte"], field + ".byte", m_flash.PageSize() - 1)),
            static_cast<std::uint8_t>(NumberAt(flips[i]["mask"], field + ".mask", kU8)));
    }
}

bool SyncBoard::Start(bool read)
{
    // The address byte costs time even if the bridge refuses it: a START and three data bytes take
    // 3600 ticks, 360 microseconds.
    SpendByte();
    if (m_state) {
        // Refreshed before the bridge sees the START, so the transfer begins on the newest
        // content.
        AdoptContent(m_state->Refresh(m_flash.Content()));
    }
    return m_bridge.Start(read);
}

// What another process wrote to the state file since the last look.
void SyncBoard::AdoptContent(const std::optional<std::vector<std::uint8_t>>& content)
{
    // An empty optional leaves the flash as it is.
    if (content) {
        m_flash.LoadContent(*content);
    }
}

bool SyncBoard::WriteByte(std::uint8_t value)
{
    SpendByte();
    return m_bridge.WriteByte(value);
}

std::uint8_t SyncBoard::ReadByte()
{
    SpendByte();
    return m_bridge.ReadByte();
}

void SyncBoard::SpendByte()
{
    m_machine.Clock().Advance(kByteTicks);
}

}  // namespace pravik::sim
