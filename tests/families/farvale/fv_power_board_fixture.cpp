/*
 * Builds a simulated Morvane board whose video BIOS image holds the tables the power-state back
 * end reads, and reads back what the back end left in the SMC. FarvalePowerBoard() only describes
 * the board; a test has to start it before it takes the instance or inspects SMC RAM and messages.
 * The clocks, voltages and state order chosen here reappear as expected numbers in the tests, so a
 * change here must be followed there.
 */
#include "tests/families/farvale/fv_power_board_fixture.h"

#include <string>
#include <utility>

#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/support/power_state_board.h"
#include "tests/support/smc_backend_tables.h"

namespace pravik::test {

namespace {

constexpr std::uint16_t kPerformanceClass = 5;
constexpr std::uint16_t kAcpiClassification = 1u << 12;
constexpr std::uint32_t kPcieGen2 = 1;

}  // namespace

std::vector<std::uint8_t> FarvaleTableBytes()
{
    // States refer to clock and non-clock entries by position, so inserting or reordering entries
    // changes what each state means. Clock entry 0 is shared by the boot state and the lowest
    // performance level. Clocks count in units of 10 kHz: 50000 is 500 MHz.
    sim::WattmodeTable table;
    table.headerSize = 88;
    table.sqRampingThreshold = 40000;
    table.cacLeakageTable = {{{905, 10}, {955, 20}, {1005, 30}, {1105, 40}}};
    table.vddcOnSclk = {{{10000, 900}, {50000, 1100}}};
    table.vddcOnMclk = {{{15000, 900}, {90000, 1100}}};
    table.clockInfoSize = 16;
    table.clockInfos = {sim::WattmodeTamselClockInfo(10000, 15000, 900, 1000),
                        sim::WattmodeTamselClockInfo(30000, 60000, 1000, 1000, kPcieGen2),
                        sim::WattmodeTamselClockInfo(50000, 90000, 1100, 1000, kPcieGen2),
                        sim::WattmodeTamselClockInfo(20000, 15000, 950, 1000, kPcieGen2)};
    table.nonClockInfos = {
        {}, {.classification = kPerformanceClass}, {.classification = kAcpiClassification}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2}},
                    {.nonClockIndex = 2, .clockIndices = {3}}};
    return sim::WattmodeTableBytes(table);
}

FarvaleBoard FarvalePowerBoard(nlohmann::json registers)
{
    FarvaleBoard board = MorvaneBoard();
    // An entry's index is the number of entries already there, so 900, 950, 1000 and 1100 mV get 0
    // to 3. Each VDDC level that the states use has its entry here.
    sim::VoltageObjectV2 vddc{.type = sim::kVbiosVDDC, .control = {}, .entries = {}};
    for (const std::uint16_t millivolts : {900, 950, 1000, 1100}) {
        vddc.entries.push_back({static_cast<std::uint16_t>(vddc.entries.size()), millivolts});
    }
    const std::vector<std::uint8_t> firmware =
        sim::FirmwareInfoTable({.defaultMemoryClock = 70000, .referenceClock = 10000},
                               {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200});
    nlohmann::json image = FarvaleBoard::Image(kMorvaneId);
    // Assigning the whole object replaces any data tables the stock image had. The keys are table
    // numbers written as decimal strings.
    image["dataTables"] = {{"4", firmware},
                           {"15", FarvaleTableBytes()},
                           {"28", sim::VramInfoTable(SmcBackEndVramInfo())},
                           {std::to_string(sim::VbiosImageBuilder::kVoltageObjectInfoTable),
                            sim::VoltageObjectInfoTable(2, 1, {sim::VoltageObjectBytes(vddc)})}};
    image["commandTables"] = SmcBackEndCommandTables();
    board.image = std::move(image);
    // The memory type is set last and so overrides a caller's value under the same key. The key is
    // decimal for 0xA80; a caller who writes "0xA80" adds a second, separate key.
    registers["2688"] = kGddr5MemoryType;
    board.registers = std::move(registers);
    return board;
}

WM_Instance* FarvaleBoardInstance(CGraphicsDevice& device)
{
    return BoardPowerInstance(device);
}

std::vector<std::uint8_t> FarvaleSmcRam(std::uint32_t address, std::uint32_t count,
                                        sim::FarvaleRegisterBlock& gpu)
{
    return sim::SmcRamBytes(gpu.Smc(), address, count);
}

std::uint32_t FarvaleSmcWord(std::uint32_t address, sim::FarvaleRegisterBlock& gpu)
{
    const std::vector<std::uint8_t> bytes = FarvaleSmcRam(address, 4, gpu);
    // SMC RAM is big-endian: the bytes 00 00 27 10 give 0x2710 = 10000. Widening to 32 bits first
    // keeps a top byte of 0x80 or more from overflowing a signed int in the shift.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::vector<std::uint32_t> FarvaleSmcMessages(sim::FarvaleRegisterBlock& gpu)
{
    // Keeps the log's order and drops everything but the message numbers, so tests can compare
    // whole sequences.
    std::vector<std::uint32_t> messages;
    for (const sim::Mailbox::Message& message : gpu.Smc().Log()) {
        messages.push_back(message.message);
    }
    return messages;
}

}  // namespace pravik::test
