// The Glent voltage control through the GNB-voltage exports on a simulated APU: the SVI VID
// scale, the SCLK VID levels of D18F3x15C, the voltage-request clients and their handshakes, the
// NB P-states' VIDs and their force sequence, and VDDNB.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pravik/families/glent/glent_voltage_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_gnb_voltage.h"
#include "pravik/frame/pravik_voltage.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// SCLK VID levels 0-3: 1.0 V, 1.1125 V, 0.7 V, 1.2 V.
constexpr std::uint32_t kLevelVids = 0x1C44232C;

DeviceHandle StartVoltageBoard(nlohmann::json hostBridge = nlohmann::json::object(),
                               const nlohmann::json& registers = nlohmann::json::object(),
                               const nlohmann::json& block = nlohmann::json::object())
{
    hostBridge["d18f3"]["0x15C"] = kLevelVids;
    GlentBoard board = GlentApuBoard(kGlentId, hostBridge);
    board.registers = registers;
    board.block = block;
    return board.Start();
}

CGlentVoltageControl& VoltageControl()
{
    return dynamic_cast<CGlentVoltageControl&>(*GlentBoard::Device().GetVoltageControl());
}

std::vector<std::string> D18Writes()
{
    return TraceLines("d18 WRITE");
}

TEST(GLVoltage, ServesVddnbWithTwoBitLevels)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_QueryGNBVoltageSupport(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_GNBVoltage2BitVIDSupported(handle), PRAVIK_RESULT_OK);
    std::uint32_t highest = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_OK);
    EXPECT_EQ(highest, 125u);
}

struct VidCase {
    std::uint32_t vid;
    double volts;
};

class GLVidScale : public ::testing::TestWithParam<VidCase> {};

TEST_P(GLVidScale, StepsByTwelveAndAHalfMillivoltsFromTheTop)
{
    EXPECT_NEAR(CGlentVoltageControl::SVID2Volt(GetParam().vid), GetParam().volts, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Vids, GLVidScale,
                         ::testing::Values(VidCase{0, 1.55}, VidCase{44, 1.0}, VidCase{124, 0.0},
                                           VidCase{125, -0.0125}, VidCase{126, -0.025},
                                           VidCase{127, 0.0}, VidCase{0x80, 1.55}));

TEST(GLVoltage, VoltsGiveTheirVid)
{
    const std::vector<std::pair<double, std::uint32_t>> cases = {
        {0.0, 0x7F}, {0.00009, 0x7F}, {0.0001, 124}, {0.7, 68}, {1.0, 44}, {1.5499, 1}, {1.55, 0}};
    for (const auto& [volts, vid] : cases) {
        EXPECT_EQ(CGlentVoltageControl::Volt2SVID(volts), vid) << volts;
    }
}

TEST(GLVoltage, VidsAboveSevenBitsHaveNoVoltage)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    double volts = -1.0;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, 0x7F, &volts), PRAVIK_RESULT_OK);
    EXPECT_EQ(volts, 0.0);
    EXPECT_NE(PRAVIK_VCTF_GetGNBVoltageFromID(handle, 0x80, &volts), PRAVIK_RESULT_OK);
}

TEST(GLVoltage, LevelsAreTheBytesOfTheSclkVidRegister)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    const double expected[] = {1.0, 1.1125, 0.7, 1.2};
    for (std::uint32_t level = 0; level < 4; ++level) {
        double volts = 0.0;
        ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, level, &volts), PRAVIK_RESULT_OK);
        EXPECT_NEAR(volts, expected[level], 1e-9) << level;
    }
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 2, 1.0), PRAVIK_RESULT_OK);
    EXPECT_EQ(HostBridge().D18(3, 0x15C), 0x1C2C232Cu);
}

