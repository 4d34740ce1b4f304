// The Yarrel voltage control through the GNB-voltage and voltage exports on a simulated APU: the
// VID scales, VDDNB from the NB P-state status and the NB P-state walk before a lower one, the
// SMU service 0x3B in millivolts, the request ids, the 2-bit VID gate of the level exports and
// the getter without a fallback.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pravik/families/yarrel/yarrel_voltage_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_gnb_voltage.h"
#include "pravik/frame/pravik_lifecycle.h"
#include "pravik/frame/pravik_voltage.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_voltage_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/integrated_system_info.h"
#include "tests/support/nb_pstate_dwords.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kVddnbRail = 4;
constexpr std::uint32_t kSetVoltageService = 0x3B;
constexpr std::uint32_t kHighestPstate = 0x3;
constexpr std::uint32_t kKeptControlBit = 1u << 12;

YarrelBoard VoltageBoard(bool svi2 = true, const nlohmann::json& block = {},
                         YarrelMemory memory = YarrelMemory::kDdr3)
{
    YarrelBoard board = YarrelApuBoard(memory);
    board.machineSections["acpi"] = {
        {"mcfg", nlohmann::json::array({{{"base", "0xE0000000"}, {"end_bus", 1}}})}};
    board.block["smu"]["0x1F428"] = svi2 ? 1u << 29 : 0u;
    board.block["d18f5"] = NorthbridgeAt(88);
    board.block["d18f5"]["0x170"] = kHighestPstate;
    if (block.is_object()) {
        board.block.update(block, true);
    }
    return board;
}

DeviceHandle StartVoltageBoard(bool svi2 = true, const nlohmann::json& block = {})
{
    return VoltageBoard(svi2, block).Start();
}

CYarrelVoltageControl& VoltageControl()
{
    return dynamic_cast<CYarrelVoltageControl&>(*YarrelBoard::Device().GetVoltageControl());
}

sim::NbPstateFunction& Function5()
{
    return YarrelBoard::Registers().Blocks<sim::YarrelVoltageBlocks>().Function5();
}

sim::Mailbox& Service()
{
    return YarrelBoard::Registers().Blocks<sim::ApuSmuDeviceBlocks>().Service();
}

// One interface mode's scale: ids up to the highest give their volts (SVI2 to 248, 0 V; the
// first generation's to 125, whose 124 and 125 read 0 V), the next id is refused; volts give
// their VID (0 V the mode's zero code, 1.55 V and above VID 0), volts below 0 none.
struct ModeCase {
    bool svi2;
    std::uint32_t highestVid;
    std::vector<std::pair<std::uint32_t, double>> idVolts;
    std::vector<std::pair<double, std::uint32_t>> voltVids;
};

class YRMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(YRMode, IdsAndVoltsConvertInTheMode)
{
    const ModeCase& mode = GetParam();
    const DeviceHandle handle = StartVoltageBoard(mode.svi2);
    ASSERT_NE(handle, 0u);
    std::uint32_t highest = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_OK);
    EXPECT_EQ(highest, mode.highestVid);
    for (const auto& [vid, volts] : mode.idVolts) {
        double read = -1.0;
        ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, vid, &read), PRAVIK_RESULT_OK) << vid;
        EXPECT_NEAR(read, volts, 1e-9) << vid;
    }
    double untouchedVolts = -1.0;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, mode.highestVid + 1, &untouchedVolts),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(untouchedVolts, -1.0);
    for (const auto& [volts, vid] : mode.voltVids) {
        std::uint32_t read = 0xFFFF;
        ASSERT_TRUE(VoltageControl().VoltToSVID(volts, &read)) << volts;
        EXPECT_EQ(read, vid) << volts;
    }
    std::uint32_t untouched = 7;
    EXPECT_FALSE(VoltageControl().VoltToSVID(-0.1, &untouched));
    EXPECT_EQ(untouched, 7u);
    EXPECT_EQ(
        LogLines("CYarrelVoltageControl::GetGNBVoltageIDFromVoltage() - voltage -0.1 has no VID")
            .size(),
        1u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, YRMode,
    ::testing::Values(ModeCase{true,
                               248,
                               {{0, 1.55}, {128, 0.75}, {247, 0.00625}, {248, 0.0}},
                               {{0.0, 248}, {0.75, 128}, {1.55, 0}, {1.6, 0}}},
                      ModeCase{false,
                               125,
                               {{0, 1.55}, {60, 0.8}, {123, 0.0125}, {124, 0.0}, {125, 0.0}},
                               {{0.0, 0x7F}, {0.8, 60}, {1.55, 0}, {1.6, 0}}}));

