/*
 * Supplies the video BIOS contents and SMC message lists that the Gorvale power tests share. The
 * table functions return finished byte tables and the command sources are plain strings, so a test
 * can install them in an image builder or let GorvalePowerBoard put them into a JSON board
 * description. GorvaleTable names leakage voltages by id and kGorvaleLeakageSource answers those
 * ids, so the two have to be changed together. WithLoadtrimEnabled and LastMessages work on
 * message lists and touch no image.
 */
#include "tests/powerstate/gorvale_power_fixture.h"

#include "tests/powerstate/gorvale_power_board.h"

#include <algorithm>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/powerstate/gorvale/gorvale_cac.h"
#include "tests/powerstate/mc_vram_fixture.h"

namespace pravik::test {

namespace {

constexpr std::uint16_t kGorvalePowerPerformanceClass = 5;
constexpr std::uint16_t kBootClassification = 0x0008;
constexpr std::uint16_t kGorvalePowerAcpiClassification = 1u << 12;
constexpr std::uint32_t kGddr5 = 0x50000000;
constexpr std::uint32_t kGorvalePowerMemoryType = 0xA80;

std::vector<std::uint8_t> ClockInfo(std::uint32_t engineClock, std::uint32_t memoryClock,
                                    std::uint16_t vddc)
{
    return sim::WattmodeTamselClockInfo(engineClock, memoryClock, vddc, 950);
}

// A command source as the image description's lines.
nlohmann::json Lines(const char* source)
{
    // A line is stored when its newline is reached, so text after the last newline would be lost;
    // each source here ends in one.
    nlohmann::json lines = nlohmann::json::array();
    std::string line;
    for (const char* c = source; *c != '\0'; ++c) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += *c;
        }
    }
    return lines;
}

}  // namespace

// ps[0] carries the request: 6 in bits 15 to 8 and the leakage id in the upper half, which the
// answer overwrites. For 0xFF02 the second compare jumps and 1000 is written; 0xFF03 matches
// neither and gets 0, which the back end does not record as a voltage. A request other than 6 ends
// with ps[0] unchanged.
const char* const kGorvaleLeakageSource =
    "COMPARE ps[0][15:8], 6\nJUMP_EQ leak\nEND\n"
    "leak:\nCOMPARE ps[0][31:16], 0xFF01\nJUMP_EQ first\n"
    "COMPARE ps[0][31:16], 0xFF02\nJUMP_EQ second\n"
    "MOVE ps[0][31:16], 0\nEND\n"
    "first:\nMOVE ps[0][31:16], 900\nEND\n"
    "second:\nMOVE ps[0][31:16], 1000\nEND\n";

const char* const kGorvaleDividerSource = "MOVE ps[0], 0x00280000\nMOVE ps[1], 0x00000203\nEND\n";
// The feedback is split over ps[0]: 0x123 in the low half and 0xABC in the upper half, joined as
// 0x123 << 12 | 0xABC = 0x123ABC.
const char* const kGorvaleMemorySource = "MOVE ps[0], 0x0ABC0123\nMOVE ps[1], 0x5C06030A\nEND\n";
const char* const kGorvaleDramTimingSource =
    "MOVE reg[0x9DD], ps[0]\nMOVE reg[0x9DE], ps[1]\nEND\n";

