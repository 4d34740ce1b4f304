// The Calvik voltage control through the GNB-voltage and voltage exports on a simulated APU: the
// SVI2 and SVI1 VID scales, the clients behind the SMU's CG window and their handshakes, the NB
// P-state walk, VDDNB and the GNB voltage table of the video BIOS.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pravik/families/calvik/calvik_voltage_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_gnb_voltage.h"
#include "pravik/frame/pravik_voltage.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/integrated_system_info.h"
#include "tests/support/nb_pstate_dwords.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Rail number the voltage exports take as their third argument in the VDDNB tests.
constexpr std::uint32_t kVddnbRail = 4;
// Dword index, so Peek gets it times 4. It equals 477, the register the CgCurrent case reads, and
// holds the current VID in bits 8:1.
constexpr std::uint32_t kCgStatus = 0x1DD;

// Starts an APU whose north bridge sits at VID 88, which is 1.0 V on the SVI2 scale. Later tests
// count on that value as the starting point when they choose a higher or lower target.
DeviceHandle StartVoltageBoard(bool svi2 = true, const nlohmann::json& block = {},
                               const nlohmann::json& registers = nlohmann::json::object())
{
    CalvikBoard board = CalvikApuBoard();
    // Bit 29 of this SMU register selects the VID scale: set for SVI2, clear for SVI1.
    SetSmu(board, 0x1F428, svi2 ? 1u << 29 : 0);
    board.block["d18f5"] = NorthbridgeAt(88);
    // The default argument and an empty case field are JSON null, and update() throws on anything
    // but an object. The flag true merges nested objects, so a case that gives only "0x188" under
    // "d18f5" adds to the north bridge set above instead of replacing it.
    if (block.is_object()) {
        board.block.update(block, true);
    }
    board.registers = registers;
    return board.Start();
}

// Gives access to the class's own methods, which return bool and take arguments the exports don't
// have. Call it after the board has started; the reference cast throws std::bad_cast if the device
// holds another kind of voltage control.
CCalvikVoltageControl& VoltageControl()
{
    return dynamic_cast<CCalvikVoltageControl&>(*CalvikBoard::Device().GetVoltageControl());
}

struct VidCase {
    bool svi2;
    std::uint32_t vid;
    double volts;
};

// SVI2 steps down 6.25 mV per VID from 1.55 V, SVI1 12.5 mV.
class CVVidScale : public ::testing::TestWithParam<VidCase> {};

TEST_P(CVVidScale, FollowsTheInterfaceMode)
{
    ASSERT_NE(StartVoltageBoard(GetParam().svi2), 0u);
    EXPECT_NEAR(VoltageControl().SVID2Volt(GetParam().vid), GetParam().volts, 1e-9);
}

// SVI2: 1.55 - 127 * 0.00625 = 0.75625, and 248 to 255 all mean 0 V. VID 0x100 gives 1.55 again
// because only the low eight bits count. SVI1: 1.55 - 44 * 0.0125 = 1.0; VID 125 follows the line
// below zero to -0.0125, while 126 and 127 read as 0 V.
INSTANTIATE_TEST_SUITE_P(Vids, CVVidScale,
                         ::testing::Values(VidCase{true, 0, 1.55}, VidCase{true, 127, 0.75625},
                                           VidCase{true, 247, 0.00625}, VidCase{true, 248, 0.0},
                                           VidCase{true, 255, 0.0}, VidCase{true, 0x100, 1.55},
                                           VidCase{false, 124, 0.0}, VidCase{false, 125, -0.0125},
                                           VidCase{false, 126, 0.0}, VidCase{false, 127, 0.0},
                                           VidCase{false, 44, 1.0}));

// Expectations for one interface mode: voltages with the VID each converts to, and the highest VID
// the export accepts.
struct ModeCase {
    bool svi2;
    std::vector<std::pair<double, std::uint32_t>> vids;
    std::uint32_t highestVid;
};

