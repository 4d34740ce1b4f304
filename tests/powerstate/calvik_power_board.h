#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "pravik/platform/sim/calvik/calvik_power_blocks.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/back_end_states.h"
#include "tests/support/power_state_board.h"

// The Calvik back end on the simulated Calvik APU board: a power-state table of APU clock infos
// (engine clock, voltage index), the integrated system info of the Calvik layout and the back
// end started through WM_Initialize.
namespace pravik::test {

// Boot (20000), battery (20000, 40000), performance (20000, 40000, 60000, 80000, 90000) and a
// video state (40000; QVX clocks 54000 and 40000).
sim::WattmodeTable CalvikBoardTable();
// Boot engine clock 20000 at voltage index 1, VCO 360000, memory 53300; mapping clocks 20000,
// 40000, 60000, 80000, 90000 at voltage indices 0, 1, 2, 3, 3 (VIDs 0x40, 0x30, 0x20, 0x10);
// QVX divider codes 16/80 of setting 0, 127/5 of setting 1.
sim::CalvikSystemInfo CalvikBoardSystemInfo();
CalvikBoard CalvikPowerBoard(const sim::WattmodeTable& table = CalvikBoardTable(),
                             const sim::CalvikSystemInfo& info = CalvikBoardSystemInfo());

class CalvikBoardBackEnd : public BoardBackEnd<CalvikBoard, ZylCalvik_PowerStateSize> {
protected:
    using BoardBackEnd::Start;
    void Start() { Start(CalvikPowerBoard()); }
    ZylCalvikPrivateData& Private() { return *ZylCalvik_PrivateDataOf(hwMgr); }
    ZylCalvikPowerState& Calvik(std::size_t index) { return *ZylCalvik_StateOf(State(index)); }
    static sim::CalvikPowerBlocks& Smu();
    // The ids of the messages sent so far, in order.
    static std::vector<std::uint32_t> Messages();
};

}  // namespace pravik::test
