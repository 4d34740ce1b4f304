// The Tezlin voltage control through the GNB-voltage and voltage exports on a simulated APU: the
// SVI2 and SVI1 VID scales both ways, VDDNB from the NB P-state status, the NB P-state walk
// before a lower VDDNB and the SMU service that sets it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/tezlin/tezlin_voltage_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_gnb_voltage.h"
#include "pravik/frame/pravik_voltage.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_voltage_blocks.h"
#include "tests/families/tezlin/tezlin_gnb_board.h"
#include "tests/support/nb_pstate_dwords.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kVddnbRail = 4;

// The north bridge starts at VID 88, which is 1.55 - 88 x 0.00625 = 1.0 V on the SVI2 scale;
// whether a test's target is lower or higher is measured against that. The caller's block is
// merged last, so it can override the words set here.
DeviceHandle StartVoltageBoard(bool svi2 = true, const nlohmann::json& block = {})
{
    TezlinBoard board = TezlinGnbBoard(svi2);
    board.block["d18f5"] = NorthbridgeAt(88);
    board.block["d18f5"]["0x170"] = 0x3;  // highest NB P-state 3
    // The default argument {} is a JSON null, which update does not accept. The true flag merges
    // nested objects, so a caller that gives one d18f5 word keeps the others.
    if (block.is_object()) {
        board.block.update(block, true);
    }
    return board.Start();
}

CTezlinVoltageControl& VoltageControl()
{
    return dynamic_cast<CTezlinVoltageControl&>(*TezlinBoard::Device().GetVoltageControl());
}

// The log of this mailbox tells whether a voltage request reached the SMU and with what argument;
// an empty log means the call stopped earlier.
sim::Mailbox& Service()
{
    return TezlinBoard::Registers().Blocks<sim::ApuSmuDeviceBlocks>().Service();
}

struct VoltageVidCase {
    bool svi2;
    std::uint32_t vid;
    double volts;
};

class TZVidScale : public ::testing::TestWithParam<VoltageVidCase> {};

TEST_P(TZVidScale, VidsGiveTheirVolts)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().svi2);
    ASSERT_NE(handle, 0u);
    // -1.0 lies on neither scale, so the 0.0 V expected for the highest codes must really have
    // been written.
    double volts = -1.0;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, GetParam().vid, &volts), PRAVIK_RESULT_OK);
    EXPECT_NEAR(volts, GetParam().volts, 1e-9);
}

// SVI2 steps down from 1.55 V by 6.25 mV: 128 gives 0.75 V and 247 the last 0.00625 V before 248
// reads 0. SVI1 steps by 12.5 mV: 60 gives 0.8 V, 123 gives 0.0125 V, and 124, 125 and 127 read 0.
INSTANTIATE_TEST_SUITE_P(
    Vids, TZVidScale,
    ::testing::Values(VoltageVidCase{true, 0, 1.55}, VoltageVidCase{true, 128, 0.75},
                      VoltageVidCase{true, 247, 0.00625}, VoltageVidCase{true, 248, 0.0},
                      VoltageVidCase{true, 255, 0.0}, VoltageVidCase{false, 0, 1.55},
                      VoltageVidCase{false, 60, 0.8}, VoltageVidCase{false, 123, 0.0125},
                      VoltageVidCase{false, 124, 0.0}, VoltageVidCase{false, 125, 0.0},
                      VoltageVidCase{false, 127, 0.0}));

// highestVid is the largest id that the conversion from an id accepts; a VID made from volts may
// lie above it.
struct ModeCase {
    bool svi2;
    std::vector<std::pair<double, std::uint32_t>> vids;
    std::uint32_t highestVid;
};

class TZMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TZMode, VoltsGiveTheirVid)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().svi2);
    ASSERT_NE(handle, 0u);
    for (const auto& [volts, vid] : GetParam().vids) {
        std::uint32_t read = 0xFFFF;
        ASSERT_TRUE(VoltageControl().VoltToSVID(volts, &read)) << volts;
        EXPECT_EQ(read, vid) << volts;
        // For SVI1, 0 V maps to 0x7F = 127 while the top id is 125, so the export would refuse the
        // way back.
        if (read > GetParam().highestVid) {
            continue;  // the first generation's 0 V code lies above its ids
        }
        double back = -1.0;
        ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, read, &back), PRAVIK_RESULT_OK);
        // 1.6 V is clamped to VID 0, which converts back to 1.55 V, hence the capped expectation.
        EXPECT_NEAR(back, volts > 1.55 ? 1.55 : volts, 1e-9) << volts;
    }
    std::uint32_t untouched = 7;
    // Negative volts have no VID; the call answers false and leaves the output at its preset.
    EXPECT_FALSE(VoltageControl().VoltToSVID(-0.1, &untouched));
    EXPECT_EQ(untouched, 7u);
}

