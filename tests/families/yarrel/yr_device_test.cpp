// The Yarrel device on simulated APU boards (DDR3 and GDDR5): enumeration and Initialize, the
// reference clock of the video BIOS image, the revision and ACP status, the SMU under the index
// lock, the BIOS service under the message lock, the clocks of the clock observation counters
// and the controls the APU does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/pravik_video.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kACPControl = 0x14E3;
constexpr const char* kIndexTaken = "mutex TOOLS_SMU_INDEX0_MUTEX TAKEN";
constexpr const char* kIndexReleased = "mutex TOOLS_SMU_INDEX0_MUTEX RELEASED";
constexpr const char* kBiosTaken = "mutex TOOLS_SMU_BIOS_MSG_MUTEX TAKEN";
constexpr const char* kBiosReleased = "mutex TOOLS_SMU_BIOS_MSG_MUTEX RELEASED";

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

sim::ApuSmuDeviceBlocks& DeviceBlocks()
{
    return YarrelBoard::Registers().Blocks<sim::ApuSmuDeviceBlocks>();
}

// The mutex lines of the sim trace from line from on.
std::vector<std::string> MutexOrder(std::size_t from)
{
    const std::vector<std::string> lines = TraceLines();
    std::vector<std::string> order;
    std::copy_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                 std::back_inserter(order),
                 [](const std::string& line) { return line.rfind("mutex ", 0) == 0; });
    return order;
}

class YRDeviceBoards : public YarrelBoards {};

// The device of 0x9920 on either board, an APU that answers as a discrete GPU.
TEST_P(YRDeviceBoards, EnumerationBuildsTheYarrelDevice)
{
    const DeviceHandle handle = Board().Start();
    ASSERT_NE(handle, 0u);
    CYarrelGraphicsDevice& device = YarrelBoard::Device();
    EXPECT_EQ(device.GetDeviceID(), kYarrelId);
    EXPECT_EQ(device.GetStatusScratchRegister(), 0x184Bu);
    ASSERT_EQ(LogLines("CYarrelGraphicsDevice::Initialize() complete").size(), 1u);
    EXPECT_FALSE(LogLines("CYarrelGraphicsDevice() : ").empty());
    EXPECT_EQ(YarrelBoard::Registers().MemoryType(), GetParam() == YarrelMemory::kGddr5 ? 5u : 3u);
    std::uint32_t kind = 0;
    ASSERT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_KIND, &kind), PRAVIK_RESULT_OK);
    EXPECT_EQ(kind, 2u);
    std::uint32_t family = 0;
    ASSERT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_FAMILY, &family), PRAVIK_RESULT_OK);
    EXPECT_EQ(family, 23u);
}

// The counter clocks through the Tezlin table: twelve counters, SCLK and LCLK dedicated.
TEST_P(YRDeviceBoards, ClockCountersAreTheTezlinOnes)
{
    YarrelBoard board = Board();
    board.block["dedicated_clocks"] = {{"4", 20000}, {"5", 25000}};
    board.block["general_counts"] = {{"3", 4321}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char name[PRAVIK_CLOCK_TEXT_SIZE] = {};
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 0x10003, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(name), "VCO4" + std::string(23, ' '));
    EXPECT_EQ(clock, 4321u);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 11, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(name), "SCLK" + std::string(23, ' '));
    EXPECT_EQ(clock, 25000u);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 12, &clock), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Debug) CYarrelGraphicsDevice::GetClockFromCounter() - measured clock ID "
                       "= 12 out of range.")
                  .size(),
              1u);
    CClockObservationControl* control = YarrelBoard::Device().GetClockObservationControl();
    EXPECT_NE(dynamic_cast<CTezlinClockObservationControl*>(control), nullptr);
    EXPECT_EQ(control->GetClockCounterCount(), 12u);
    EXPECT_EQ(LogLines("== Clock Observation Control ==").size(), 1u);
}

// The real-time clocks are the measured SCLK and LCLK, both written, and the call succeeds only
// with both measured.
TEST_P(YRDeviceBoards, RealTimeClocksAreTheMeasuredEngineAndLinkClocks)
{
    YarrelBoard board = Board();
    board.block["dedicated_clocks"] = {{"4", 20000}, {"5", 25000}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_CLOCK_RealTimeClockInfo(handle), PRAVIK_RESULT_OK);
    std::uint32_t engine = 7;
    std::uint32_t link = 7;
    ASSERT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &link, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 25000u);
    EXPECT_EQ(link, 20000u);
}

