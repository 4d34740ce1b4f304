// Bus-active-chip-off of simulated Quist and Nambre boards through the BACO exports: the entry,
// what answers while the chip is off, the exit, and the failures of each step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Handshake;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr std::uint32_t kBacoControl = 0x14E5;
constexpr std::uint32_t kLinkControl = 0xA0;
constexpr std::uint16_t kConfigMarker = 0x10C;
constexpr std::uint32_t kInBaco = 1;
constexpr std::uint32_t kNotInBaco = 2;
constexpr std::uint64_t kTicksPerMs = 10'000;
const sim::PciLocation kGpu{0, 1, 0, 0};

// A board that can enter BACO: 0x14FF bit 31 and 0x1515 bit 0.
FarvaleBoard BacoBoard(std::uint16_t deviceId = kQuistId)
{
    FarvaleBoard board = FarvaleChipBoard(deviceId);
    board.registers = {{"5375", "0x80000000"}, {"5397", "0x1"}, {"5393", "0x100"}};
    return board;
}

std::uint32_t Config(std::uint16_t offset)
{
    return sim::ActiveMachine()->Pci().Read(kGpu, offset, 4);
}

std::uint32_t BacoStatus(DeviceHandle handle)
{
    std::uint32_t state = 0;
    EXPECT_EQ(PRAVIK_BACO_Status(handle, &state), PRAVIK_RESULT_OK);
    return state;
}

std::vector<std::string> BacoErrors()
{
    return LogLines("(Error) CFVBacoControl");
}

class FVBacoBoard : public testing::TestWithParam<std::uint16_t> {};