TEST_P(TZMode, IdsUpToTheTopVidConvert)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().svi2);
    ASSERT_NE(handle, 0u);
    std::uint32_t highest = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_OK);
    EXPECT_EQ(highest, GetParam().highestVid);
    double volts = 1.0;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, highest, &volts), PRAVIK_RESULT_OK);
    EXPECT_EQ(volts, 0.0);
    // The first id past the top, 249 for SVI2 and 126 for SVI1, is refused here, although
    // GetGNBVoltageLevel still reads 255 and 127 as 0 V.
    EXPECT_NE(PRAVIK_VCTF_GetGNBVoltageFromID(handle, highest + 1, &volts), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_GNBVoltage2BitVIDSupported(handle), PRAVIK_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TZMode,
    ::testing::Values(ModeCase{true, {{0.0, 248}, {0.75, 128}, {1.55, 0}, {1.6, 0}}, 248},
                      ModeCase{false, {{0.0, 0x7F}, {0.8, 60}, {1.55, 0}, {1.6, 0}}, 125}));

TEST(TZVoltage, VddnbFollowsTheNbPstateStatus)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    // The VID is split in the status word: its lower bits start at bit 12 and bit 23 carries the
    // eighth. 0x40 and that top bit make 0xC0 = 192, so the 56 steps left to 248 give 0.35 V.
    TezlinBoard::Registers().Blocks<sim::TezlinVoltageBlocks>().Function5().SetDword(
        0x174, (0x40 << 12) | (1u << 23));
    double volts = 0.0;
    std::uint32_t method = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    EXPECT_NEAR(volts, (248 - 0xC0) * 0.00625, 1e-9);
}

// The lower voltage first walks the NB P-states to its VID, then the SMU service carries it in
// 0.25 mV units; a higher one only asks the service.
struct VddnbCase {
    double volts;
    // True for a target below the 1.0 V the board starts with.
    bool walks;
};

class TZVddnb : public ::testing::TestWithParam<VddnbCase> {};

TEST_P(TZVddnb, LowerVddnbCyclesTheNbPstatesThenAsksTheSmu)
{
    const VddnbCase step = GetParam();
    {
        const DeviceHandle handle = StartVoltageBoard();
        ASSERT_NE(handle, 0u);
        const std::size_t from = TraceLines().size();
        std::uint32_t method = 0;
        ASSERT_EQ(PRAVIK_VCTF_SetVoltage(handle, step.volts, kVddnbRail, 0, &method),
                  PRAVIK_RESULT_OK);
        // Adding 0.5 before the cast rounds, so a quotient just under 144 still counts as 144
        // steps: 0.9 V gives VID 104 (0x68) and 1.1 V gives 72.
        const std::uint32_t vid = 248 - static_cast<std::uint32_t>(step.volts / 0.00625 + 0.5);
        // The three writes force the low state, force the high state and put the control back.
        EXPECT_EQ(NbPstateControlWrites(from).size(), step.walks ? 3u : 0u) << step.volts;
        auto& f5 = TezlinBoard::Registers().Blocks<sim::TezlinVoltageBlocks>().Function5();
        // Without a walk the P-state word keeps the starting VID 88, since the service alone
        // raises the voltage.
        EXPECT_EQ(f5.Dword(0x160), step.walks ? PstateVid(vid) : PstateVid(88));
        EXPECT_EQ(f5.Dword(0x170), 0x3u);
        ASSERT_FALSE(Service().Log().empty());
        EXPECT_EQ(Service().Log().back().message, 0x3Au);
        // A volt is 4000 units of 0.25 mV, so 0.9 V is sent as 3600 and 1.1 V as 4400.
        EXPECT_EQ(Service().Log().back().arguments.at(0),
                  static_cast<std::uint32_t>(step.volts * 4000));
        EXPECT_TRUE(LogLines("voltage update failed").empty());
        std::uint32_t read = 0;
        double volts = 0.0;
        std::uint32_t flags = 0;
        // Reading the request of client 6 back shows the new VID in both cases, with or without a
        // walk.
        ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 6, &volts, &read, &flags),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(read, vid);
        EXPECT_EQ(flags, 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Volts, TZVddnb,
                         ::testing::Values(VddnbCase{0.9, true}, VddnbCase{1.1, false}));

// The polls of a north bridge that never moves log and the walk goes on; the status still
// reports the old VID, so the walk fails and no service goes out.
TEST(TZVoltage, StuckNbPstatesFailTheWalk)
{
    const DeviceHandle handle = StartVoltageBoard(true, {{"nb_pstate_moves", false}});
    ASSERT_NE(handle, 0u);
    std::uint32_t method = 0;
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 0.9, kVddnbRail, 0, &method), PRAVIK_RESULT_FAILED);
    // 0x68 is 104, the VID of 0.9 V, and 0x58 is 88, the one the board starts with, still reported
    // because the P-states do not move.
    EXPECT_EQ(LogLines("(Error) CTezlinVoltageControl::AdjustVDDNBFromUNB - failed to force UNB "
                       "SVID to target = 0x68, current svid = 0x58")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Error) Failed to update VDDNB request from UNB. Cannot set target VDDNB.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CTezlinVoltageControl::AdjustVDDNBFromUNB - timeout while polling for "
                       "CurNbPState == NbPStateLo")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("timeout while polling for CurNbPState == NbPStateHi").size(), 1u);
    // The control word gets its starting value back even though the walk failed.
    EXPECT_EQ(TezlinBoard::Registers().Blocks<sim::TezlinVoltageBlocks>().Function5().Dword(0x170),
              0x3u);
    EXPECT_TRUE(Service().Log().empty());
}