class CVMode : public ::testing::TestWithParam<ModeCase> {};

// 0.00313 V is still the bottom VID in SVI2 mode (rounding to the nearest step).
TEST_P(CVMode, VoltsGiveTheirVid)
{
    ASSERT_NE(StartVoltageBoard(GetParam().svi2), 0u);
    for (const auto& [volts, vid] : GetParam().vids) {
        EXPECT_EQ(VoltageControl().Volt2SVID(volts), vid) << volts;
    }
}

// The reported maximum must itself convert and the next ID must fail, so the limit is inclusive:
// 248 in SVI2 mode, 125 in SVI1 mode.
TEST_P(CVMode, IdsUpToTheTopVidConvert)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().svi2);
    ASSERT_NE(handle, 0u);
    std::uint32_t highest = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_OK);
    EXPECT_EQ(highest, GetParam().highestVid);
    double volts = 1.0;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, highest, &volts), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_VCTF_GetGNBVoltageFromID(handle, highest + 1, &volts), PRAVIK_RESULT_OK);
    // Holds in both modes, since the suite runs this with SVI2 and SVI1.
    EXPECT_EQ(PRAVIK_VCTF_GNBVoltage2BitVIDSupported(handle), PRAVIK_RESULT_NOT_SUPPORTED);
}

// SVI2: (1.55 - 0.8) / 0.00625 = 120. SVI1: (1.55 - 1.006) / 0.0125 = 43.52, which rounds to 44.
// In SVI1 mode 0 V becomes 0x7F, although VID 124 also reads as 0 V, so the two conversions are
// not exact inverses there.
INSTANTIATE_TEST_SUITE_P(
    Modes, CVMode,
    ::testing::Values(ModeCase{true,
                               {{0.0, 248},
                                {0.000003, 248},
                                {0.00313, 248},
                                {0.00314, 247},
                                {0.8, 120},
                                {1.0, 88},
                                {1.55, 0}},
                               248},
                      ModeCase{false, {{0.0, 0x7F}, {1.0, 44}, {1.006, 44}, {1.55, 0}}, 125}));

// One client's registers or block settings, and what the request export must decode from them. The
// register keys are decimal dword indices: "399" is 0x18F, the register written for client 0
// further down.
struct RequestCase {
    const char* name;
    std::uint32_t client;
    nlohmann::json registers;
    nlohmann::json block;
    std::uint32_t vid;
    std::uint32_t flags;
    double volts;
};

class CVRequestRead : public ::testing::TestWithParam<RequestCase> {};

// Field positions differ by client. Cfg keeps its VID from bit 8 up with the flags in bits 1:0;
// the others with a register keep it from bit 1 up, with valid in bit 9 or bit 0. LclkDpm has no
// valid bit set, so its flags are 0, yet its VID still converts to volts. Client 9 is an offset:
// codes 1, 2 and 3 give (code - 2) * 0.025 V.
TEST_P(CVRequestRead, DecodesTheClientsFields)
{
    const DeviceHandle handle = StartVoltageBoard(true, GetParam().block, GetParam().registers);
    ASSERT_NE(handle, 0u);
    // The starting values match no expected result, so an output the export leaves unwritten fails
    // the test.
    double volts = -1.0;
    std::uint32_t vid = 0xFFFF;
    std::uint32_t flags = 0xFF;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, GetParam().client, &volts, &vid, &flags),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(vid, GetParam().vid);
    EXPECT_EQ(flags, GetParam().flags);
    EXPECT_NEAR(volts, GetParam().volts, 1e-9);
}

