// The Tezlin device on simulated APU boards: the ids it serves, Initialize, the fixed reference
// clock, the SMU behind the SMC index pair under the index lock, the BIOS service under the
// message lock, and the delay on the GPU clock counter.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_register.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/apu_smu_device_checks.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

CTezlinGraphicsDevice& StartedDevice(const TezlinBoard& board = TezlinApuBoard())
{
    if (board.Start() == 0) {
        throw std::runtime_error("the Tezlin board did not start");
    }
    return TezlinBoard::Device();
}

class TZChip : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(TZChip, EnumerationBuildsTheTezlinDevice)
{
    ASSERT_NE(TezlinApuBoard(GetParam()).Start(), 0u);
    EXPECT_EQ(TezlinBoard::Device().GetDeviceID(), GetParam());
    EXPECT_EQ(TezlinBoard::Device().GetStatusScratchRegister(), 0x184Bu);
    ASSERT_EQ(LogLines("CTezlinGraphicsDevice::Initialize() complete").size(), 1u);
    EXPECT_FALSE(LogLines("CTezlinGraphicsDevice() : ").empty());
}

INSTANTIATE_TEST_SUITE_P(Ids, TZChip, ::testing::Values(0x9830, 0x9837, 0x983F));

TEST(TZDevice, FailedApertureTestRefusesTheDevice)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["scratch_misreads"] = {{"0xAA55AA55", "0xAA55AA54"}};
    EXPECT_EQ(board.Start(), 0u);
    const std::vector<std::string> refused =
        LogLines("register aperture not available (MM/IO mapped), device not available");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("CTezlinGraphicsDevice() : "), std::string::npos);
    EXPECT_TRUE(LogLines("CTezlinGraphicsDevice::Initialize() complete").empty());
}

// Fixed at 100 MHz, whatever the image says, logged once.
TEST(TZDevice, ReferenceClockIsFixed)
{
    TezlinBoard board = TezlinApuBoard();
    board.image = TezlinBoard::Image(kTezlinId, 2700);
    CTezlinGraphicsDevice& device = StartedDevice(board);
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(LogLines("REFCLK on TEZLIN fixed to 100Mhz.").size(), 1u);
    EXPECT_EQ(LogLines("Reference Clock = 10000").size(), 1u);
}

TEST(TZDevice, SmuAccessHoldsTheIndexLock)
{
    CheckSmuAccessHoldsTheIndexLock(TezlinApuBoard());
}

TEST(TZDevice, SmuAccessWithoutTheIndexLockFails)
{
    CheckSmuAccessWithoutTheIndexLockFails(TezlinApuBoard(), "CTezlinGraphicsDevice");
}

class TZService : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(TZService, TogglesBitZeroWithTheIndexAndArgument)
{
    CheckServiceTogglesBitZero(TezlinApuBoard(), GetParam(), "CTezlinGraphicsDevice");
}

INSTANTIATE_TEST_SUITE_P(Requests, TZService,
                         ::testing::Values(ServiceCase{0, 5, 0x1234, 0x0000000B},
                                           ServiceCase{0x00030001, 0x2A, 0, 0x00020054},
                                           ServiceCase{0xFFFFFFFE, 0x1FFFF, 7, 0xFFFFFFFF}));

struct LockOrderCase {
    const char* name;
    std::uint32_t answer;  // of the service: 0 never
    ExportResult result;
};

class TZServiceLocks : public ::testing::TestWithParam<LockOrderCase> {};

TEST_P(TZServiceLocks, MessageLockEnclosesIndexLocks)
{
    CheckMessageLockEnclosesIndexLocks(TezlinApuBoard(), GetParam().answer, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Answers, TZServiceLocks,
                         ::testing::Values(LockOrderCase{"Answered", 3, PRAVIK_RESULT_OK},
                                           LockOrderCase{"Unanswered", 0, PRAVIK_RESULT_FAILED}),
                         [](const testing::TestParamInfo<LockOrderCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(TZDevice, ServiceWithoutTheMessageLockFails)
{
    CheckServiceWithoutTheMessageLockFails(TezlinApuBoard());
}

TEST(TZDevice, DriverServiceIsNotImplemented)
{
    CheckDriverServiceIsNotImplemented(StartedDevice(), "CTezlinGraphicsDevice");
}

TEST(TZDevice, RetiredSpacesThrow)
{
    CheckRetiredSpacesThrow(StartedDevice());
}

// The kinds the APU does not have answer null, without a banner.
TEST(TZDevice, MissingKindsAreNull)
{
    CTezlinGraphicsDevice& device = StartedDevice();
    CheckMissingKindsAreNull(device);
    const std::size_t lines = LogLines().size();
    EXPECT_EQ(device.GetEDCControl(), nullptr);
    EXPECT_EQ(LogLines().size(), lines);
}

TEST(TZDevice, FrozenGpuCounterEndsTheDelay)
{
    CheckFrozenGpuCounterEndsTheDelay(TezlinApuBoard(), "CTezlinGraphicsDevice");
}

}  // namespace
}  // namespace pravik::test