struct RequestCase {
    bool svi2;
    std::uint32_t vid;
    std::uint32_t millivolts;
    YarrelMemory memory = YarrelMemory::kDdr3;
};

class YRRequest : public ::testing::TestWithParam<RequestCase> {};

// Whatever the client and its flags, the VID's voltage goes to service 0x3B in whole millivolts.
TEST_P(YRRequest, SendsTheVidsMillivolts)
{
    const DeviceHandle handle = VoltageBoard(GetParam().svi2, {}, GetParam().memory).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 3, GetParam().vid, 3), PRAVIK_RESULT_OK);
    ASSERT_EQ(Service().Log().size(), 1u);
    EXPECT_EQ(Service().Log().back().message, kSetVoltageService);
    EXPECT_EQ(Service().Log().back().arguments.at(0), GetParam().millivolts);
    EXPECT_EQ(LogLines("CYarrelVoltageControl::SetGNBVoltageRequest() - id = 3, vid = " +
                       std::to_string(GetParam().vid) + ", forced = 1")
                  .size(),
              1u);
}

INSTANTIATE_TEST_SUITE_P(Vids, YRRequest,
                         ::testing::Values(RequestCase{true, 128, 750},
                                           RequestCase{true, 128, 750, YarrelMemory::kGddr5},
                                           RequestCase{true, 0, 1550}, RequestCase{true, 127, 756},
                                           RequestCase{true, 248, 0}, RequestCase{false, 60, 800}));

// VDDNB is the VID the NB P-state status shows (bits 18:12, bit 23 as bit 7), in the mode's
// scale: the first generation takes its 7 bits.
class YRVddnbStatus : public ::testing::TestWithParam<std::pair<bool, double>> {};

TEST_P(YRVddnbStatus, VddnbFollowsTheNbPstateStatus)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().first);
    ASSERT_NE(handle, 0u);
    Function5().SetDword(0x174, (0x40 << 12) | (1u << 23));
    double volts = 0.0;
    std::uint32_t method = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    EXPECT_NEAR(volts, GetParam().second, 1e-9);
    EXPECT_EQ(LogLines("CYarrelVoltageControl::GetVDDNB() - flags = 0x00000000").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, YRVddnbStatus,
                         ::testing::Values(std::pair{true, (248 - 0xC0) * 0.00625},
                                           std::pair{false, (124 - 0x40) * 0.0125}));

// A lower VDDNB first walks the NB P-states to its VID (the control's bit 12 kept through the
// walk and the control given back), then asks the service; a higher one only asks. The SMU's VID
// is not read back: a service that leaves it stands.
struct VddnbCase {
    double volts;
    std::uint32_t control;
    bool walks;
};

class YRVddnb : public ::testing::TestWithParam<VddnbCase> {};