// Flags: bit 0 forced, bit 1 valid.
INSTANTIATE_TEST_SUITE_P(
    Clients, CVRequestRead,
    ::testing::Values(RequestCase{"Cfg", 0, {{"399", (88u << 8) | 3}}, {}, 88, 3, 1.0},
                      RequestCase{"Cg", 1, {{"476", (120u << 1) | (1u << 9)}}, {}, 120, 2, 0.8},
                      RequestCase{"Acpi", 2, {{"480", (88u << 1) | 1}}, {}, 88, 2, 1.0},
                      RequestCase{"Disp", 3, {{"478", (88u << 1) | (1u << 9)}}, {}, 88, 2, 1.0},
                      RequestCase{"SclkDpm", 4, {{"494", (120u << 1) | 1}}, {}, 120, 2, 0.8},
                      RequestCase{"LclkDpm", 5, {{"492", 88u << 1}}, {}, 88, 0, 1.0},
                      RequestCase{"CgCurrent", 6, {{"477", 120u << 1}}, {}, 120, 2, 0.8},
                      RequestCase{"Unb", 7, {}, {}, 88, 2, 1.0},
                      RequestCase{"Vddnb", 8, {}, {}, 0, 2, 1.0},
                      RequestCase{"OffsetDown", 9, {}, {{"d18f5", {{"0x188", 1}}}}, 0, 0, -0.025},
                      RequestCase{"OffsetUp", 9, {}, {{"d18f5", {{"0x188", 3}}}}, 0, 0, 0.025},
                      RequestCase{"OffsetNone", 9, {}, {{"d18f5", {{"0x188", 2}}}}, 0, 0, 0.0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// All outputs start non-zero, which shows that the failing call clears them and doesn't just
// return early.
TEST(CVVoltage, OffsetCodeZeroFailsWithZeroVolts)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    double volts = 1.0;
    std::uint32_t vid = 0;
    bool forced = true;
    bool valid = true;
    EXPECT_FALSE(VoltageControl().GetGNBVoltageRequest(9, &vid, &volts, &forced, &valid));
    EXPECT_EQ(volts, 0.0);
    EXPECT_FALSE(forced || valid);
}

// The request, then the request with its toggle inverted; the acknowledge follows the toggle.
TEST(CVVoltage, CgRequestTogglesThroughTheSmuWindow)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 1, 104, 2), PRAVIK_RESULT_OK);
    // VID 104 in bits 8:1 and valid in bit 9 make 0x2D0; the toggle is bit 0, so the second write
    // is 0x2D1.
    const std::uint32_t request = (104u << 1) | (1u << 9);
    EXPECT_EQ(RegisterWrites(kCgRequest), (std::vector<std::uint32_t>{request, request | 1}));
    // The status register shows the VID that was taken up, not just the one asked for.
    EXPECT_EQ((CalvikBoard::Registers().Peek(kCgStatus * 4) >> 1) & 0xFF, 104u);
}

// Expected traffic of one handshake: the first word written to the request register, and the bit
// that is inverted for the second.
struct HandshakeCase {
    const char* name;
    std::uint32_t client;
    std::uint32_t request;
    std::uint32_t flags;
    std::uint32_t written;
    std::uint32_t toggle;
};

class CVClientRequest : public ::testing::TestWithParam<HandshakeCase> {};

// The request, then the request with its toggle inverted, through the SMU's window.
TEST_P(CVClientRequest, TogglesTheRequestUntilAcknowledged)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, GetParam().client, 88, GetParam().flags),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(
        RegisterWrites(GetParam().request),
        (std::vector<std::uint32_t>{GetParam().written, GetParam().written ^ GetParam().toggle}));
}

// CfgValid writes 0x5802, then 0x5806, since its toggle is bit 2. DispValid writes 0x2B0, then
// 0x2B1, with the toggle in bit 0. The forced and valid flags go into the Cfg word's bits 0 and 1
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Clients, CVClientRequest,
    ::testing::Values(HandshakeCase{"CfgForced", 0, 0x18F, 1, (88u << 8) | 1, 1u << 2},
                      HandshakeCase{"CfgValid", 0, 0x18F, 2, (88u << 8) | 2, 1u << 2},
                      HandshakeCase{"DispValid", 3, 0x1DE, 2, (88u << 1) | (1u << 9), 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Without a handshake: one write of the VID and the valid bit.
TEST(CVVoltage, AcpiRequestIsOneWrite)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 2, 88, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x1E0), std::vector<std::uint32_t>{(88u << 1) | 1});
}