// A level past 3 would alias level 0; volts no VID gives would become 1.55 V.
TEST(GLVoltage, LevelsAndVoltsOutsideTheScaleAreRefused)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    double volts = 0.0;
    EXPECT_NE(PRAVIK_VCTF_GetGNBVoltageLevel(handle, 4, &volts), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 4, 1.0), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 5), PRAVIK_RESULT_OK);
    for (const double bad : {-0.1, 1.6, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_NE(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 1, bad), PRAVIK_RESULT_OK) << bad;
        EXPECT_NE(PRAVIK_VCTF_SetCNBVoltage(handle, bad), PRAVIK_RESULT_OK) << bad;
        EXPECT_FALSE(VoltageControl().SetVDDNB(bad, 1)) << bad;
    }
    EXPECT_EQ(HostBridge().D18(3, 0x15C), kLevelVids);
    EXPECT_TRUE(D18Writes().empty());
    EXPECT_TRUE(RegisterWrites(0x1DC).empty());
}

struct VoltageScaleEndCase {
    double volts;
    std::uint32_t levelVid;  // the byte of level 1 after the change
    bool warned;
};

class GLScaleEnd : public ::testing::TestWithParam<VoltageScaleEndCase> {};

// Off and the top VID are taken, with a Warning line; volts inside the scale go without one.
TEST_P(GLScaleEnd, VoltsAtAnEndOfTheScaleAreTakenWithAWarning)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 1, GetParam().volts), PRAVIK_RESULT_OK);
    EXPECT_EQ((HostBridge().D18(3, 0x15C) >> 8) & 0xFF, GetParam().levelVid);
    EXPECT_EQ(LogLines("(Warning) CGlentVoltageControl::SetGNBVoltageLevel() - voltage ").size(),
              GetParam().warned ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Volts, GLScaleEnd,
                         ::testing::Values(VoltageScaleEndCase{0.0, 0x7F, true},
                                           VoltageScaleEndCase{1.55, 0x00, true},
                                           VoltageScaleEndCase{1.5375, 0x01, false},
                                           VoltageScaleEndCase{0.0125, 0x7B, false}));

struct RequestCase {
    const char* name;
    std::uint32_t client;
    nlohmann::json hostBridge;
    nlohmann::json registers;
    std::uint32_t vid;
    std::uint32_t flags;
    double volts;
};

class GLRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(GLRequest, ClientReportsItsLevelAndFlags)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().hostBridge, GetParam().registers);
    ASSERT_NE(handle, 0u);
    double volts = -1.0;
    std::uint32_t vid = 99;
    std::uint32_t flags = 99;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, GetParam().client, &volts, &vid, &flags),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(vid, GetParam().vid);
    EXPECT_EQ(flags, GetParam().flags);
    EXPECT_NEAR(volts, GetParam().volts, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Clients, GLRequest,
    ::testing::Values(
        RequestCase{"Cfg", 0, {{"nbmisc", {{"106", 0x1B}}}}, kNone, 3, 3, 1.2},
        RequestCase{"Cg", 1, kNone, {{"476", 0x0A}}, 1, 2, 1.1125},
        RequestCase{"CgForced", 1, kNone, {{"476", 0x14}}, 2, 1, 0.7},
        RequestCase{"VddnbAcpi", 2, kNone, {{"480", 0x101}}, 1, 2, 1.1125},
        RequestCase{"Disp", 3, kNone, {{"478", 0x0C}}, 2, 2, 0.7},
        RequestCase{"CgCurrent", 6, kNone, {{"477", 0x6}}, 3, 2, 1.2},
        RequestCase{"CnbPstate0", 7, {{"d18f3", {{"0xDC", 44u << 12}}}}, kNone, 0, 2, 1.0},
        RequestCase{
            "CnbPstate1", 7, {{"d18f6", {{"0x98", 4}, {"0x90", 68u << 8}}}}, kNone, 0, 2, 0.7}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GLVoltage, ClientTenIsRefusedByTheExport)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    double volts = 0.0;
    std::uint32_t vid = 0;
    std::uint32_t flags = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 10, &volts, &vid, &flags),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("PRAVIK_VCTF_GetVoltageRequest() - client id = 10 invalid").size(), 1u);
}

