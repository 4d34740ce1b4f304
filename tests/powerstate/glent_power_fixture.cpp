/*
 * Builds the board data the power tests start from: a power-state table and a system info, both
 * written into the board's image. Clock infos are raw byte records, and a state names its clock
 * infos and its non-clock info by position, so reordering one list changes the states. The board
 * is handed back unstarted, which lets a test alter the image or the records first.
 */
#include "tests/powerstate/glent_power_board.h"
#include "tests/support/power_state_board.h"

namespace pravik::test {

namespace {

constexpr std::uint16_t kGlentPowerBoot = 0x0008 | 0x0001;
constexpr std::uint16_t kGlentPowerBattery = 0x0001;
constexpr std::uint16_t kGlentPowerPerformance = 0x0005;
constexpr std::uint16_t kGlentPowerVideo = 0x0200;
constexpr std::uint8_t kGlentPowerClockInfoSize = 6;

}  // namespace

// The clock takes bytes 0 to 2, so the voltage index lands at byte 3 and the limit at bytes 4 and
// 5, low byte first: 300 (0x012C) is stored as 0x2C, 0x01.
std::vector<std::uint8_t> GlentClockInfo(std::uint32_t engineClock, std::uint8_t voltageIndex,
                                         std::uint16_t tdpLimit)
{
    std::vector<std::uint8_t> bytes =
        sim::WattmodeClockInfo(kGlentPowerClockInfoSize, {{0, engineClock}});
    bytes[3] = voltageIndex;
    bytes[4] = static_cast<std::uint8_t>(tdpLimit);
    bytes[5] = static_cast<std::uint8_t>(tdpLimit >> 8);
    return bytes;
}

sim::WattmodeTable GlentBoardTable()
{
    sim::WattmodeTable table;
    table.clockInfoSize = kGlentPowerClockInfoSize;
    table.clockInfos = {GlentClockInfo(20000, 0, 100), GlentClockInfo(40000, 1, 200),
                        GlentClockInfo(60000, 2, 300)};
    table.nonClockInfos = {
        {.classification = kGlentPowerBoot},
        {.classification = kGlentPowerBattery},
        {.classification = kGlentPowerPerformance},
        {.classification = kGlentPowerVideo, .extraClock1 = 54000, .extraClock2 = 40000}};
    // State 3 has the single clock index 1, hence one level of 40000. Tests address the states by
    // their position here.
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1}},
                    {.nonClockIndex = 2, .clockIndices = {0, 1, 2}},
                    {.nonClockIndex = 3, .clockIndices = {1}}};
    return table;
}

sim::GlentSystemInfo GlentBoardSystemInfo()
{
    sim::GlentSystemInfo info;
    info.size = sim::kGlentSystemInfoSize;
    info.memoryClock = 53300;
    info.bootEngineClock = 20000;
    info.dentistVcoFrequency = 360000;
    info.displayLevels = {{{0, 30000}, {1, 60000}}};
    info.htcTmpLmt = 90;
    info.htcHystLmt = 5;
    // Differs from index 0 of the 20000 engine clock record, so the two cannot be confused in the
    // boot level.
    info.bootNbVoltageIndex = 1;
    info.engineClocks = {{{20000, 0, 64}, {40000, 1, 48}, {60000, 2, 32}}};
    // The boost values are filled in, but enableBoost is left alone; a test that wants boost sets
    // it.
    info.boostEngineClock = 70000;
    info.boostVid2bit = 3;
    info.sclkDpmTdpLimitBoost = 0x123;
    return info;
}

GlentBoard GlentPowerBoard(const sim::WattmodeTable& table, const sim::GlentSystemInfo& info)
{
    GlentBoard board(kGlentId);
    board.imageBase = kShadowImageBase;
    GiveApuPowerTables(*board.image, sim::WattmodeTableBytes(table),
                       sim::IntegratedSystemInfoTable(info));
    return board;
}

}  // namespace pravik::test
