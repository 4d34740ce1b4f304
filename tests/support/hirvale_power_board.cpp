/*
 * Builds a simulated Hirvale board in layers, each function taking the result of the one before.
 * HirvaleBoardTable() describes the power states, HirvaleImage() serialises such a table and lays
 * it with the other data and command tables over the Varrow image, and HirvalePowerBoard() puts
 * that image on a discrete board with its registers and block settings. HirvaleDriverBoard() adds
 * a display driver section that reports the same kind of table as hexadecimal text. Clocks are in
 * units of 10 kHz and voltages in mV throughout.
 */
#include "tests/powerstate/hirvale_power_board.h"

#include <array>
#include <string>

#include "pravik/platform/sim/vbios/asic_profiling_table.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/gpio_pin_table.h"
#include "pravik/platform/sim/vbios/spread_spectrum_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/smc_backend_tables.h"

namespace pravik::test {

namespace {

constexpr std::uint16_t kBoot = 0x0008 | 0x0001;
constexpr std::uint16_t kPerformance = 0x0005;
constexpr std::uint16_t kAcpi = 0x1000;
constexpr std::uint16_t kGpioPads = 0x1F40;
constexpr std::uint8_t kVrHotId = 61;
constexpr std::uint8_t kAcDcId = 60;
constexpr std::uint8_t kSvi2Mode = 7;
constexpr std::uint8_t kGpioPinTable = 12;
constexpr std::uint8_t kVramInfoTable = 28;
constexpr std::uint16_t kSetVoltageLevel = 602;
constexpr std::uint32_t kMemoryType = 0xA80;
constexpr std::uint32_t kGddr5 = 0x50000000;

// A voltage object of the SVI2 mode for the rail.
std::vector<std::uint8_t> Svi2Object(std::uint8_t type)
{
    // The third byte, 8, equals the length of the object itself, so it has to change if bytes are
    // added.
    return {type, kSvi2Mode, 8, 0, 0, 0, 0, 0};
}

std::vector<std::uint8_t> Profiling()
{
    // Both rails share the eight ids 0xFF01 to 0xFF08, and an id finds its voltage by position:
    // 0xFF03 is entry 2 of either voltage list. The lists must therefore stay equally long and in
    // the same order.
    sim::AsicProfiling profiling;
    profiling.binLimits = {0xFFFF};
    for (std::uint16_t i = 0; i < 8; ++i) {
        profiling.vddcIds.push_back(static_cast<std::uint16_t>(0xFF01 + i));
        profiling.vddcVoltages.push_back(kHirvaleLeakageVddc[i]);
        profiling.vddciVoltages.push_back(kHirvaleLeakageVddci[i]);
    }
    profiling.vddciIds = profiling.vddcIds;
    return sim::AsicProfilingTable(profiling);
}

// Engine and memory spread of 0.5 % at 30 kHz up to 2 GHz.
std::vector<std::uint8_t> SpreadSpectrum()
{
    // The percentage counts hundredths of a percent and the rate counts 10 Hz steps, so 50 is 0.5
    // % and 3000 is 30 kHz; 200000 steps of 10 kHz make the 2 GHz limit.
    return sim::InternalSpreadSpectrumTable(
        3, 1,
        {{.highestClock = 200000, .percentage = 50, .rate = 3000, .clockKind = 1, .mode = 0},
         {.highestClock = 200000, .percentage = 50, .rate = 3000, .clockKind = 2, .mode = 0}});
}

// The powers of the modules that power-manage themselves: one level at 900 mV.
sim::WattmodeVideoEngineBlock VideoEngine(std::uint32_t first, std::uint32_t second)
{
    return {{{first, second}}, {{900, 0}}};
}

}  // namespace

std::vector<std::uint8_t> HirvaleClockInfo(std::uint32_t engine, std::uint32_t memory,
                                           std::uint8_t gen, std::uint16_t lanes)
{
    // The clocks start at offsets 0 and 3 with three bytes each, since 80000 (0x13880) does not
    // fit in two. That leaves byte 6 for the generation and bytes 7 and 8 for the lanes, low byte
    // first: 16 lanes become 0x10, 0x00.
    std::vector<std::uint8_t> bytes = sim::WattmodeClockInfo(9, {{0, engine}, {3, memory}});
    bytes[6] = gen;
    bytes[7] = static_cast<std::uint8_t>(lanes);
    bytes[8] = static_cast<std::uint8_t>(lanes >> 8);
    return bytes;
}

sim::WattmodeTable HirvaleBoardTable()
{
    sim::WattmodeTable table;
    table.headerSize = 88;
    table.backBiasTime = 850;
    // Has to equal the size HirvaleClockInfo() gives its entries.
    table.clockInfoSize = 9;
    table.nonClockSize = 24;  // the stride the Varrow table reads them at
    table.clockInfos = {HirvaleClockInfo(30000, 15000, 0, 16),
                        HirvaleClockInfo(80000, 60000, 2, 16)};
    table.nonClockInfos = {
        {.classification = kBoot}, {.classification = kPerformance}, {.classification = kAcpi}};
    // States refer to the two lists above by position, so reordering those changes the states. The
    // performance state has both clock levels, 300 and 800 MHz, while the boot and ACPI states
    // have just the low one.
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1}},
                    {.nonClockIndex = 2, .clockIndices = {0}}};
    // The voltage tables list the same engine and memory clocks as the two clock infos, so each
    // level finds an exact entry: the 80000 engine clock needs 1100 mV. A changed level needs its
    // rows here and the highest clocks below changed too.
    table.vddcOnSclk = {{{30000, 900}, {80000, 1100}}};
    table.vddcOnMclk = {{{15000, 900}, {60000, 1000}}};
    table.vddciOnMclk = {{{15000, 850}, {60000, 900}}};
    table.cacLeakageTable = {{{950, 900}, {1150, 1100}}};
    table.extendedHeader = sim::WattmodeExtendedHeader{
        .highestEngineClock = 80000,
        .highestMemoryClock = 60000,
        .qvn = VideoEngine(30000, 30000),
        .qvx = VideoEngine(40000, 35000),
        .samu = {{{30000, 900}}},
        .platformPowerManagement = std::nullopt,
        .acp = {{{30000, 900}}},
        .loadtrim = std::array<std::uint16_t, 7>{0, 0, 90, 0, 0, 2500, 2100}};
    return table;
}