INSTANTIATE_TEST_SUITE_P(Boards, YRDeviceBoards, kYarrelBoards, YarrelBoardName);

struct ReferenceClockCase {
    const char* name;
    std::uint16_t imageClock;
    std::uint32_t clock;
    std::size_t errorLines;
};

class YRReferenceClock : public ::testing::TestWithParam<ReferenceClockCase> {};

// The clock of the image's firmware information; 100 MHz with an Error line when it gives 0.
TEST_P(YRReferenceClock, ComesFromTheImage)
{
    YarrelBoard board = YarrelApuBoard();
    board.image = YarrelBoard::Image(kYarrelId, GetParam().imageClock);
    CYarrelGraphicsDevice& device = StartedYarrel(board);
    EXPECT_EQ(device.GetReferenceClock(), GetParam().clock);
    EXPECT_EQ(device.GetReferenceClock(), GetParam().clock);
    EXPECT_EQ(LogLines("cannot obtain reference clock frequency.").size(), GetParam().errorLines);
    EXPECT_TRUE(LogLines("fixed to 100Mhz").empty());
}

INSTANTIATE_TEST_SUITE_P(Images, YRReferenceClock,
                         ::testing::Values(ReferenceClockCase{"Image", 5000, 5000, 0},
                                           ReferenceClockCase{"Zero", 0, 10000, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Counter 13 x 819200 / the reference clock.
TEST(YRDevice, MeasuredClockScalesCounter13ByTheReferenceClock)
{
    YarrelBoard board = YarrelApuBoard();
    board.registers = {{"0x3102", "100"}};
    EXPECT_EQ(StartedYarrel(board).GetMeasuredClock(), 8192u);
    EXPECT_EQ(RegisterWrites(0x3101), (std::vector<std::uint32_t>{13}));
}

struct RevisionCase {
    std::uint32_t field;     // bits 31:28 of 0x1559
    std::uint32_t revision;  // the device's
    std::uint32_t exported;  // the export's: 8 for any revision past 7
};

class YRRevision : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(YRRevision, ComesFromTheTopNibbleOf0x1559)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["revision"] = GetParam().field;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(YarrelBoard::Device().GetASICRevisionId(), GetParam().revision);
    std::uint32_t revision = 0;
    ASSERT_EQ(PRAVIK_GetASICRevisionId(handle, &revision), PRAVIK_RESULT_OK);
    EXPECT_EQ(revision, GetParam().exported);
}

INSTANTIATE_TEST_SUITE_P(Fields, YRRevision,
                         ::testing::Values(RevisionCase{0, 4, 4}, RevisionCase{1, 6, 6},
                                           RevisionCase{2, 0xFFFFFFFF, 8},
                                           RevisionCase{0xF, 0xFFFFFFFF, 8}));

struct ACPCase {
    const char* name;
    std::uint32_t revisionField;
    std::uint32_t status;  // 0x5288
    std::uint32_t active;  // the export: active while bit 0 is clear
    std::vector<std::uint32_t> controlWrites;
};

class YRACP : public ::testing::TestWithParam<ACPCase> {};

// Revision 4 reads the status with bit 8 of 0x14E3 set and bit 9 clear, and puts 0x14E3 back;
// revision 6 leaves it alone.
TEST_P(YRACP, StatusIsBitZeroOf0x5288)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["revision"] = GetParam().revisionField;
    board.registers = {{Hex(kACPControl), "0x20A"}, {"0x5288", GetParam().status}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t present = 0;
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 0, &present), PRAVIK_RESULT_OK);
    EXPECT_EQ(present, 1u);
    std::uint32_t active = 7;
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 1, &active), PRAVIK_RESULT_OK);
    EXPECT_EQ(active, GetParam().active);
    EXPECT_EQ(RegisterWrites(kACPControl, from), GetParam().controlWrites);
    EXPECT_EQ(YarrelBoard::Registers().Peek(kACPControl * 4), 0x20Au);
}

