#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "tests/asicinit/nexil_host_fixture.h"
#include "tests/asicinit/nexil_sim_fixture.h"
#include "tests/support/graphics_test_family.h"

// Simulated boards whose GPU carries an id of the ASIC-initialisation library's table: a
// device of the test family with a status scratch register and a video BIOS image with the
// table format, behind a root port (or a switch), with an audio function on its bus.
namespace pravik::test {

// One id of each family group of the library's table, and one it does not serve.
inline constexpr std::uint16_t kSetBAsic = 0x1300;
inline constexpr std::uint16_t kSetB100Asic = 0x6720;
inline constexpr std::uint16_t kSetCAsic = 0x6700;
inline constexpr std::uint16_t kSetCIntegratedAsic = 0x9900;
inline constexpr std::uint16_t kSetAAsic = 0x6600;
inline constexpr std::uint16_t kSetDAsic = 0x6640;
inline constexpr std::uint16_t kSetDIntegratedAsic = 0x9830;
inline constexpr std::uint16_t kSetD130Asic = 0x6900;
inline constexpr std::uint16_t kUnservedAsic = 0x0FE2;

inline constexpr std::uint32_t kNexilScratchRegister = 7943;
inline constexpr std::uint32_t kNexilInitDone = 0x40000000;
// The scratch bits besides the done bit, which the initialisation keeps.
inline constexpr std::uint32_t kNexilOtherScratchBits = 0x80000003;
inline constexpr char kNexilRunLine[] =
    "CNexilControl::NexilInit() - Nexil_Initialize() successfully completed.";
inline constexpr char kNexilLibraryFailedLine[] =
    "CNexilControl::NexilInit() - Nexil_Initialize() failed!";

struct NexilBoard {
    std::uint16_t deviceId = kSetAAsic;
    std::uint32_t classCode = 0x030000;
    std::uint32_t scratchRegister = kNexilScratchRegister;
    std::uint32_t scratchValue = 0x80000003;  // a power-state mode and its valid bit
    bool withImage = true;
    std::string signature = "VTBL";
    bool audioFunction = true;
    bool initRequired = false;
    bool postSucceeds = true;
    // Lines of "nexilreg.dat" in the working directory.
    std::string options;
    // Command tables of the image by index, as assembler sources: by default the clock-divider
    // table 60, which answers 10000 (10 kHz units) with post divider 3 for any clock.
    std::map<std::uint8_t, std::string> commandTables = {{60, kNexilClockTable}};
    // Register values by dword index, over those of an idle ASIC with 256 MB.
    std::map<std::uint32_t, std::uint32_t> registers;
};

// What the device class reads when it is built; StartNexilBoard sets it.
NexilBoard& NexilBoardScript();

// Installs the board's machine (bus 1 behind a root port) with the register blocks of
// nexil_sim_fixture.h on its GPU, and runs PRAVIK_Initialize; the device's handle.
DeviceHandle StartNexilBoard(const NexilBoard& board = NexilBoard{});
// The board's PCI functions.
std::vector<nlohmann::json> NexilBoardMachine(const NexilBoard& board);
// The index spaces of the board started last (port, root, link and SMC registers).
NexilIndexSpaces& NexilBoardSpaces();
// The GPU's status scratch register.
std::uint32_t NexilScratch();

}  // namespace pravik::test
