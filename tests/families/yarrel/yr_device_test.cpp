// The Yarrel device on simulated APU boards (DDR3 and GDDR5): enumeration and Initialize, the
// reference clock of the video BIOS image, the revision and ACP status, the SMU under the index
// lock, the BIOS service under the message lock, the clocks of the clock observation counters
// and the controls the APU does not have.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/pravik_video.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/apu_smu_device_checks.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Starts simulated APU boards and checks the device object both directly and through the exports.
// Each test sets the board's blocks, registers or video BIOS image before the start, because the
// device takes its answers from them, and then compares results, log lines and register writes.
// The lock, service and delay tests hand a board or a started device to checks shared through
// apu_smu_device_checks.h, so they hold only the Yarrel values. Expected clocks are in 10 kHz
// units.
constexpr const char* kClassName = "CYarrelGraphicsDevice";
// A dword index like the other register constants, so Peek, which takes a byte offset, needs it
// multiplied by 4.
constexpr std::uint32_t kACPControl = 0x14E3;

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
    // The memory type follows the board parameter, 5 for GDDR5 and 3 for DDR3, while the device
    // built is the same class on both.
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
    // Key 5 supplies SCLK and key 4 LCLK, as the real-time clock test confirms by reading 25000
    // for the engine and 20000 for the link.
    board.block["dedicated_clocks"] = {{"4", 20000}, {"5", 25000}};
    board.block["general_counts"] = {{"3", 4321}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char name[PRAVIK_CLOCK_TEXT_SIZE] = {};
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 0x10003, &clock), PRAVIK_RESULT_OK);
    // Names are padded with blanks to 27 characters, here 4 letters and 23 blanks, so a comparison
    // with the bare name would fail.
    EXPECT_EQ(std::string(name), "VCO4" + std::string(23, ' '));
    EXPECT_EQ(clock, 4321u);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 11, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(name), "SCLK" + std::string(23, ' '));
    EXPECT_EQ(clock, 25000u);
    // The twelve counters have the ids 0 to 11, which makes 12 the first invalid one.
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
    // Both start at 7, so an output that was not written cannot pass for a measured clock.
    std::uint32_t engine = 7;
    std::uint32_t link = 7;
    ASSERT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &link, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 25000u);
    EXPECT_EQ(link, 20000u);
}

INSTANTIATE_TEST_SUITE_P(Boards, YRDeviceBoards, kYarrelBoards, YarrelBoardName);

struct ReferenceClockCase {
    const char* name;
    // imageClock is what the firmware information of the image holds and clock what the device
    // must report. Both are in 10 kHz units, so 5000 is 50 MHz and the fallback of 10000 is 100
    // MHz.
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
    // The second call must give the same answer without logging again: for the image with clock 0
    // the Error line is expected once after two calls, so the fallback is remembered and not
    // worked out anew.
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
    // 0x3101 selects the counter and 0x3102 delivers its count. With a reference clock of 100 MHz
    // the result is 100 x 819200 / 10000 = 8192.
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

// Only the fields 0 and 1 name a known revision. The device answers 0xFFFFFFFF for the rest, and
// the export turns that into 8, so the two must be compared separately.
INSTANTIATE_TEST_SUITE_P(Fields, YRRevision,
                         ::testing::Values(RevisionCase{0, 4, 4}, RevisionCase{1, 6, 6},
                                           RevisionCase{2, 0xFFFFFFFF, 8},
                                           RevisionCase{0xF, 0xFFFFFFFF, 8}));

struct ACPCase {
    const char* name;
    std::uint32_t revisionField;
    std::uint32_t status;  // 0x5288
    std::uint32_t active;  // the export: active while bit 0 is clear
    // The values written to 0x14E3 across both status queries, in order; empty when the register
    // must not be touched.
    std::vector<std::uint32_t> controlWrites;
};

class YRACP : public ::testing::TestWithParam<ACPCase> {};

// Revision 4 reads the status with bit 8 of 0x14E3 set and bit 9 clear, and puts 0x14E3 back;
// revision 6 leaves it alone.
TEST_P(YRACP, StatusIsBitZeroOf0x5288)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["revision"] = GetParam().revisionField;
    // 0x20A has bit 9 set and bit 8 clear, the opposite of what the status read needs. Both bits
    // must therefore change, giving 0x10A, and the restoring write is visible as a second value.
    board.registers = {{HexWord(kACPControl), "0x20A"}, {"0x5288", GetParam().status}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t present = 0;
    // Query 0 asks whether the ACP is present and query 1 whether it is active. Revision 4 expects
    // a single pair of writes for the two calls together, so only one of them switches 0x14E3.
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 0, &present), PRAVIK_RESULT_OK);
    EXPECT_EQ(present, 1u);
    std::uint32_t active = 7;
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 1, &active), PRAVIK_RESULT_OK);
    EXPECT_EQ(active, GetParam().active);
    EXPECT_EQ(RegisterWrites(kACPControl, from), GetParam().controlWrites);
    EXPECT_EQ(YarrelBoard::Registers().Peek(kACPControl * 4), 0x20Au);
}