// The LCLK DPM client fills its level but answers false; the DPM clients take no level.
TEST(GLVoltage, DpmClientsAreReadOnly)
{
    const DeviceHandle handle = StartVoltageBoard(kNone, {{"492", 2}});
    ASSERT_NE(handle, 0u);
    double volts = 0.0;
    std::uint32_t vid = 0;
    std::uint32_t flags = 0;
    EXPECT_NE(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 5, &volts, &vid, &flags), PRAVIK_RESULT_OK);
    EXPECT_NE(VoltageControl().SetGNBVoltageRequest(4, 1, 0, true), true);
    EXPECT_EQ(LogLines("CGlentVoltageControl::SetGNBVoltageRequest() - SCLK DPM client voltage "
                       "request level change not supported")
                  .size(),
              1u);
    EXPECT_FALSE(VoltageControl().SetGNBVoltageRequest(7, 1, 0, true));
    EXPECT_EQ(
        LogLines("CGlentVoltageControl::GetGNBVoltageRequest() - invalid client id = 7").size(),
        1u);
}

struct HandshakeCase {
    const char* name;
    std::uint32_t client;
    std::uint32_t request;  // MM dword; 0: NBMISC 0x6A
    std::uint32_t written;  // the request with the toggle inverted
    const char* clientName;
};

class GLHandshake : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(GLHandshake, RequestTogglesAndWaitsForTheAcknowledge)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, GetParam().client, 2, 3), PRAVIK_RESULT_OK);
    if (GetParam().request != 0) {
        EXPECT_EQ(RegisterWrites(GetParam().request).back(), GetParam().written);
    } else {
        EXPECT_EQ(HostBridge().Nbmisc(0x6A), GetParam().written);
    }
}

TEST_P(GLHandshake, UnansweredRequestTimesOutWithTheClientsText)
{
    const DeviceHandle handle = StartVoltageBoard({{"cfg_client_answers", false}}, kNone,
                                                  {{"voltage_clients_answer", false}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_VCTF_SetGNBVoltageRequest(handle, GetParam().client, 2, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(std::string("CGlentVoltageControl::SetGNBVoltageRequest() - timeout "
                                   "occurred while requesting ") +
                       GetParam().clientName + " VID change")
                  .size(),
              1u);
}

INSTANTIATE_TEST_SUITE_P(Clients, GLHandshake,
                         ::testing::Values(HandshakeCase{"Cfg", 0, 0, 0x17, "CFG"},
                                           HandshakeCase{"Cg", 1, 0x1DC, 0x1D, "CG"},
                                           HandshakeCase{"Disp", 3, 0x1DE, 0x0D, "DISP"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Each CG request toggles bit 0 once more, and the status shows the level of the last one
// answered.
TEST(GLVoltage, CgStatusFollowsEachAnsweredRequest)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    for (const std::uint32_t level : {2u, 1u, 3u}) {
        ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 1, level, 3), PRAVIK_RESULT_OK);
        double volts = 0.0;
        std::uint32_t current = 9;
        std::uint32_t flags = 0;
        ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 6, &volts, &current, &flags),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(current, level);
    }
    const std::vector<std::uint32_t> writes = RegisterWrites(0x1DC);
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[1] & 1u, 1u);
    EXPECT_EQ(writes[3] & 1u, 0u);
    EXPECT_EQ(writes[5] & 1u, 1u);
}