TEST_P(YRVddnb, LowerVddnbWalksTheNbPstatesThenAsksTheSmu)
{
    const VddnbCase step = GetParam();
    YarrelBoard board = VoltageBoard(true, {{"smu_vid_follows", false}});
    board.block["d18f5"]["0x170"] = step.control;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t method = 0;
    ASSERT_EQ(PRAVIK_VCTF_SetVoltage(handle, step.volts, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    const std::uint32_t vid = 248 - static_cast<std::uint32_t>(step.volts / 0.00625 + 0.5);
    const std::vector<std::uint32_t> writes = NbPstateControlWrites(from);
    ASSERT_EQ(writes.size(), step.walks ? 3u : 0u) << step.volts;
    if (step.walks) {
        EXPECT_EQ(writes[0] & kKeptControlBit, step.control & kKeptControlBit);
        EXPECT_EQ(writes[1] & kKeptControlBit, step.control & kKeptControlBit);
        EXPECT_EQ(writes[1] & (1u << 14), 1u << 14);
        EXPECT_EQ(writes[2], step.control);
    }
    EXPECT_EQ(Function5().Dword(0x160), step.walks ? PstateVid(vid) : PstateVid(88));
    EXPECT_EQ(Function5().Dword(0x170), step.control);
    ASSERT_EQ(Service().Log().size(), 1u);
    EXPECT_EQ(Service().Log().back().message, kSetVoltageService);
    EXPECT_EQ(Service().Log().back().arguments.at(0),
              static_cast<std::uint32_t>(step.volts * 1000));
    EXPECT_TRUE(LogLines("voltage update").empty());
}

INSTANTIATE_TEST_SUITE_P(Volts, YRVddnb,
                         ::testing::Values(VddnbCase{0.9, kHighestPstate, true},
                                           VddnbCase{0.9, kHighestPstate | kKeptControlBit, true},
                                           VddnbCase{1.1, kHighestPstate | kKeptControlBit, false},
                                           VddnbCase{1.0, kHighestPstate, false}));

TEST(YRVoltage, RefusedServiceFailsTheVddnb)
{
    const DeviceHandle handle = StartVoltageBoard(true, {{"service_answers", {{"0x3B", 0}}}});
    ASSERT_NE(handle, 0u);
    std::uint32_t method = 0;
    EXPECT_NE(PRAVIK_VCTF_SetVoltage(handle, 1.1, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines("CYarrelVoltageControl::SetVDDNB() - voltage update by requesting failed").size(),
        1u);
}

// Id 6 is the SMU's VID field even while its valid bit is clear; 0-5 and 9 are no client, 10 the
// export refuses and the control logs.
TEST(YRVoltage, RequestIdsFollowTheClientTable)
{
    YarrelBoard board = VoltageBoard();
    board.block["smu"]["0xC0200090"] = 0;
    board.block["smu"]["0xC0200094"] = 100u << 1;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    struct Case {
        std::uint32_t id;
        ExportResult result;
        std::uint32_t vid;
        double volts;
    };
    for (const Case& request :
         {Case{0, PRAVIK_RESULT_FAILED, 0, 0.0}, Case{5, PRAVIK_RESULT_FAILED, 0, 0.0},
          Case{6, PRAVIK_RESULT_OK, 100, 0.925}, Case{7, PRAVIK_RESULT_OK, 88, 1.0},
          Case{8, PRAVIK_RESULT_OK, 0, 1.0}, Case{9, PRAVIK_RESULT_FAILED, 0, 0.0}}) {
        double volts = 0.0;
        std::uint32_t vidAndFlags[2] = {};
        EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, request.id, &volts, &vidAndFlags[0],
                                                   &vidAndFlags[1]),
                  request.result)
            << request.id;
        const std::uint32_t flags = request.result == PRAVIK_RESULT_OK ? 2u : 0u;
        EXPECT_EQ(vidAndFlags[0], request.vid) << request.id;
        EXPECT_EQ(vidAndFlags[1], flags) << request.id;
        EXPECT_NEAR(volts, request.volts, 1e-9) << request.id;
    }
    EXPECT_EQ(LogLines("CYarrelVoltageControl::GetGNBVoltageRequest() - id = 6, vid = 100").size(),
              1u);
    // The control's own answer to an id the export refuses first.
    std::uint32_t vid = 0;
    double volts = 0.0;
    bool flag = false;
    EXPECT_FALSE(VoltageControl().GetGNBVoltageRequest(10, &vid, &volts, &flag, &flag));
    EXPECT_EQ(
        LogLines("CYarrelVoltageControl::GetGNBVoltageRequest() - invalid client id = 10").size(),
        1u);
}

// The level exports stop at the 2-bit VID gate: nothing reaches the control or the SMU.
TEST(YRVoltage, LevelExportsAreRefusedAtTheGate)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VCTF_GNBVoltage2BitVIDSupported(handle), PRAVIK_RESULT_NOT_SUPPORTED);
    double volts = 7.0;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, 1, &volts), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(volts, 7.0);
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 1, 0.9), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 1), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_TRUE(Service().Log().empty());
    EXPECT_TRUE(LogLines("not available").empty());
    EXPECT_EQ(VoltageControl().GetGNBVoltageInterface(), 1u);
}