// The status 0xFFFFFFFE sets each bit except bit 0 and must still read as active, which shows that
// no other bit is looked at.
INSTANTIATE_TEST_SUITE_P(Revisions, YRACP,
                         ::testing::Values(ACPCase{"Revision4Off", 0, 0x1, 0, {0x10A, 0x20A}},
                                           ACPCase{"Revision4On", 0, 0xFFFFFFFE, 1, {0x10A, 0x20A}},
                                           ACPCase{"Revision6", 1, 0x1, 0, {}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(YRDevice, SmuAccessHoldsTheIndexLock)
{
    CheckSmuAccessHoldsTheIndexLock(YarrelApuBoard());
}

TEST(YRDevice, SmuAccessWithoutTheIndexLockFails)
{
    CheckSmuAccessWithoutTheIndexLockFails(YarrelApuBoard(), kClassName);
}

class YRService : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(YRService, TogglesBitZeroWithTheIndexAndArgument)
{
    CheckServiceTogglesBitZero(YarrelApuBoard(), GetParam(), kClassName);
}

// Bits 16:1 take the index, bit 0 flips and the bits above stay. From 0x00030001 with index 0x3B,
// bit 17 is kept, 0x3B shifted left by one gives 0x76 and bit 0 goes from 1 to 0, which makes
// 0x00020076.
INSTANTIATE_TEST_SUITE_P(Requests, YRService,
                         ::testing::Values(ServiceCase{0, 5, 0x1234, 0x0000000B},
                                           ServiceCase{0x00030001, 0x3B, 750, 0x00020076},
                                           ServiceCase{0xFFFFFFFE, 0x1FFFF, 7, 0xFFFFFFFF}));

TEST(YRDevice, BiosServiceLocksEncloseTheRequest)
{
    // The third argument sets how the request is answered: 3 makes the call succeed, while the 0
    // of the next test leaves it unanswered and makes it fail. The same check covers both, so the
    // locks must be given back on either path.
    CheckMessageLockEnclosesIndexLocks(YarrelApuBoard(), 3, PRAVIK_RESULT_OK);
}

TEST(YRDevice, UnansweredBiosServiceGivesBackBothLocks)
{
    CheckMessageLockEnclosesIndexLocks(YarrelApuBoard(), 0, PRAVIK_RESULT_FAILED);
}

TEST(YRDevice, BiosServiceWithoutTheMessageLockFails)
{
    CheckServiceWithoutTheMessageLockFails(YarrelApuBoard());
}

TEST(YRDevice, DriverServiceIsNotImplemented)
{
    CheckDriverServiceIsNotImplemented(StartedYarrel(), kClassName);
}

TEST(YRDevice, RetiredSpacesThrow)
{
    CheckRetiredSpacesThrow(StartedYarrel());
}

// The kinds the APU does not have answer null, without a banner, and the predicates answer
// false.
TEST(YRDevice, MissingKindsAreNullAndThePredicatesFalse)
{
    CYarrelGraphicsDevice& device = StartedYarrel();
    CheckMissingKindsAreNull(device);
    // Counted after the shared check and before the getters below, so that the comparison further
    // down covers just these calls.
    const std::size_t lines = LogLines().size();
    EXPECT_EQ(device.GetSMCControl(), nullptr);
    EXPECT_EQ(device.GetGNBDPMControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    EXPECT_EQ(device.GetWattmodeControl(), nullptr);
    EXPECT_EQ(device.GetSDMAControl(), nullptr);
    // A value other than 0, to show that the refused call leaves the output alone.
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
    // The exception among these predicates: it answers true, so a caller that waits for an idle
    // memory controller is not held up on the APU.
    EXPECT_TRUE(device.CheckMCIdle());
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(0x1234), 0x1234u);
    // This has to stand before GetWattmodeClockControl, which answers null too but does write a
    // line.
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
    // The marker "x" must survive, since the load fails before a version is written.
    char version[PRAVIK_SDMA_VERSION_SIZE] = "x";
    EXPECT_EQ(PRAVIK_LoadSDMAUcode(handle, version), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(version, "x");
    EXPECT_EQ(LogLines("CGraphicsDevice::LoadUcode() - SDMAControl does not exist.").size(), 1u);
}

TEST(YRDevice, FrozenGpuCounterEndsTheDelay)
{
    CheckFrozenGpuCounterEndsTheDelay(YarrelApuBoard(), kClassName);
}

}  // namespace
}  // namespace pravik::test
