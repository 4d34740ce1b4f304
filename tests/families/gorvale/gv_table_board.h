#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/gorvale/gorvale_board.h"

namespace pravik::test {

inline constexpr std::uint32_t kDefaultEngineClock = 77700;
inline constexpr std::uint32_t kDefaultMemoryClock = 66600;
inline constexpr std::size_t kPCIEGenByte = 10;

// A 16-byte clock-info record of the Gorvale layout.
std::vector<std::uint8_t> GorvaleClockInfo(std::uint32_t engine, std::uint32_t memory,
                                           std::uint16_t vddc, std::uint16_t vddci,
                                           std::uint8_t gen);

// The board (a Borrak unless given) with the table as data table 15 and firmware information
// of a 27 MHz reference clock and the default clocks above.
GorvaleBoard BoardWithTable(const std::vector<std::uint8_t>& table,
                            nlohmann::json firmware = nlohmann::json::object(),
                            GorvaleBoard board = BorrakBoard());

// The board started and its device's table; throws when either is missing.
CWattmodeTable& StartedTable(const GorvaleBoard& board);

// Mode 0: boot, record 0; mode 1: performance, records 1 and 2; mode 2: ULV, record ulvRecord
// (by default 2, shared with the performance state's second level). Record 3 is a spare. The
// boot level's voltages are those of record 2, so that a dump passes the voltage checks.
sim::WattmodeTable GorvaleUlvTable(std::uint8_t ulvRecord = 2);
// A Borrak with the table, started, and its Gorvale table.
CGVWattmodeTable& Started(const sim::WattmodeTable& layout);

}  // namespace pravik::test
