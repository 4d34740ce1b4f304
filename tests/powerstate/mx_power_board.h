#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "pravik/platform/sim/tezlin/tezlin_power_blocks.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/back_end_states.h"
#include "tests/support/power_state_board.h"

// The Mx back end on a simulated Tezlin APU: the tezlin_registers model, a power-state table of
// APU clock infos, the integrated system info of the Mx layout and the back end started through
// WM_Initialize. The host answers family 125 for the Tezlin device.
namespace pravik::test {

using MxBoard = TezlinBoard;

// Where the board's firmware header puts the DPM table and the soft registers in SMU RAM.
inline constexpr std::uint32_t kDpmTable = 0x10000;
inline constexpr std::uint32_t kSoftRegisters = 0x11000;

// Boot (20000), battery (20000, 40000), performance (20000 to 60000 in three levels); the
// APU's internal thermal controller.
sim::WattmodeTable MxBoardTable();
// Boot engine clock 20000 at voltage index 1; mapping clocks 20000, 40000, 60000 at voltage
// indices 0, 1, 2 (VIDs 0x40, 0x30, 0x20); NB p-state memory clocks 53300, 40000, 33300, 26600.
sim::MxSystemInfo MxBoardSystemInfo();
MxBoard MxPowerBoard(const sim::WattmodeTable& table = MxBoardTable(),
                     const sim::MxSystemInfo& info = MxBoardSystemInfo());

using Values = std::vector<std::uint32_t>;
using Keys = std::vector<std::pair<const char*, std::uint32_t>>;

// The started back end with its SMU at hand: the messages it took since a mark, SMU RAM and
// registers. A test may start it with another system info, keys or hardware revision.
class MxBackEnd : public BoardBackEnd<MxBoard, ZylMx_PowerStateSize>, public testing::Test {
protected:
    void TearDown() override;
    // WM_Initialize's answer on the started board.
    // The board is the power board of the system info unless one is given.
    WM_Result StartMx(const sim::MxSystemInfo& info = MxBoardSystemInfo(), const Keys& keys = {},
                      std::uint32_t hardwareRevision = 0, const MxBoard* board = nullptr);
    ZylMxPrivateData& Private() { return *ZylMx_PrivateDataOf(hwMgr); }
    const ZylMxPowerState& Mx(std::size_t index) { return *ZylMx_ConstStateOf(State(index)); }
    static sim::Mailbox& SmuBox();
    static sim::IndexedStore& Smu();
    // The bytes of SMU RAM from the address, most significant first in each dword.
    static std::vector<std::uint8_t> SmuBytes(std::uint32_t address, std::size_t count);
    // The messages the SMU took since the last mark, in order.
    Values NewMessages() const;
    // The argument the last of those messages carried.
    static std::uint32_t ArgumentOf(std::uint32_t message);
    void Forget() { m_sent = SmuBox().Log().size(); }

private:
    std::size_t m_sent = 0;
};

}  // namespace pravik::test
