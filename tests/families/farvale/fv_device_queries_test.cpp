// The Farvale device's display-controller stop and restore and its status, revision, BACO,
// VID-offset and leakage queries on simulated boards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_lifecycle.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Control, blanking and restart registers of the six display controllers.
constexpr std::uint32_t kControl[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};
constexpr std::uint32_t kBlanking[] = {0x1ACA, 0x1DCA, 0x40CA, 0x43CA, 0x46CA, 0x49CA};
constexpr std::uint32_t kStatusKindFlag = 1;
constexpr std::uint32_t kStatusKindBaco = 2;
constexpr std::uint32_t kStatusKindValue = 3;
constexpr std::uint32_t kStatusOn = 1;
constexpr std::uint32_t kStatusOff = 2;
// 100 us an access, so that the 2 s restart waits take few accesses.
constexpr std::uint64_t kSlowAccessNs = 100000;
constexpr std::uint64_t kTicksPerSecond = 10'000'000;

struct DisplayCase {
    std::uint16_t deviceId;
    std::uint32_t controllers;
};

class FVDisplayControllers : public ::testing::TestWithParam<DisplayCase> {};

// Every enabled controller below the chip's count is blanked, then restarted 2 s apart with its
// blanking given back; controller 1 is disabled and left alone.
TEST_P(FVDisplayControllers, StopAndRestoreTheEnabledControllersOfTheChip)
{
    FarvaleBoard board = FarvaleChipBoard(GetParam().deviceId);
    board.machineSections["access_ns"] = kSlowAccessNs;
    for (std::uint32_t i = 0; i < 6; ++i) {
        board.registers[RegisterKey(kControl[i])] = i == 1 ? 0x100 : 0x101;
        board.registers[RegisterKey(kBlanking[i])] = 0x40 + i;
    }
    ASSERT_NE(board.Start(), 0u);
    CFVGraphicsDevice& device = FarvaleBoard::Device();
    sim::FarvaleRegisterBlock& registers = FarvaleBoard::Registers();

    EXPECT_TRUE(device.StopDisplayControllers());
    const std::uint64_t stopped = sim::ActiveMachine()->Clock().Now();
    EXPECT_TRUE(device.RestoreDisplayControllers());
    const std::uint64_t elapsed = sim::ActiveMachine()->Clock().Now() - stopped;

    std::uint32_t restarted = 0;
    for (std::uint32_t i = 0; i < 6; ++i) {
        const bool handled = i != 1 && i < GetParam().controllers;
        const std::vector<std::uint32_t> blanking = {1, 0x40 + i};
        const std::vector<std::uint32_t> restart = {1};
        EXPECT_EQ(RegisterWrites(kBlanking[i]), handled ? blanking : std::vector<std::uint32_t>{})
            << i;
        EXPECT_EQ(RegisterWrites(kControl[i] + 0xF),
                  handled ? restart : std::vector<std::uint32_t>{})
            << i;
        EXPECT_EQ(registers.PeekIndex(kBlanking[i]), 0x40 + i);
        restarted += handled ? 1 : 0;
    }
    EXPECT_GE(elapsed, restarted * 2 * kTicksPerSecond);
    EXPECT_LT(elapsed, (restarted * 2 + 1) * kTicksPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Chips, FVDisplayControllers,
                         ::testing::Values(DisplayCase{kQuistId, 6}, DisplayCase{kNambreId, 4},
                                           DisplayCase{kMorvaneId, 6}));

std::uint32_t Status(DeviceHandle handle, std::uint32_t kind, ExportResult expected)
{
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(handle, kind, &value), expected) << kind;
    return value;
}

// The value is (b & 0xFFFF) x 100 / ((a & 0xFFFF) x 0.5) while bit 16 of b is set; a count that
// is not valid, or a divisor of 0, keeps the last value.
TEST(FVDevice, StatusValueKeepsTheLastValueWithoutAValidCountOrDivisor)
{
    const DeviceHandle handle = QuistBoard().Start();
    ASSERT_NE(handle, 0u);
    sim::FarvaleRegisterBlock& registers = FarvaleBoard::Registers();
    EXPECT_EQ(Status(handle, kStatusKindValue, PRAVIK_RESULT_OK), 0u);
    struct Step {
        std::uint32_t divisor;  // 0x1B4
        std::uint32_t count;    // 0x19A
        std::uint32_t percent;  // the value x 100
    };
    const Step steps[] = {
        {100, 0x10000 | 50, 10000},     // 50 x 100 / 50
        {100, 60, 10000},               // not valid
        {0x30000, 0x10000 | 7, 10000},  // divisor 0 in bits 15:0
        {40, 0x10000 | 5, 2500},
    };
    for (const Step& step : steps) {
        registers.PokeIndex(0x1B4, step.divisor);
        registers.PokeIndex(0x19A, step.count);
        EXPECT_EQ(Status(handle, kStatusKindValue, PRAVIK_RESULT_OK), step.percent)
            << step.divisor << " " << step.count;
    }
}

