// The Yarrel voltage control through the GNB-voltage and voltage exports on a simulated APU: the
// VID scales, VDDNB from the NB P-state status and the NB P-state walk before a lower one, the
// SMU service 0x3B in millivolts, the request ids, the 2-bit VID gate of the level exports and
// the getter without a fallback.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pravik/families/yarrel/yarrel_voltage_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_gnb_voltage.h"
#include "pravik/frame/pravik_voltage.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "pravik/platform/sim/yarrel/yarrel_voltage_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/nb_pstate_dwords.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kVddnbRail = 4;
constexpr std::uint32_t kSetVoltageService = 0x3B;
constexpr std::uint32_t kHighestPstate = 0x3;
constexpr std::uint32_t kKeptControlBit = 1u << 12;

YarrelBoard VoltageBoard(bool svi2 = true, const nlohmann::json& block = {})
{
    YarrelBoard board = YarrelApuBoard();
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

// The writes of the NB P-state control in the sim trace from line from on.
std::vector<std::uint32_t> ControlWrites(std::size_t from)
{
    std::vector<std::uint32_t> values;
    const std::vector<std::string> trace = TraceLines();
    for (std::size_t i = from; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        const std::size_t value = line.find("data=0x");
        if (line.find("WRITE") != std::string::npos &&
            line.find("function=0x5") != std::string::npos &&
            line.find("reg=0x170") != std::string::npos && value != std::string::npos) {
            values.push_back(
                static_cast<std::uint32_t>(std::stoul(line.substr(value + 7), nullptr, 16)));
        }
    }
    return values;
}

struct VidCase {
    bool svi2;
    std::uint32_t vid;
    ExportResult result;
    double volts;
};

class YRVidScale : public ::testing::TestWithParam<VidCase> {};

// SVI2 ids run to 248 (0 V), the first generation's to 125, whose 124 and 125 read 0 V.
TEST_P(YRVidScale, IdsGiveTheirVolts)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().svi2);
    ASSERT_NE(handle, 0u);
    double volts = -1.0;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, GetParam().vid, &volts), GetParam().result);
    EXPECT_NEAR(volts, GetParam().volts, 1e-9);
    std::uint32_t highest = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_OK);
    EXPECT_EQ(highest, GetParam().svi2 ? 248u : 125u);
}

INSTANTIATE_TEST_SUITE_P(Vids, YRVidScale,
                         ::testing::Values(VidCase{true, 0, PRAVIK_RESULT_OK, 1.55},
                                           VidCase{true, 128, PRAVIK_RESULT_OK, 0.75},
                                           VidCase{true, 247, PRAVIK_RESULT_OK, 0.00625},
                                           VidCase{true, 248, PRAVIK_RESULT_OK, 0.0},
                                           VidCase{true, 249, PRAVIK_RESULT_FAILED, -1.0},
                                           VidCase{false, 0, PRAVIK_RESULT_OK, 1.55},
                                           VidCase{false, 60, PRAVIK_RESULT_OK, 0.8},
                                           VidCase{false, 123, PRAVIK_RESULT_OK, 0.0125},
                                           VidCase{false, 124, PRAVIK_RESULT_OK, 0.0},
                                           VidCase{false, 125, PRAVIK_RESULT_OK, 0.0},
                                           VidCase{false, 126, PRAVIK_RESULT_FAILED, -1.0}));

struct RequestCase {
    bool svi2;
    std::uint32_t vid;
    std::uint32_t millivolts;
};

class YRRequest : public ::testing::TestWithParam<RequestCase> {};

// Whatever the client and its flags, the VID's voltage goes to service 0x3B in whole millivolts.
TEST_P(YRRequest, SendsTheVidsMillivolts)
{
    const DeviceHandle handle = StartVoltageBoard(GetParam().svi2);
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
                         ::testing::Values(RequestCase{true, 128, 750}, RequestCase{true, 0, 1550},
                                           RequestCase{true, 127, 756}, RequestCase{true, 248, 0},
                                           RequestCase{false, 60, 800}));

TEST(YRVoltage, VddnbFollowsTheNbPstateStatus)
{
    const DeviceHandle handle = StartVoltageBoard();
    ASSERT_NE(handle, 0u);
    Function5().SetDword(0x174, (0x40 << 12) | (1u << 23));
    double volts = 0.0;
    std::uint32_t method = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, kVddnbRail, 0, &method), PRAVIK_RESULT_OK);
    EXPECT_NEAR(volts, (248 - 0xC0) * 0.00625, 1e-9);
}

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
    const std::vector<std::uint32_t> writes = ControlWrites(from);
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
        std::uint32_t vid = 0;
        double volts = 0.0;
        std::uint32_t flags = 0;
        EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, request.id, &volts, &vid, &flags),
                  request.result)
            << request.id;
        EXPECT_EQ(vid, request.vid) << request.id;
        EXPECT_NEAR(volts, request.volts, 1e-9) << request.id;
        EXPECT_EQ(flags, request.result == PRAVIK_RESULT_OK ? 2u : 0u) << request.id;
    }
    EXPECT_EQ(LogLines("CYarrelVoltageControl::GetGNBVoltageRequest() - id = 6, vid = 100").size(),
              1u);
    std::uint32_t vid = 0;
    double volts = 0.0;
    bool forced = false;
    bool valid = false;
    EXPECT_FALSE(VoltageControl().GetGNBVoltageRequest(10, &vid, &volts, &forced, &valid));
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

std::vector<std::uint8_t> SystemInfo(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& e)
{
    std::vector<std::uint8_t> table(0xD4 + 40, 0);
    table[0] = static_cast<std::uint8_t>(table.size());
    table[1] = static_cast<std::uint8_t>(table.size() >> 8);
    for (std::size_t i = 0; i < e.size(); ++i) {
        table[0xD4 + 8 * i + 4] = static_cast<std::uint8_t>(e[i].first);
        table[0xD4 + 8 * i + 6] = static_cast<std::uint8_t>(e[i].second);
    }
    return table;
}

// The level's VID from the video BIOS in the first generation's scale of this APU.
TEST(YRVoltage, GnbLevelComesFromTheVideoBios)
{
    YarrelBoard board = VoltageBoard(false);
    (*board.image)["dataTables"] = {
        {"30", SystemInfo({{0, 60}, {1, 124}, {2, 72}, {3, 80}, {4, 88}})}};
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

}  // namespace
}  // namespace pravik::test
