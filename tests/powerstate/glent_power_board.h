#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/glent/glent_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/back_end_states.h"
#include "tests/support/power_state_board.h"

// The Glent back end on the simulated Glent APU board: a power-state table of APU clock infos
// (engine clock, voltage index, TDP limit), the integrated system info and the back end started
// through WM_Initialize.
namespace pravik::test {

// A clock info of the APU layout: the 24-bit engine clock, the voltage index, the TDP limit.
std::vector<std::uint8_t> GlentClockInfo(std::uint32_t engineClock, std::uint8_t voltageIndex,
                                         std::uint16_t tdpLimit = 0);
// Boot (one level of 20000), battery (20000, 40000), performance (20000, 40000, 60000), and a
// video state (bit 9 of its classification; 40000) with QVX clocks 54000 and 40000.
sim::WattmodeTable GlentBoardTable();
// The system info of the board: boot engine clock 20000, memory 53300, engine clocks 20000,
// 40000 and 60000 at voltage indices 0, 1 and 2 (VID7 64, 48 and 32), two display levels
// (30000, 60000).
sim::GlentSystemInfo GlentBoardSystemInfo();
GlentBoard GlentPowerBoard(const sim::WattmodeTable& table = GlentBoardTable(),
                           const sim::GlentSystemInfo& info = GlentBoardSystemInfo());

class GlentBoardBackEnd : public BoardBackEnd<GlentBoard, ZylGlent_PowerStateSize> {
protected:
    using BoardBackEnd::Start;
    void Start() { Start(GlentPowerBoard()); }
    ZylGlentPrivateData& Private() { return *ZylGlent_PrivateDataOf(hwMgr); }
};

}  // namespace pravik::test