TEST(CVVoltage, UnansweredClientTimesOut)
{
    // The simulated clients never acknowledge here, so the wait for the handshake has to end by
    // itself and report failure.
    const DeviceHandle handle = StartVoltageBoard(true, {{"voltage_clients_answer", false}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 0, 88, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CCalvikVoltageControl::SetGNBVoltageRequest() - timeout occurred while "
                       "requesting CFG VID change")
                  .size(),
              1u);
}

// Clients without a force bit refuse a forced request before they touch anything.
TEST(CVVoltage, ForcedRequestOfAcpiOrDispIsRefusedWithoutWrites)
{
    ASSERT_NE(StartVoltageBoard(), 0u);
    for (std::uint32_t client : {2u, 3u}) {
        EXPECT_FALSE(VoltageControl().SetGNBVoltageRequest(client, 88, 1, true)) << client;
    }
    // These are the request registers of clients 2 and 3 from the tests above.
    EXPECT_TRUE(RegisterWrites(0x1E0).empty());
    EXPECT_TRUE(RegisterWrites(0x1DE).empty());
}

// Lowering VDDNB below the north bridge's VID: the P-states first take the target's VID and
// the north bridge walks through its low and high state to it, then the CG client asks.
TEST(CVVoltage, VddnbBelowTheNorthBridgeWalksThePstates)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    std::uint32_t method = 0;
    // 0.8 V is VID 120. A higher VID is a lower voltage, so this target lies below the north
    // bridge's 88.
    ASSERT_EQ(PRAVIK_VCTF_SetVoltage(handle, 0.8, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    // All four P-state registers must carry the new VID, not just the one in use.
    for (std::uint32_t reg : {0x160u, 0x164u, 0x168u, 0x16Cu}) {
        EXPECT_EQ(NorthbridgeDword(5, reg), PstateVid(120)) << reg;
    }
    EXPECT_EQ((CalvikBoard::Registers().Peek(kCgStatus * 4) >> 1) & 0xFF, 120u);
    double volts = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    EXPECT_NEAR(volts, 0.8, 1e-9);
}

// Raising it: the CG client alone; the NB P-states stay.
TEST(CVVoltage, VddnbAboveTheNorthBridgeGoesThroughTheCgClient)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    std::uint32_t method = 0;
    ASSERT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.1, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    // (1.55 - 1.1) / 0.00625 = 72, which is below 88 and so a higher voltage than the north bridge
    // asks for.
    EXPECT_EQ((CalvikBoard::Registers().Peek(kCgStatus * 4) >> 1) & 0xFF, 72u);
    EXPECT_EQ(NorthbridgeDword(5, 0x160), PstateVid(88));
}

// The P-state polls run out with their lines and the walk goes on; the VID the status reports
// decides, so a north bridge that never moved fails the CNB change and a lower VDDNB (before
// its CG request).
struct StuckCase {
    // One export call that needs the north bridge to move, with its target VID as the hexadecimal
    // text of the log line. The call is a plain function pointer, so the lambdas must not capture
    // anything.
    const char* name;
    ExportResult (*call)(DeviceHandle);
    const char* target;
};

class CVStuckNorthBridge : public ::testing::TestWithParam<StuckCase> {};

