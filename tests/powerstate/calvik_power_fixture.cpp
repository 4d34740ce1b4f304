/*
 * Builds the simulated Calvik APU board that the power-state tests start: a power-state table and
 * an integrated system info with chosen values are turned into bytes and put into the image of a
 * plain Calvik board. Callers may alter either structure before handing it in. The numbers the
 * tests expect are worked out from these values, so a change here must be matched there.
 */
#include "tests/powerstate/calvik_power_board.h"
#include "tests/support/power_state_board.h"

namespace pravik::test {

namespace {

constexpr std::uint16_t kCalvikPowerBoot = 0x0008 | 0x0001;
constexpr std::uint16_t kCalvikPowerBattery = 0x0001;
constexpr std::uint16_t kCalvikPowerPerformance = 0x0005;
constexpr std::uint16_t kCalvikPowerVideo = 0x0200;
constexpr std::uint8_t kCalvikPowerClockInfoSize = 6;

std::vector<std::uint8_t> ClockInfo(std::uint32_t engineClock, std::uint8_t voltageIndex)
{
    std::vector<std::uint8_t> bytes =
        sim::WattmodeClockInfo(kCalvikPowerClockInfoSize, {{0, engineClock}});
    // The engine clock fills bytes 0 to 2 (20000 is 0x20 0x4E 0x00), so the voltage index goes
    // right behind it.
    bytes[3] = voltageIndex;
    return bytes;
}

}  // namespace

sim::WattmodeTable CalvikBoardTable()
{
    sim::WattmodeTable table;
    table.clockInfoSize = kCalvikPowerClockInfoSize;
    table.clockInfos = {ClockInfo(20000, 0), ClockInfo(40000, 1), ClockInfo(60000, 2),
                        ClockInfo(80000, 3), ClockInfo(90000, 3)};
    table.nonClockInfos = {
        {.classification = kCalvikPowerBoot},
        {.classification = kCalvikPowerBattery},
        {.classification = kCalvikPowerPerformance},
        {.classification = kCalvikPowerVideo, .extraClock1 = 54000, .extraClock2 = 40000}};
    // A state's position is the index the tests ask for, and each clock index is a position in
    // clockInfos: state 1 has the levels 20000 and 40000.
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1}},
                    {.nonClockIndex = 2, .clockIndices = {0, 1, 2, 3, 4}},
                    {.nonClockIndex = 3, .clockIndices = {1}}};
    return table;
}

sim::CalvikSystemInfo CalvikBoardSystemInfo()
{
    sim::CalvikSystemInfo info;
    info.common.memoryClock = 53300;
    info.common.bootEngineClock = 20000;
    info.common.dentistVcoFrequency = 360000;
    info.common.htcTmpLmt = 90;
    info.common.htcHystLmt = 5;
    // Differs from the index 0 that 20000 has below, so the tests can tell a boot level from a
    // table level.
    info.common.bootNbVoltageIndex = 1;
    info.common.engineClocks = {
        {{20000, 0, 0x40}, {40000, 1, 0x30}, {60000, 2, 0x20}, {80000, 3, 0x10}, {90000, 3, 0x10}}};
    info.nbPStateMemoryClocks = {{53300, 40000, 33300, 26600}};
    info.qvxDividerCodes = {{16, 80, 127, 5}};
    return info;
}

CalvikBoard CalvikPowerBoard(const sim::WattmodeTable& table, const sim::CalvikSystemInfo& info)
{
    CalvikBoard board = CalvikApuBoard();
    GiveApuPowerTables(*board.image, sim::WattmodeTableBytes(table),
                       sim::IntegratedSystemInfoTable(info));
    return board;
}

sim::CalvikPowerBlocks& CalvikBoardBackEnd::Smu()
{
    return CalvikBoard::Registers().Blocks<sim::CalvikPowerBlocks>();
}

std::vector<std::uint32_t> CalvikBoardBackEnd::Messages()
{
    return MessageIds(Smu().SmuMailbox());
}

}  // namespace pravik::test