// The walk clears all of the control's bits 14:9 (bit 12 too), sets bit 14 for the high state
// and gives the control back.
TEST(TZVoltage, NbPstateWalkClearsControlBits14To9)
{
    // All six bits start set, so the checks below can see them cleared; with the board's plain 0x3
    // a walk that left them alone would pass the first one.
    constexpr std::uint32_t kNbPstateControl = 0x3 | (0x3Fu << 9);
    const DeviceHandle handle = StartVoltageBoard(true, {{"d18f5", {{"0x170", kNbPstateControl}}}});
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t method = 0;
    ASSERT_EQ(PRAVIK_VCTF_SetVoltage(handle, 0.9, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    const std::vector<std::uint32_t> writes = NbPstateControlWrites(from);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0] & (0x3Fu << 9), 0u);
    EXPECT_EQ(writes[1] & (0x3Fu << 9), 1u << 14);
    EXPECT_EQ(writes[2], kNbPstateControl);
}

TEST(TZVoltage, SmuVidMismatchIsOnlyLogged)
{
    // 1.1 V needs no walk, so this reaches the service directly. The reported VID then does not
    // follow, which costs one log line but leaves the result OK.
    const DeviceHandle handle = StartVoltageBoard(true, {{"smu_vid_follows", false}});
    ASSERT_NE(handle, 0u);
    std::uint32_t method = 0;
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.1, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CTezlinVoltageControl::SetVDDNB() - voltage update failed, requested "
                       "svid = 0x")
                  .size(),
              1u);
}

TEST(TZVoltage, VoltsWithoutAVidAreRefusedUntouched)
{
    ASSERT_NE(StartVoltageBoard(), 0u);
    // 1.6 V is still clamped to VID 0 in TZMode, whereas 1.7 V and 2.0 V are refused here before a
    // service message goes out.
    EXPECT_FALSE(VoltageControl().SetVDDNB(1.7, 0));
    EXPECT_FALSE(VoltageControl().SetGNBVoltageLevel(0, 2.0));
    EXPECT_TRUE(Service().Log().empty());
}

// Clients 0-5 and 9 are none of this APU's; 10 is refused by the export, the control logs it.
TEST(TZVoltage, RequestIdsFollowTheClientTable)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    struct Case {
        std::uint32_t id;
        ExportResult result;
        double volts;
    };
    // The 1.0 V of clients 7 and 8 equals VID 88, the level StartVoltageBoard sets up; for a
    // refused client the volts must read 0.
    for (const Case& request :
         {Case{0, PRAVIK_RESULT_FAILED, 0.0}, Case{5, PRAVIK_RESULT_FAILED, 0.0},
          Case{7, PRAVIK_RESULT_OK, 1.0}, Case{8, PRAVIK_RESULT_OK, 1.0},
          Case{9, PRAVIK_RESULT_FAILED, 0.0}}) {
        std::uint32_t vid = 0;
        double volts = 0.0;
        std::uint32_t flags = 0;
        EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, request.id, &volts, &vid, &flags),
                  request.result)
            << request.id;
        EXPECT_NEAR(volts, request.volts, 1e-9) << request.id;
    }
    // Has to come before the direct call below, which does log this text; up to here the refused
    // clients 0, 5 and 9 must have logged nothing.
    EXPECT_TRUE(LogLines("invalid client id = ").empty());
    std::uint32_t vid = 0;
    double volts = 0.0;
    bool forced = false;
    bool valid = false;
    EXPECT_FALSE(VoltageControl().GetGNBVoltageRequest(10, &vid, &volts, &forced, &valid));
    EXPECT_EQ(
        LogLines("CTezlinVoltageControl::GetGNBVoltageRequest() - invalid client id = 10").size(),
        1u);
    EXPECT_THROW(VoltageControl().GetVDDC(), std::logic_error);
}

TEST(TZVoltage, RequestSendsTheVidsVoltage)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    // VID 128 is 0.75 V, and 0.75 x 4000 gives the 3000 expected in the message.
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 3, 128, 3), PRAVIK_RESULT_OK);
    ASSERT_EQ(Service().Log().size(), 1u);
    EXPECT_EQ(Service().Log().back().arguments.at(0), 3000u);
}

}  // namespace
}  // namespace pravik::test