TEST_P(CVStuckNorthBridge, LogsBothTimeoutsAndFailsOnTheStatusVid)
{
    nlohmann::json block = {{"nb_pstate_moves", false}};
    block["d18f5"] = NorthbridgeAt(88);
    // A known starting value, so the last check can tell that this register ends as it began even
    // though the walk failed.
    block["d18f5"]["0x170"] = 1;
    const DeviceHandle handle = StartVoltageBoard(true, block);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(GetParam().call(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CCalvikVoltageControl::AdjustVDDNBFromUNB - failed to force UNB "
                       "SVID to target = " +
                       std::string(GetParam().target) + ", current svid = 0x58")
                  .size(),
              1u);
    EXPECT_TRUE(RegisterWrites(kCgRequest).empty());
    // One line for each state shows that the timeout on the low state doesn't keep the walk from
    // trying the high one.
    for (const char* state : {"NbPStateLo", "NbPStateHi"}) {
        EXPECT_EQ(LogLines(std::string("CCalvikVoltageControl::AdjustVDDNBFromUNB - timeout while "
                                       "polling for CurNbPState == ") +
                           state)
                      .size(),
                  1u);
    }
    EXPECT_EQ(NorthbridgeDword(5, 0x170), 1u);
}

// 1.1 V is VID 72 (0x48) and 0.9 V is VID 104 (0x68); the status stays at 88 (0x58). The CNB call
// fails even for a raise, whereas VDDNB has to be lowered to need the walk, because raising it
// uses the CG client alone.
INSTANTIATE_TEST_SUITE_P(
    Calls, CVStuckNorthBridge,
    ::testing::Values(
        StuckCase{"Cnb", [](DeviceHandle h) { return PRAVIK_VCTF_SetCNBVoltage(h, 1.1); }, "0x48"},
        StuckCase{"LowerVddnb",
                  [](DeviceHandle h) {
                      std::uint32_t method = 0;
                      return PRAVIK_VCTF_SetVoltage(h, 0.9, kVddnbRail, 0, &method);
                  },
                  "0x68"}),
    [](const auto& test) { return std::string(test.param.name); });

// Neither flag: refused before the P-states or a client are written.
TEST(CVVoltage, VddnbWithoutFlagsWritesNothing)
{
    ASSERT_NE(StartVoltageBoard(), 0u);
    // 1.1 V is in range and needs no P-state walk, so the missing flags are the only ground for
    // the refusal.
    EXPECT_FALSE(VoltageControl().SetVDDNB(1.1, 0));
    EXPECT_EQ(NorthbridgeDword(5, 0x160), PstateVid(88));
    EXPECT_TRUE(RegisterWrites(kCgRequest).empty());
    EXPECT_EQ(LogLines("CCalvikVoltageControl::SetVDDNB() - valid flag required, current flag = "
                       "0x00000000")
                  .size(),
              1u);
}

class CVUnsafeVolts : public ::testing::TestWithParam<double> {};

TEST_P(CVUnsafeVolts, AreRefusedBeforeAnyWrite)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    // Flag 2 is the valid bit, so the call gets past the flag check and the voltage itself is what
    // is refused.
    EXPECT_FALSE(VoltageControl().SetVDDNB(GetParam(), 2));
    EXPECT_NE(PRAVIK_VCTF_SetCNBVoltage(handle, GetParam()), PRAVIK_RESULT_OK);
    EXPECT_EQ(NorthbridgeDword(5, 0x160), PstateVid(88));
    EXPECT_TRUE(RegisterWrites(kCgRequest).empty());
    EXPECT_FALSE(LogLines("CCalvikVoltageControl::SetVDDNB() - voltage").empty());
}

// 1.56 lies just above 1.55 V, the voltage of VID 0. NaN compares false with every limit, so a
// range check that only looks for values below or above the limits would let it through.
INSTANTIATE_TEST_SUITE_P(Volts, CVUnsafeVolts,
                         ::testing::Values(-0.1, 1.56, std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity()));

// Rails the APU doesn't control throw instead of returning false, so a caller can't mistake them
// for a failed hardware access.
TEST(CVVoltage, BoardRailsAreNotTheApus)
{
    ASSERT_NE(StartVoltageBoard(), 0u);
    EXPECT_THROW(VoltageControl().GetVDDC(), std::logic_error);
    EXPECT_THROW(VoltageControl().SetGNBVoltageLevel(0, 1.0), std::logic_error);
}