// Both NB P-states get the VID, with the force controls pulsed around each write.
TEST(GLVoltage, CnbVoltageWritesTheNbPstateSequence)
{
    const DeviceHandle handle =
        StartVoltageBoard({{"d18f6", {{"0x90", "0x20003000"}}}, {"d18f3", {{"0xDC", 0}}}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetCNBVoltage(handle, 1.0), PRAVIK_RESULT_OK);
    const std::vector<std::string> expected = {
        "d18 WRITE function=6 reg=0x90 value=0x60003000",
        "d18 WRITE function=6 reg=0x90 value=0x40003000",
        "d18 WRITE function=6 reg=0x90 value=0x50003000",
        "d18 WRITE function=6 reg=0x90 value=0x40003000",
        "d18 WRITE function=6 reg=0x90 value=0x40002C00",
        "d18 WRITE function=6 reg=0x90 value=0x60002C00",
        "d18 WRITE function=6 reg=0x90 value=0x70002C00",
        "d18 WRITE function=6 reg=0x90 value=0x40002C00",
        "d18 WRITE function=3 reg=0xDC value=0x2C000",
        "d18 WRITE function=6 reg=0x90 value=0x40002C00",
        "d18 WRITE function=6 reg=0x90 value=0x50002C00",
        "d18 WRITE function=6 reg=0x90 value=0x40002C00",
        "d18 WRITE function=6 reg=0x90 value=0x40002C00",
        "d18 WRITE function=6 reg=0x90 value=0x20002C00",
    };
    const std::vector<std::string> writes = D18Writes();
    ASSERT_EQ(writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(writes[i].find(expected[i]), std::string::npos) << i << ": " << writes[i];
    }
}

TEST(GLVoltage, CnbVoltageIsRefusedWhileTheNbPstatesAreLocked)
{
    const DeviceHandle handle = StartVoltageBoard({{"d18f6", {{"0x90", "0x100000"}}}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_VCTF_SetCNBVoltage(handle, 1.0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CGlentVoltageControl::AdjustVDDNBFromCNB - NB P-state lock is set").size(),
              1u);
    EXPECT_TRUE(D18Writes().empty());
}

// Without a valid flag nothing is written.
TEST(GLVoltage, VddnbWithoutAFlagIsRefusedBeforeAnyWrite)
{
    ASSERT_NE(StartVoltageBoard({{"d18f3", {{"0xDC", 44u << 12}}}}), 0u);
    EXPECT_FALSE(VoltageControl().SetVDDNB(0.7, 0));
    EXPECT_EQ(LogLines("CGlentVoltageControl::SetVDDNB() - valid flag required, current flag = 0x0")
                  .size(),
              1u);
    EXPECT_TRUE(D18Writes().empty());
}

// Flag bit 1 requests level 3 through the CG client; a lower target also moves the NB P-states.
TEST(GLVoltage, VddnbRequestedPutsTheTargetAtLevelThree)
{
    ASSERT_NE(StartVoltageBoard({{"d18f3", {{"0xDC", 44u << 12}}}}), 0u);
    EXPECT_TRUE(VoltageControl().SetVDDNB(0.7, 2));
    EXPECT_EQ(HostBridge().D18(3, 0x15C) >> 24, 68u);
    EXPECT_EQ((HostBridge().D18(3, 0xDC) >> 12) & 0x7F, 68u);
    EXPECT_NEAR(VoltageControl().GetVDDNB(0), 0.7, 1e-9);
}

// Applying level 3 passes through level 2, which holds level 3's VID meanwhile and gets its own
// back.
TEST(GLVoltage, ApplyingLevelThreeRestoresLevelTwo)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(HostBridge().D18(3, 0x15C), kLevelVids);
    EXPECT_EQ(LogLines("ForceVID, level = 2, force = 1").size(), 1u);
    EXPECT_EQ(LogLines("ForceVID, level = 3, force = 1").size(), 1u);
}

TEST(GLVoltage, ApplyingLevelThreeWithoutAnswerStillRestoresLevelTwo)
{
    const DeviceHandle handle =
        StartVoltageBoard(kNone, kNone, {{"voltage_clients_answer", false}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(HostBridge().D18(3, 0x15C), kLevelVids);
    EXPECT_EQ(
        LogLines("CGlentVoltageControl::ApplySVIDChange() - failed to force VID to level 3").size(),
        1u);
}

}  // namespace
}  // namespace pravik::test