// What the control itself answers behind the gate, and the rails that are not the APU's: the
// exports do not ask a control for a rail it does not serve.
TEST(YRVoltage, UnavailableOperationsThrowTheirNames)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    CYarrelVoltageControl& control = VoltageControl();
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"SetGNBVoltageLevel", [&] { control.SetGNBVoltageLevel(1, 0.9); }},
        {"ApplyGNBVoltageLevel", [&] { control.ApplyGNBVoltageLevel(1); }},
        {"GetVDDC", [&] { control.GetVDDC(); }},
        {"SetMVDDQ", [&] { control.SetMVDDQ(1.5); }},
    };
    for (const auto& [name, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << name << " did not throw";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(),
                      "CYarrelVoltageControl::" + std::string(name) + "() not available");
        }
    }
    double volts = 0.0;
    std::uint32_t method = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 0, 0, &method), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.0, 1, 0, &method), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(Service().Log().empty());
}

// The level's VID from the video BIOS in the first generation's scale of this APU.
TEST(YRVoltage, GnbLevelComesFromTheVideoBios)
{
    YarrelBoard board = VoltageBoard(false);
    (*board.image)["dataTables"] = {
        {"30", IntegratedSystemInfo({{0, 60}, {1, 124}, {2, 72}, {3, 80}, {4, 88}})}};
    ASSERT_NE(board.Start(), 0u);
    double volts = 0.0;
    ASSERT_TRUE(VoltageControl().GetGNBVoltageLevel(0, &volts));
    EXPECT_NEAR(volts, 0.8, 1e-9);
    ASSERT_TRUE(VoltageControl().GetGNBVoltageLevel(1, &volts));
    EXPECT_EQ(volts, 0.0);
}

TEST(YRVoltage, CnbVoltageWalksTheNbPstates)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetCNBVoltage(handle, 0.9), PRAVIK_RESULT_OK);
    double volts = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetCNBVoltage(handle, &volts), PRAVIK_RESULT_OK);
    EXPECT_NEAR(volts, 0.9, 1e-9);
    EXPECT_EQ(LogLines("CYarrelVoltageControl::AdjustVDDNBFromUNB() - svid = 0x").size(), 1u);
    EXPECT_TRUE(Service().Log().empty());
}

// A control whose SVI mode cannot be read is none: the device keeps no plain one in its place.
TEST(YRVoltage, ControlThatCannotStartLeavesNone)
{
    YarrelBoard board = VoltageBoard();
    board.machineSections["mutexes"] = {{"refuse", {{"TOOLS_SMU_INDEX0_MUTEX", 5}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    double volts = 0.0;
    EXPECT_EQ(PRAVIK_VCTF_GetCNBVoltage(handle, &volts), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(YarrelBoard::Device().GetVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("CYarrelGraphicsDevice::GetVoltageControl - Error : ").size(), 1u);
    EXPECT_TRUE(LogLines("using YarrelVoltageControl").empty());
}

TEST(YRVoltage, GetterNamesTheControl)
{
    ASSERT_NE(StartVoltageBoard(), 0u);
    ASSERT_NE(YarrelBoard::Device().GetVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("== Voltage Control ==").size(), 1u);
    EXPECT_EQ(LogLines("using YarrelVoltageControl ").size(), 1u);
}

class YRVoltageShipped : public testing::TestWithParam<const char*> {};

// The APU of each Yarrel machine file reads its north bridge's voltage.
TEST_P(YRVoltageShipped, TheBoardReadsItsNorthBridge)
{
    std::ifstream in(SourceDir() / "machines" / (std::string(GetParam()) + ".json"));
    const DeviceHandle handle = StartMachine(nlohmann::json::parse(in));
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_GetDeviceCount(&count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 1u);
    double volts = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetCNBVoltage(handle, &volts), PRAVIK_RESULT_OK);
    EXPECT_NEAR(volts, 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Files, YRVoltageShipped, testing::Values("yarrel", "yarrel_gddr5"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             return std::string(test.param);
                         });

}  // namespace
}  // namespace pravik::test