// The CG window starts at index 0x180.
TEST(CVVoltage, CgIndexBelowTheWindowThrows)
{
    ASSERT_NE(StartVoltageBoard(), 0u);
    // 0x17F is the last index below the window; the write is tried with index 0.
    EXPECT_THROW(VoltageControl().ReadCFG_CG(0x17F), std::logic_error);
    EXPECT_THROW(VoltageControl().WriteCFG_CG(0, 1), std::logic_error);
}

using Table = CCalvikVoltageControl::GnbVoltageTable;

// A table of five level and VID pairs, a level to look up and the VID it must give.
struct LevelCase {
    const char* name;
    Table table;
    std::uint32_t level;
    std::uint32_t vid;
};

class CVGnbLevel : public ::testing::TestWithParam<LevelCase> {};

// The lookup is static and works on the table alone, so no board is started.
TEST_P(CVGnbLevel, TakesTheLastMatchOfTheFilledEntries)
{
    EXPECT_EQ(CCalvikVoltageControl::GnbVoltageVid(GetParam().table, GetParam().level),
              GetParam().vid);
}

// An entry with VID 0 counts as empty. LastMatch has level 2 twice, with 96 and 88, and the later
// one wins. Level 9 matches nothing and falls back to the fifth entry, 72. In
// EmptyLevelNeverMatches level 5 stands only in an empty entry, so the fallback applies again, and
// the fifth entry's VID is 0.
INSTANTIATE_TEST_SUITE_P(
    Tables, CVGnbLevel,
    ::testing::Values(
        LevelCase{"Match", Table{{{0, 104}, {1, 96}, {2, 88}, {3, 80}, {4, 72}}}, 2, 88},
        LevelCase{"LastMatch", Table{{{0, 104}, {2, 96}, {2, 88}, {3, 80}, {4, 72}}}, 2, 88},
        LevelCase{"NoneIsTheFifth", Table{{{0, 104}, {1, 96}, {2, 88}, {3, 80}, {4, 72}}}, 9, 72},
        LevelCase{"EmptyEntriesFilledFromLater", Table{{{0, 0}, {1, 96}, {0, 0}, {3, 80}, {4, 72}}},
                  4, 72},
        LevelCase{"EmptyLevelNeverMatches", Table{{{5, 0}, {1, 96}, {0, 0}, {0, 0}, {0, 0}}}, 5,
                  0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Builds the board itself because the table has to be in the video BIOS image before Start().
// Level 1 gives VID 96, and 1.55 - 96 * 0.00625 = 0.95 V, so the result also relies on the board
// being in SVI2 mode.
TEST(CVVoltage, GnbLevelComesFromTheVideoBios)
{
    CalvikBoard board = CalvikApuBoard();
    board.block["d18f5"] = NorthbridgeAt(88);
    (*board.image)["dataTables"] = {
        {"30", IntegratedSystemInfo({{0, 104}, {1, 96}, {2, 88}, {3, 80}, {4, 72}})}};
    ASSERT_NE(board.Start(), 0u);
    double volts = 0.0;
    ASSERT_TRUE(VoltageControl().GetGNBVoltageLevel(1, &volts));
    EXPECT_NEAR(volts, 0.95, 1e-9);
}

TEST(CVVoltage, GnbLevelWithoutTheTableIsZero)
{
    ASSERT_NE(StartVoltageBoard(), 0u);
    // Starts non-zero so that the final check proves the failing call wrote 0.
    double volts = 1.0;
    EXPECT_FALSE(VoltageControl().GetGNBVoltageLevel(1, &volts));
    EXPECT_EQ(volts, 0.0);
}

TEST(CVVoltage, ShortSystemInformationHoldsNoTable)
{
    // data() of an empty vector may be null, so the size has to be checked before anything is
    // read; the result is an empty optional, not a table of zeros.
    std::vector<std::uint8_t> image = {};
    EXPECT_FALSE(CCalvikVoltageControl::GnbVoltageTableOf(image.data(), 0).has_value());
}

}  // namespace
}  // namespace pravik::test
