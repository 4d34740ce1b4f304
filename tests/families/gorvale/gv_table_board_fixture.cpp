/*
 * Builds Gorvale boards around a power-state table and hands back the table object of the started
 * device. A layout becomes bytes, the bytes go into the board's image beside the firmware clocks,
 * and only then is the board started. Failures surface as exceptions, so callers can use the
 * returned reference without a null check.
 */
#include "tests/families/gorvale/gv_table_board.h"

#include <stdexcept>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"

namespace pravik::test {

std::vector<std::uint8_t> GorvaleClockInfo(std::uint32_t engine, std::uint32_t memory,
                                           std::uint16_t vddc, std::uint16_t vddci,
                                           std::uint8_t gen)
{
    std::vector<std::uint8_t> info = sim::WattmodeTamselClockInfo(engine, memory, vddc, vddci);
    info[kPCIEGenByte] = gen;
    return info;
}

GorvaleBoard BoardWithTable(const std::vector<std::uint8_t>& table, nlohmann::json firmware,
                            GorvaleBoard board)
{
    // These three keys replace the caller's values of the same name; other firmware keys pass
    // through.
    firmware["referenceClock"] = 2700u;
    firmware["defaultEngineClock"] = kDefaultEngineClock;
    firmware["defaultMemoryClock"] = kDefaultMemoryClock;
    (*board.image)["firmwareInfo"] = firmware;
    (*board.image)["dataTables"] = {{"15", table}};
    return board;
}

CWattmodeTable& StartedTable(const GorvaleBoard& board)
{
    if (board.Start() == 0) {
        throw std::logic_error("the board did not start");
    }
    CWattmodeTable* table = GorvaleBoard::Device().GetWattmodeTable();
    if (table == nullptr) {
        throw std::logic_error("the board has no power-state table");
    }
    return *table;
}

sim::WattmodeTable GorvaleUlvTable(std::uint8_t ulvRecord)
{
    constexpr std::uint16_t kULVState = 0x0002;
    sim::WattmodeTable table;
    table.clockInfoSize = 16;
    table.nonClockSize = 24;
    table.clockInfos = {
        GorvaleClockInfo(30000, 15000, 1000, 900, 0), GorvaleClockInfo(60000, 80000, 1100, 950, 2),
        GorvaleClockInfo(45000, 15000, 1000, 900, 1), GorvaleClockInfo(20000, 15000, 800, 800, 1)};
    table.nonClockInfos = {{0x0008 | 1, 0, 90, 0}, {5, 0, 90, 0}, {1, 0, 90, 0, 0, kULVState}};
    // Each state pairs a non-clock entry with its clock records. With ulvRecord 3 the ULV state
    // takes the spare 20000/15000 record instead of sharing record 2.
    table.states = {{0, {0}}, {1, {1, 2}}, {2, {ulvRecord}}};
    return table;
}

CGVWattmodeTable& Started(const sim::WattmodeTable& layout)
{
    // A table of another class makes the reference cast throw std::bad_cast.
    return dynamic_cast<CGVWattmodeTable&>(
        StartedTable(BoardWithTable(sim::WattmodeTableBytes(layout))));
}

}  // namespace pravik::test