INSTANTIATE_TEST_SUITE_P(Revisions, YRACP,
                         ::testing::Values(ACPCase{"Revision4Off", 0, 0x1, 0, {0x10A, 0x20A}},
                                           ACPCase{"Revision4On", 0, 0xFFFFFFFE, 1, {0x10A, 0x20A}},
                                           ACPCase{"Revision6", 1, 0x1, 0, {}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Each SMU access holds the index lock around its index write and data access.
TEST(YRDevice, SmuAccessHoldsTheIndexLock)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["smu"] = {{"0x3F918", 0xCAFE00}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x3F918, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCAFE00u);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x3F91C, 0x1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(YarrelBoard::Registers().Smu().Read(0x3F91C), 0x1234u);
    EXPECT_EQ(MutexOrder(from),
              (std::vector<std::string>{kIndexTaken, kIndexReleased, kIndexTaken, kIndexReleased}));
    EXPECT_EQ(RegisterWrites(kSmcIndex, from), (std::vector<std::uint32_t>{0x3F918, 0x3F91C}));
}

// Without the index lock nothing reaches the pair and the export fails.
TEST(YRDevice, SmuAccessWithoutTheIndexLockFails)
{
    YarrelBoard board = YarrelApuBoard();
    board.machineSections["mutexes"] = {{"refuse", {{"TOOLS_SMU_INDEX0_MUTEX", 5}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_SMUINDRead32(handle, 0x3F918, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
    EXPECT_NE(PRAVIK_SMUINDWrite32(handle, 0x3F918, 1), PRAVIK_RESULT_OK);
    EXPECT_TRUE(RegisterWrites(kSmcIndex, from).empty());
    EXPECT_EQ(
        LogLines(
            "CYarrelGraphicsDevice::SMUINDConfigRegRead32() - TOOLS_SMU_INDEX0_MUTEX not taken")
            .size(),
        1u);
    EXPECT_EQ(LogLines("CYarrelGraphicsDevice::SMUINDConfigRegWrite32() - TOOLS_SMU_INDEX0_MUTEX "
                       "not taken")
                  .size(),
              1u);
}

// The argument first, then bit 0 of the request inverted with the index in bits 16:1.
TEST(YRDevice, BiosServiceTogglesTheRequestWithItsArgument)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["smu"] = {{"0xC2100000", "0x00030001"}};
    CYarrelGraphicsDevice& device = StartedYarrel(board);
    EXPECT_TRUE(device.SMU_BIOS_ServiceRequest(0x3B, 750));
    EXPECT_EQ(YarrelBoard::Registers().Smu().Read(0xC2100000), 0x00020076u);
    const auto& log = DeviceBlocks().Service().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, 0x3Bu);
    EXPECT_EQ(log[0].arguments, std::vector<std::uint32_t>{750});
    EXPECT_EQ(
        LogLines("CYarrelGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = 59").size(),
        1u);
}

struct LockOrderCase {
    const char* name;
    std::uint32_t answer;  // of the service: 0 never
    ExportResult result;
};

class YRServiceLocks : public ::testing::TestWithParam<LockOrderCase> {};

// The message lock around the whole request, the index lock around each SMU access inside it;
// an unanswered service gives up within its bound with both locks given back.
TEST_P(YRServiceLocks, MessageLockEnclosesIndexLocks)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["service_answers"] = {{"0x3A", GetParam().answer}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_BIOSService(handle, 0x3A), GetParam().result);
    const std::vector<std::string> order = MutexOrder(from);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), kBiosTaken);
    EXPECT_EQ(order.back(), kBiosReleased);
    for (std::size_t i = 1; i + 1 < order.size(); ++i) {
        EXPECT_EQ(order[i], i % 2 == 1 ? kIndexTaken : kIndexReleased) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, YRServiceLocks,
                         ::testing::Values(LockOrderCase{"Answered", 3, PRAVIK_RESULT_OK},
                                           LockOrderCase{"Unanswered", 0, PRAVIK_RESULT_FAILED}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(YRDevice, BiosServiceWithoutTheMessageLockFails)
{
    YarrelBoard board = YarrelApuBoard();
    board.machineSections["mutexes"] = {{"refuse", {{"TOOLS_SMU_BIOS_MSG_MUTEX", 5}}}};
    EXPECT_FALSE(StartedYarrel(board).SMU_BIOS_ServiceRequest(5, 1));
    EXPECT_TRUE(DeviceBlocks().Service().Log().empty());
    EXPECT_EQ(LogLines("CYarrelGraphicsDevice::SMU_BIOS_ServiceRequest() - SMU BIOS message lock "
                       "not taken, service index = 5")
                  .size(),
              1u);
}

TEST(YRDevice, DriverServiceIsNotImplemented)
{
    EXPECT_FALSE(StartedYarrel().SMU_DRIVER_ServiceRequest(7));
    EXPECT_EQ(LogLines("(Error) CYarrelGraphicsDevice::SMU_DRIVER_ServiceRequest() - Not "
                       "Implemented - service index = 7")
                  .size(),
              1u);
}

// The RCU, NBMISC and TCC spaces are not on this device.
TEST(YRDevice, RetiredSpacesThrow)
{
    CYarrelGraphicsDevice& device = StartedYarrel();
    EXPECT_THROW(device.ReadRCUIND32(0x600), std::logic_error);
    EXPECT_THROW(device.WriteRCUIND32(0x600, 1), std::logic_error);
    EXPECT_THROW(device.ReadNBMISC32(0x4D), std::logic_error);
    EXPECT_THROW(device.WriteNBMISC32(0x4D, 1), std::logic_error);
    EXPECT_THROW(device.ReadTCC32(0), std::logic_error);
    EXPECT_THROW(device.WriteTCC32(0, 1), std::logic_error);
}

// The kinds the APU does not have answer null, without a banner, and the predicates answer
// false.
TEST(YRDevice, MissingKindsAreNullAndThePredicatesFalse)
{
    CYarrelGraphicsDevice& device = StartedYarrel();
    const std::size_t lines = LogLines().size();
    EXPECT_EQ(device.GetSMCControl(), nullptr);
    EXPECT_EQ(device.GetGNBDPMControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    EXPECT_EQ(device.GetWattmodeControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(device.GetCurrentControl(), nullptr);
    EXPECT_EQ(device.GetQVXPLLControl(), nullptr);
    EXPECT_EQ(device.GetRomControl(), nullptr);
    EXPECT_EQ(device.GetPCIEControl(), nullptr);
    EXPECT_EQ(device.GetVIDVoltageControl(), nullptr);
    EXPECT_EQ(device.GetVIPControl(), nullptr);
    EXPECT_EQ(device.GetSIDControl(), nullptr);
    EXPECT_EQ(device.GetI2CFlashControl(), nullptr);
    EXPECT_EQ(device.GetI2CControl(), nullptr);
    EXPECT_EQ(device.GetBacoControl(), nullptr);
    EXPECT_EQ(device.GetROCaptureControl(), nullptr);
    EXPECT_EQ(device.GetQVNPLLControl(), nullptr);
    EXPECT_EQ(device.GetBoardIDControl(), nullptr);
    EXPECT_EQ(device.GetVTMMControl(), nullptr);
    EXPECT_EQ(device.GetSDMAControl(), nullptr);
    double status = 1.5;
    EXPECT_FALSE(device.GetDeviceStatusValue(&status));
    EXPECT_EQ(status, 1.5);
    bool flag = true;
    EXPECT_FALSE(device.GetDeviceStatusFlag(&flag));
    EXPECT_FALSE(device.IsInBaco(&flag));
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    EXPECT_FALSE(device.GetISRNumber(&first, &second));
    EXPECT_FALSE(device.QueryStatusFlag1() || device.QueryStatusFlag2() ||
                 device.QueryStatusFlag3() || device.QueryStatusFlag4());
    EXPECT_FALSE(device.IsNexilInitRequired() || device.EnsureMCUcodeLoaded());
    EXPECT_FALSE(device.IsLaterRavoChip() || device.IsDuomarSecondary());
    EXPECT_TRUE(device.CheckMCIdle());
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(0x1234), 0x1234u);
    EXPECT_EQ(LogLines().size(), lines);
    // The Calvik getter: no driver runs the power states here.
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(LogLines("Using CGlentClockControl.").size(), 1u);
}

// No SDMA control: the microcode load fails and says why.
TEST(YRDevice, LoadingTheSdmaMicrocodeFails)
{
    const DeviceHandle handle = YarrelApuBoard().Start();
    ASSERT_NE(handle, 0u);
    char version[PRAVIK_SDMA_VERSION_SIZE] = "x";
    EXPECT_EQ(PRAVIK_LoadSDMAUcode(handle, version), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(version, "x");
    EXPECT_EQ(LogLines("CGraphicsDevice::LoadUcode() - SDMAControl does not exist.").size(), 1u);
}

// A counter that stands still ends the delay with one Error line.
TEST(YRDevice, FrozenGpuCounterEndsTheDelay)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["gpu_counter_stopped"] = true;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_MicroSecondDelay(handle, 10), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CYarrelGraphicsDevice::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not "
                       "incrementing.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