sim::WattmodeTable GorvaleTable()
{
    sim::WattmodeTable table;
    table.headerSize = 88;
    table.clockInfoSize = 16;
    // The states name these entries by position, so inserting one in the middle would change each
    // state that uses a later one.
    table.clockInfos = {ClockInfo(30000, 15000, 900),    ClockInfo(50000, 60000, 0xFF01),
                        ClockInfo(70000, 90000, 0xFF02), ClockInfo(90000, 120000, 1150),
                        ClockInfo(20000, 15000, 850),    ClockInfo(40000, 60000, 0xFF03)};
    table.nonClockInfos = {{.classification = kBootClassification},
                           {.classification = kGorvalePowerPerformanceClass},
                           {.classification = kGorvalePowerAcpiClassification}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {1, 2, 3}},
                    {.nonClockIndex = 2, .clockIndices = {4}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1, 2, 3, 3, 3}},
                    {.nonClockIndex = 1, .clockIndices = {0, 5}}};
    // 1100 at 30000 lies above 1000 at 50000; once the back end patches the table, the first entry
    // reads 1000.
    table.vddcOnSclk = {{{30000, 1100}, {50000, 1000}, {70000, 1150}}};
    table.vddcOnMclk = {{{15000, 0xFF02}, {90000, 0xFF01}}};
    table.tdpLimit = 150;
    table.nearTdpLimit = 130;
    table.sqRampingThreshold = 60000;
    table.cacLeakage = 1000;
    table.cacLeakageTable = {
        {{850, 10}, {900, 12}, {950, 14}, {1000, 16}, {1050, 18}, {1100, 20}, {1150, 22}}};
    table.loadLineSlope = 100;
    return table;
}

std::vector<std::uint8_t> GorvaleVoltageObjects()
{
    const sim::VoltageLookupObject vddc{
        .type = sim::kVbiosVDDC,
        .mode = 0,
        .mask = 0x0700,
        .entries = {{0x100, 850}, {0x200, 900}, {0x300, 1000}, {0x400, 1100}, {0x500, 1150}}};
    return sim::VoltageObjectInfoTable(3, 1, {sim::VoltageObjectBytes(vddc)});
}

std::vector<std::uint8_t> GorvaleVramInfo()
{
    return sim::VramInfoTable(McVram({0xA28, 0xA81, 0xA50}, {40000, 80000, 160000},
                                     [](std::uint32_t r, std::uint32_t s) { return r << 8 | s; }));
}

std::vector<std::uint32_t> WithLoadtrimEnabled(std::vector<std::uint32_t> messages, bool dte)
{
    messages.insert(messages.end(), {GorvaleSmc_EnableLongTermAverage, GorvaleSmc_EnableCac});
    if (dte) {
        messages.push_back(GorvaleSmc_EnableDte);
    }
    messages.push_back(GorvaleSmc_EnablePowerContainment);
    return messages;
}

std::vector<std::uint32_t> LastMessages(const std::vector<std::uint32_t>& messages,
                                        std::size_t count)
{
    // The clamp keeps the start inside the list: asking for 5 of 3 messages returns all 3.
    return {messages.end() - static_cast<std::ptrdiff_t>(std::min(count, messages.size())),
            messages.end()};
}

std::vector<std::uint8_t> GorvaleFirmwareInfo()
{
    return sim::FirmwareInfoTable({}, {.size = 96, .bootVddc = 1050});
}

// The board of the chip with the back end's tables, GDDR5 memory and its SMC held in reset
// until the back end starts it.
GorvaleBoard GorvalePowerBoard(std::uint16_t deviceId, const char* smcParam,
                               const sim::WattmodeTable& table)
{
    GorvaleBoard board = GorvaleChipBoard(deviceId);
    nlohmann::json image = GorvaleBoard::Image(deviceId);
    // Each inner pair begins with a string, so nlohmann::json builds an object keyed by table
    // number and not an array.
    image["dataTables"] = {
        {std::to_string(sim::VbiosImageBuilder::kFirmwareInfoTable), GorvaleFirmwareInfo()},
        {"15", sim::WattmodeTableBytes(table)},
        {std::to_string(sim::VbiosImageBuilder::kVoltageObjectInfoTable), GorvaleVoltageObjects()},
        {"28", GorvaleVramInfo()}};
    image["commandTables"] = {{"60", Lines(kGorvaleDividerSource)},
                              {"63", Lines(kGorvaleDramTimingSource)},
                              {"67", Lines(kGorvaleLeakageSource)},
                              {"70", Lines(kGorvaleMemorySource)}};
    board.image = std::move(image);
    board.registers = nlohmann::json::object({{std::to_string(kGorvalePowerMemoryType), kGddr5}});
    board.block = nlohmann::json::object({{smcParam, true}});
    return board;
}

}  // namespace pravik::test