TEST_P(FVBacoBoard, EntryPowersTheChipOffAndTheExitWithChipInitRestoresTheLink)
{
    const DeviceHandle handle = BacoBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_BACO_Capable(handle), PRAVIK_RESULT_OK);
    FarvaleBoard::Registers().PokeIndex(0x1B9C, 0x1);  // display controller 0 running
    FarvaleBoard::Registers().PortRegisters().Write(kLinkControl, 0x77);

    ASSERT_EQ(PRAVIK_BACO_Enable(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(BacoStatus(handle), kInBaco);
    EXPECT_TRUE(FarvaleBoard::Registers().ChipPower().Off());
    EXPECT_TRUE(BacoErrors().empty());
    // The clock switch, the request, the handshake; the power-off request last.
    EXPECT_EQ(RegisterWrites(kBacoControl), (std::vector<std::uint32_t>{0x20, 0xA3, 0xA3, 0xAB}));
    EXPECT_EQ(RegisterWrites(0x1B9C), std::vector<std::uint32_t>{0x300});
    EXPECT_EQ(Config(kConfigMarker), 0xDEADBEEFu) << "the marker stays";
    EXPECT_EQ(Config(0x04) & 0x7, 0x7u);
    EXPECT_EQ(FarvaleBoard::Device().MMRegRead32(0x1511), 0x3F100u);
    EXPECT_EQ(FarvaleBoard::Device().MMRegRead32(0x1844), 0u);

    ASSERT_EQ(PRAVIK_BACO_DisableWithChipInit(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(BacoStatus(handle), kNotInBaco);
    EXPECT_FALSE(FarvaleBoard::Registers().ChipPower().Off());
    EXPECT_EQ(FarvaleBoard::Registers().PortRegisters().Read(kLinkControl), 0u);
    EXPECT_EQ(Config(kFarvaleConfigLink), 0u);
    EXPECT_TRUE(BacoErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Chips, FVBacoBoard, testing::Values(kQuistId, kNambreId));

TEST(FVBaco, Enable2TakesAnyValuesAsTheEntry)
{
    const DeviceHandle handle = BacoBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_BACO_Enable2(handle, 7, 0xFFFFFFFF, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(BacoStatus(handle), kInBaco);
}

// A marker that does not read back stops the entry before anything of the chip is touched.
TEST(FVBaco, AConfigMarkerThatDoesNotHoldFailsBeforeTheChipIsTouched)
{
    FarvaleBoard board = BacoBoard();
    board.readOnlyConfig = {kConfigMarker};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_BACO_Enable(handle), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(kBacoControl).empty());
    EXPECT_TRUE(RegisterWrites(0x1962).empty());
    EXPECT_TRUE(BacoErrors().empty());
}

// The three exit writes, 23 ms of sleeps and the settle delay.
TEST(FVBaco, DisableOutsideBacoSucceedsAfterItsWrites)
{
    const DeviceHandle handle = BacoBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::uint64_t start = sim::ActiveMachine()->Clock().Now();
    EXPECT_EQ(PRAVIK_BACO_Disable(handle), PRAVIK_RESULT_OK);
    const std::uint64_t elapsed = sim::ActiveMachine()->Clock().Now() - start;
    EXPECT_EQ(RegisterWrites(kBacoControl).size(), 3u);
    EXPECT_GE(elapsed, 28 * kTicksPerMs);
    EXPECT_LT(elapsed, 40 * kTicksPerMs);
}

// 1000 polls 1 ms apart, each repeated read costing the sim a little more.
TEST(FVBaco, DisableWithTheModeBitStuckFailsAfterAboutASecond)
{
    const DeviceHandle handle = BacoBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_BACO_Enable(handle), PRAVIK_RESULT_OK);
    FarvaleBoard::Registers().ChipPower().SetFault(Handshake::Fault::kStuck);
    const std::uint64_t start = sim::ActiveMachine()->Clock().Now();
    EXPECT_EQ(PRAVIK_BACO_Disable(handle), PRAVIK_RESULT_FAILED);
    const std::uint64_t elapsed = sim::ActiveMachine()->Clock().Now() - start;
    EXPECT_GE(elapsed, 1000 * kTicksPerMs);
    EXPECT_LT(elapsed, 2000 * kTicksPerMs);
    EXPECT_EQ(BacoStatus(handle), kInBaco);
    EXPECT_TRUE(BacoErrors().empty());
}

struct CapableCase {
    const char* name;
    std::uint16_t deviceId;
    const char* capable;  // 0x14FF
    const char* strap;    // 0x1515
    bool control;
};

void PrintTo(const CapableCase& test, std::ostream* out)
{
    *out << test.name;
}

class FVBacoCapable : public testing::TestWithParam<CapableCase> {};

// The getter keeps the control only where it is capable, and deletes it otherwise.
TEST_P(FVBacoCapable, KeepsTheControlOnlyWithBothBits)
{
    const CapableCase& test = GetParam();
    FarvaleBoard board = FarvaleChipBoard(test.deviceId);
    board.registers = {{"5375", test.capable}, {"5397", test.strap}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_BACO_Capable(handle), test.control ? PRAVIK_RESULT_OK : PRAVIK_RESULT_FAILED);
    EXPECT_EQ(FarvaleBoard::Device().GetBacoControl() != nullptr, test.control);
    EXPECT_EQ(
        LogLines("CFVGraphicsDevice:: This board does not support BACO. Delete BACO class.").size(),
        test.control ? 0u : 1u);
    const std::vector<std::string> pointer = LogLines("CBacoControl = ");
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_EQ(pointer[0].find("CBacoControl = 0\n") != std::string::npos ||
                  pointer[0].ends_with("CBacoControl = 0"),
              !test.control);
    EXPECT_EQ(LogLines("== BACO Control ==").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FVBacoCapable,
    testing::Values(CapableCase{"Quist", kQuistId, "0x80000000", "0x1", true},
                    CapableCase{"Morvane", kMorvaneId, "0x80000000", "0x1", true},
                    CapableCase{"WithoutTheStrap", kNambreId, "0x80000000", "0x0", false},
                    CapableCase{"NotCapable", kQuistId, "0x7FFFFFFF", "0x1", false}),
    [](const testing::TestParamInfo<CapableCase>& param) { return std::string(param.param.name); });

// A step of the entry that fails: the control leaves BACO and posts the chip, and the checks
// that fail on a chip that is not off (or on the missing path) log once each.
struct EntryFault {
    const char* name;
    std::function<void(FarvaleBoard&)> board;
    std::function<void()> arm;
    std::vector<const char*> failedChecks;
    bool stillOff;
    bool spllLine;
};

void PrintTo(const EntryFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class FVBacoEntry : public testing::TestWithParam<EntryFault> {};

const char* const kAllChecks[] = {
    "baco_verify_bif_mmr_access() fail!", "baco_verify_bif_io_access() fail!",
    "baco_verify_config_space_access() fail!", "baco_verify_non_bif_mmr_access() fail!",
    "baco_verify_fb_mem_access () fail!"};

TEST_P(FVBacoEntry, FailsAndLogsEachFailedCheckOnce)
{
    const EntryFault& fault = GetParam();
    FarvaleBoard board = BacoBoard();
    if (fault.board) {
        fault.board(board);
    }
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    if (fault.arm) {
        fault.arm();
    }
    CaptureStderr();
    EXPECT_EQ(PRAVIK_BACO_Enable(handle), PRAVIK_RESULT_FAILED);
    const std::string errors = GetCapturedStderr();
    for (const char* check : kAllChecks) {
        const bool failed = std::find_if(fault.failedChecks.begin(), fault.failedChecks.end(),
                                         [&](const char* f) { return std::string(f) == check; }) !=
                            fault.failedChecks.end();
        EXPECT_EQ(
            LogLines(std::string("(Error) CFVBacoControl::baco_verify_during_baco() - ") + check)
                .size(),
            failed ? 1u : 0u)
            << check;
    }
    EXPECT_EQ(FarvaleBoard::Registers().ChipPower().Off(), fault.stillOff);
    EXPECT_EQ(errors.find("CG_SPLL_STATUS = 0x") != std::string::npos, fault.spllLine) << errors;
}

void NeverAcknowledged(Handshake& handshake)
{
    handshake.SetFault(Handshake::Fault::kNever);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FVBacoEntry,
    testing::Values(
        EntryFault{"DisplayBlockNeverIdles",
                   {},
                   [] { NeverAcknowledged(FarvaleBoard::Registers().DisplayIdle()); },
                   {"baco_verify_non_bif_mmr_access() fail!"},
                   false,
                   false},
        EntryFault{"SpllNeverLocks",
                   {},
                   [] { NeverAcknowledged(FarvaleBoard::Registers().SpllStatus()); },
                   {"baco_verify_non_bif_mmr_access() fail!"},
                   false,
                   true},
        EntryFault{"ChipNeverPowersOff",
                   {},
                   [] { FarvaleBoard::Registers().ChipPower().SetFault(Handshake::Fault::kNever); },
                   {"baco_verify_non_bif_mmr_access() fail!"},
                   false,
                   false},
        EntryFault{"NoIOPorts",
                   [](FarvaleBoard& b) { b.ioBar = false; },
                   {},
                   {"baco_verify_bif_io_access() fail!"},
                   true,
                   false}),
    [](const testing::TestParamInfo<EntryFault>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