// The flag is on while the low byte of the SMC's message register is 'Q'.
TEST(FVDevice, StatusFlagIsOnWhileTheSmcMessageIsQ)
{
    const DeviceHandle handle = QuistBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::uint32_t cases[][2] = {{0x51, kStatusOn}, {0x52, kStatusOff}, {0x151, kStatusOn}};
    for (const auto& [message, status] : cases) {
        FarvaleBoard::Device().MMRegWrite32(0x83, message);
        EXPECT_EQ(Status(handle, kStatusKindFlag, PRAVIK_RESULT_OK), status) << message;
    }
}

struct BacoStatusCase {
    std::uint16_t deviceId;
    ExportResult result;
};

class FVBacoStatus : public ::testing::TestWithParam<BacoStatusCase> {};

// Felvo, Nambre and Saquel report the BACO mode bit; the others have no answer.
TEST_P(FVBacoStatus, IsReportedByTheLaterChipsOnly)
{
    const DeviceHandle handle = FarvaleChipBoard(GetParam().deviceId).Start();
    ASSERT_NE(handle, 0u);
    const bool reported = GetParam().result == PRAVIK_RESULT_OK;
    EXPECT_EQ(Status(handle, kStatusKindBaco, GetParam().result), reported ? kStatusOff : 0u);
    if (reported) {
        FarvaleBoard::Device().MMRegWrite32(0x14E5, 1u << 3);  // power-off request
        EXPECT_EQ(Status(handle, kStatusKindBaco, PRAVIK_RESULT_OK), kStatusOn);
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, FVBacoStatus,
                         ::testing::Values(BacoStatusCase{kMorvaneId, PRAVIK_RESULT_NOT_SUPPORTED},
                                           BacoStatusCase{kQuistId, PRAVIK_RESULT_NOT_SUPPORTED},
                                           BacoStatusCase{kFelvoId, PRAVIK_RESULT_OK},
                                           BacoStatusCase{kNambreId, PRAVIK_RESULT_OK},
                                           BacoStatusCase{kSaquelId, PRAVIK_RESULT_OK}));

// The export reports the device's -1 as 8.
TEST(FVDevice, RevisionIdComesFromBits29And28)
{
    const std::uint32_t revisions[][2] = {
        {0x00000000, 1}, {0x10000000, 2}, {0x2FFFFFFF, 3}, {0x30000000, 8}};
    const DeviceHandle handle = QuistBoard().Start();
    ASSERT_NE(handle, 0u);
    for (const auto& [value, revision] : revisions) {
        FarvaleBoard::Registers().PokeIndex(0x4C, value);
        std::uint32_t read = 0;
        ASSERT_EQ(PRAVIK_GetASICRevisionId(handle, &read), PRAVIK_RESULT_OK);
        EXPECT_EQ(read, revision) << value;
    }
}

TEST(FVDevice, VidRegisterOffsetAddsBits7And6)
{
    FarvaleBoard board = QuistBoard();
    board.registers = {{RegisterKey(0x18F), "0xC0"}};
    ASSERT_NE(board.Start(), 0u);
    CFVGraphicsDevice& device = FarvaleBoard::Device();
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(0x19E), 0x1A1u);
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(0x19F), 0x19Fu);
    EXPECT_EQ(LogLines("CFVGraphicsDevice::GetAdjustedVIDRegOffset : org offset = 0x0000019e, "
                       "adjusted offset = 0x000001a1")
                  .size(),
              1u);
}

// The leakage id is bits 13:4 of 0x5D; its current 0.001 x 10^(5 x id / 1023).
TEST(FVDevice, LeakageComesFromBits13To4)
{
    FarvaleBoard board = QuistBoard();
    board.registers = {{RegisterKey(0x5D), "0xC200F"}};
    ASSERT_NE(board.Start(), 0u);
    CFVGraphicsDevice& device = FarvaleBoard::Device();
    EXPECT_EQ(device.GetLeakageID(), 0x200u);
    EXPECT_FLOAT_EQ(device.GetLeakageCurrentValue(),
                    static_cast<float>(0.001 * std::pow(10.0, 5.0 * 0x200 / 1023.0)));
}

}  // namespace
}  // namespace pravik::test