nlohmann::json HirvaleImage(const sim::WattmodeTable& table)
{
    nlohmann::json image = VarrowBoard::Image(kVarrowId, kVarrowLayout.referenceClock);
    // update() replaces tables of the same number and keeps the others of the Varrow image. Keys
    // are the decimal table numbers as text. The boot clocks and the 900 mV given here agree with
    // the lowest level of HirvaleBoardTable(), which a caller's own table may not do.
    image["dataTables"].update(
        {{std::to_string(sim::VbiosImageBuilder::kFirmwareInfoTable),
          sim::FirmwareInfoTable({.defaultEngineClock = 30000, .defaultMemoryClock = 15000},
                                 {.size = 96, .bootVddc = 900})},
         {"15", sim::WattmodeTableBytes(table)},
         {std::to_string(kGpioPinTable),
          sim::GpioPinLookupTable(
              {{kGpioPads, kHirvaleVrHotPin, kVrHotId}, {kGpioPads, kHirvaleAcDcPin, kAcDcId}})},
         {std::to_string(sim::VbiosImageBuilder::kVoltageObjectInfoTable),
          sim::VoltageObjectInfoTable(3, 1,
                                      {Svi2Object(sim::kVbiosVDDC), Svi2Object(sim::kVbiosVDDCI)})},
         {std::to_string(sim::VbiosImageBuilder::kASICProfilingInfoTable), Profiling()},
         {std::to_string(sim::VbiosImageBuilder::kASICInternalSSInfoTable), SpreadSpectrum()},
         {std::to_string(kVramInfoTable), sim::VramInfoTable(SmcBackEndVramInfo())}});
    const nlohmann::json commands = SmcBackEndCommandTables();
    // Just commands 60 and 63 are taken from the shared set; 70 is a stub that answers with two
    // fixed words in ps[0] and ps[1].
    image["commandTables"].update(
        {{"60", commands["60"]},
         {"63", commands["63"]},
         {"70",
          nlohmann::json::array({"MOVE ps[0], 0x0ABC0123", "MOVE ps[1], 0x5C06030A", "END"})}});
    image["setVoltageTable"] =
        nlohmann::json::object({{"levelRegister", kSetVoltageLevel}, {"maxVddc", 1250u}});
    return image;
}

VarrowBoard HirvalePowerBoard(const nlohmann::json& block, const sim::WattmodeTable& table)
{
    VarrowBoard board = DiscreteChipBoard<VarrowBoard>(kVarrowId);
    board.image = HirvaleImage(table);
    // Replaces the whole register object. Its keys are decimal text, so 0xA80 is stored under
    // "2688".
    board.registers = nlohmann::json::object({{std::to_string(kMemoryType), kGddr5}});
    // The fan's tachometer counts the image's reference clock.
    board.block["xclk_mhz"] = kVarrowLayout.referenceClock / 100;
    // Merged last, so that the caller's values win over the defaults, xclk_mhz included.
    board.block.update(block);
    return board;
}

VarrowBoard HirvaleDriverBoard(const nlohmann::json& results)
{
    VarrowBoard board = HirvalePowerBoard();
    // The driver's table is built afresh from HirvaleBoardTable() and not read back from the
    // board's image. The 3 levels match that table's three states and must follow their number.
    board.machineSections = {
        {"display_driver",
         {{"adapters",
           {{{"index", 4},
             {"bus", 1},
             {"results", results},
             {"power_states",
              {{"levels", 3},
               {"current", 0},
               {"table", HexBytes(sim::WattmodeTableBytes(HirvaleBoardTable()))}}}}}}}}};
    return board;
}

}  // namespace pravik::test
