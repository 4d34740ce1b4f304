#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/powerstate/hirvale_power_table.h"

// The Hirvale back end on a simulated Varrow board (the board in tests/support/
// hirvale_power_board.cpp, the back end in hirvale_power_fixture.cpp, for the back end's and
// the Varrow family's tests): the video BIOS it reads (power-state table, firmware information
// whose default clocks are the boot state's 300 and 150 MHz, GPIO pins, SVI2 voltage objects,
// ASIC profiling, the SetVoltage command, the spread spectrum and VRAM information of
// tests/support/smc_backend_tables.h with its commands 60 and 63, and command 70 with feedback
// 0x123ABC, DLL speed 0x0A, post divider 3 and bandwidth 0x5C) and the back end started through
// WM_Initialize and set up.
namespace pravik::test {

// The GPIO pins of the board's table 12: the regulator-hot pin at bit 3 and the AC/DC pin at
// bit 4 of the pad register.
inline constexpr std::uint8_t kHirvaleVrHotPin = 3;
inline constexpr std::uint8_t kHirvaleAcDcPin = 4;
// The VDDC and VDDCI of the leakage ids 0xFF01 + i in the board's profiling table (bin 0).
inline constexpr std::uint16_t kHirvaleLeakageVddc[8] = {900,  950,  1000, 1050,
                                                         1100, 1150, 1200, 1250};
inline constexpr std::uint16_t kHirvaleLeakageVddci[8] = {850, 860, 870, 880, 890, 900, 910, 920};

// The board's image with the table given and the tables above.
nlohmann::json HirvaleImage(const sim::WattmodeTable& table = HirvaleBoardTable());
// The Varrow board with the image and GDDR5 memory; block: further SMC parameters
// ("smc_running", "smc_stays_halted", "smc_answers", ...).
VarrowBoard HirvalePowerBoard(const nlohmann::json& block = nlohmann::json::object(),
                              const sim::WattmodeTable& table = HirvaleBoardTable());
// The board with the display driver's power-state control for it (adapter 4, the board's
// table); results: the driver's answers by escape code.
VarrowBoard HirvaleDriverBoard(const nlohmann::json& results = nlohmann::json::object());

// The back end started on a board through WM_Initialize and set up, the table's entries read.
class HirvaleBoardBackEnd {
public:
    ~HirvaleBoardBackEnd();

protected:
    // Starts the board, the power-state manager on it and its setup; gtest failures when one of
    // them does not answer 1.
    void Start(const VarrowBoard& board = HirvalePowerBoard());
    // The same on the started board's device (a shipped machine's).
    void StartOnDevice();
    // WM_Initialize's answer on the started board's device, the keys written first.
    WM_Result Initialise(const std::vector<std::pair<const char*, std::uint32_t>>& keys = {});
    ZylHirvalePrivateData& Private() { return *ZylHirvale_PrivateDataOf(hwMgr); }

    ZYM_PowerState* State(std::size_t index);
    static sim::VarrowPowerBlocks& Smc();
    // A word of SMC RAM as the SMC reads it (big-endian bytes, first byte highest).
    static std::uint32_t Ram(std::uint32_t address) { return Smc().Ram().Read(address); }
    // An own word of the SMC (0x80000000 on) or a register of its space.
    static std::uint32_t SmcWord(std::uint32_t address);
    // The ids of the messages the SMC was sent, in order.
    static std::vector<std::uint32_t> Messages();

    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
    std::vector<std::vector<std::uint8_t>> states;
    // The host functions the manager runs on in place of the device's, when set.
    const KIVO_HostFunctions* m_host = nullptr;
};

}  // namespace pravik::test
