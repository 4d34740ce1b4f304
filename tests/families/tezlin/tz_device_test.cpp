// The Tezlin device on simulated APU boards: the ids it serves, Initialize, the fixed reference
// clock, the SMU behind the SMC index pair under the index lock, the BIOS service under the
// message lock, and the delay on the GPU clock counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Starts a simulated board, often with one setting changed, calls the device directly or through
// the exports, and checks the outcome against the simulated SMU, the log and the trace. Settings
// go into the board before Start, and Start comes before TezlinBoard::Device() and the register
// blocks, which the tests reach through static accessors. Tests on lock order or on index writes
// note the trace length after the start and look only at what follows, so start-up traffic does
// not count.
constexpr std::uint32_t kSmcIndex = 0x82;
// These four texts are matched against whole trace lines by equality, so a change in the wording
// of the trace breaks the lock checks.
constexpr const char* kIndexTaken = "mutex TOOLS_SMU_INDEX0_MUTEX TAKEN";
constexpr const char* kIndexReleased = "mutex TOOLS_SMU_INDEX0_MUTEX RELEASED";
constexpr const char* kBiosTaken = "mutex TOOLS_SMU_BIOS_MSG_MUTEX TAKEN";
constexpr const char* kBiosReleased = "mutex TOOLS_SMU_BIOS_MSG_MUTEX RELEASED";

// Formats the key of an SMU address in upper-case hex without leading zeros. The longest result,
// 0xFFFFFFFF, takes eleven characters with its terminator.
std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

void SetSmu(TezlinBoard& board, std::uint32_t address, std::uint32_t value)
{
    board.block["smu"][Hex(address)] = value;
}

sim::ApuSmuDeviceBlocks& DeviceBlocks()
{
    return TezlinBoard::Registers().Blocks<sim::ApuSmuDeviceBlocks>();
}

// Throws instead of asserting, because the fatal gtest assertions return without a value and
// cannot be used in a function that returns a reference. The exception fails the test before
// Device() is asked for a device that was not built. A default board lasts only for the calling
// expression; the result comes from the static accessor and does not refer to it.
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
    // The test pattern comes back with bit 0 wrong, 0xAA55AA54 for 0xAA55AA55, so the constructor
    // finds the aperture unusable and Start returns 0.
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
    // Clocks are in units of 10 kHz: 10000 is 100 MHz, and the 2700 put in the image would show as
    // 27 MHz if it were used.
    board.image = TezlinBoard::Image(kTezlinId, 2700);
    CTezlinGraphicsDevice& device = StartedDevice(board);
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(LogLines("REFCLK on TEZLIN fixed to 100Mhz.").size(), 1u);
    EXPECT_EQ(LogLines("Reference Clock = 10000").size(), 1u);
}

// Each access holds the index lock around its index write and data access.
TEST(TZDevice, SmuAccessHoldsTheIndexLock)
{
    TezlinBoard board = TezlinApuBoard();
    SetSmu(board, 0x3F918, 0xCAFE00);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x3F918, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCAFE00u);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x3F91C, 0x1234), PRAVIK_RESULT_OK);
    // Read straight from the simulated SMU, which adds no lock lines; the order below expects only
    // the two pairs of the exports.
    EXPECT_EQ(TezlinBoard::Registers().Smu().Read(0x3F91C), 0x1234u);
    EXPECT_EQ(MutexOrder(from),
              (std::vector<std::string>{kIndexTaken, kIndexReleased, kIndexTaken, kIndexReleased}));
    const std::vector<std::string> lines = TraceLines();
    const auto taken = std::find(lines.begin() + from, lines.end(), kIndexTaken);
    const auto released = std::find(taken, lines.end(), kIndexReleased);
    // RegisterWrites counts from a trace position to the end, so the difference is the number of
    // index writes between the two lines, here for the first access, the read. If the taken line
    // were absent, both searches would give lines.end() and the difference would be 0, failing the
    // check.
    EXPECT_EQ(RegisterWrites(kSmcIndex, taken - lines.begin()).size() -
                  RegisterWrites(kSmcIndex, released - lines.begin()).size(),
              1u);
}

// Without the index lock nothing reaches the pair and the export fails.
TEST(TZDevice, SmuAccessWithoutTheIndexLockFails)
{
    TezlinBoard board = TezlinApuBoard();
    board.machineSections["mutexes"] = {{"refuse", {{"TOOLS_SMU_INDEX0_MUTEX", 5}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_SMUINDRead32(handle, 0x3F918, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
    EXPECT_NE(PRAVIK_SMUINDWrite32(handle, 0x3F918, 1), PRAVIK_RESULT_OK);
    EXPECT_TRUE(RegisterWrites(kSmcIndex, from).empty());
    EXPECT_EQ(LogLines("TOOLS_SMU_INDEX0_MUTEX not taken").size(), 2u);
}

struct ServiceCase {
    std::uint32_t request;  // 0xC2100000 before the request
    std::uint32_t index;
    std::uint32_t argument;
    std::uint32_t written;  // 0xC2100000 after it
};

class TZService : public ::testing::TestWithParam<ServiceCase> {};

// The argument first, then bit 0 inverted with the index in bits 16:1, bits 31:17 kept.
TEST_P(TZService, TogglesBitZeroWithTheIndexAndArgument)
{
    TezlinBoard board = TezlinApuBoard();
    SetSmu(board, 0xC2100000, GetParam().request);
    CTezlinGraphicsDevice& device = StartedDevice(board);
    EXPECT_TRUE(device.SMU_BIOS_ServiceRequest(GetParam().index, GetParam().argument));
    EXPECT_EQ(TezlinBoard::Registers().Smu().Read(0xC2100000), GetParam().written);
    const auto& log = DeviceBlocks().Service().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, GetParam().index & 0xFFFF);
    EXPECT_EQ(log[0].arguments, std::vector<std::uint32_t>{GetParam().argument});
    // The log shows the index as passed in, 131071 for 0x1FFFF, while the service above received
    // 0xFFFF.
    EXPECT_EQ(LogLines("CTezlinGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = " +
                       std::to_string(GetParam().index))
                  .size(),
              1u);
}

// In the second case bit 0 goes from 1 to 0, index 0x2A shifted left by one gives 0x54, and of
// 0x00030001 only bit 17 is kept, since bit 16 belongs to the index: 0x00020054. In the third the
// index is cut to 16 bits, so 0x1FFFF fills bits 16:1 and touches nothing above them.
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

// The message lock around the whole request, the index lock around each SMU access inside it;
// an unanswered service gives up within its bound with both locks given back.
TEST_P(TZServiceLocks, MessageLockEnclosesIndexLocks)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["service_answers"] = {{"0x3A", GetParam().answer}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_BIOSService(handle, 0x3A), GetParam().result);
    const std::vector<std::string> order = MutexOrder(from);
    // Guards front() and back(), and requires at least two entries inside the message lock so that
    // the loop has something to check.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), kBiosTaken);
    EXPECT_EQ(order.back(), kBiosReleased);
    // Skips the outer pair. Odd positions must take the index lock and even ones release it: with
    // six entries, 1 and 3 take, 2 and 4 release.
    for (std::size_t i = 1; i + 1 < order.size(); ++i) {
        EXPECT_EQ(order[i], i % 2 == 1 ? kIndexTaken : kIndexReleased) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, TZServiceLocks,
                         ::testing::Values(LockOrderCase{"Answered", 3, PRAVIK_RESULT_OK},
                                           LockOrderCase{"Unanswered", 0, PRAVIK_RESULT_FAILED}),
                         [](const testing::TestParamInfo<LockOrderCase>& param) {
                             // Names the cases Answered and Unanswered in the test report in place
                             // of 0 and 1; gtest wants letters, digits or underscores here.
                             return std::string(param.param.name);
                         });

TEST(TZDevice, ServiceWithoutTheMessageLockFails)
{
    TezlinBoard board = TezlinApuBoard();
    board.machineSections["mutexes"] = {{"refuse", {{"TOOLS_SMU_BIOS_MSG_MUTEX", 5}}}};
    // The refusal comes before the request is passed on: the service has logged no message.
    EXPECT_FALSE(StartedDevice(board).SMU_BIOS_ServiceRequest(5, 1));
    EXPECT_TRUE(DeviceBlocks().Service().Log().empty());
}

TEST(TZDevice, DriverServiceIsNotImplemented)
{
    EXPECT_FALSE(StartedDevice().SMU_DRIVER_ServiceRequest(7));
    EXPECT_EQ(LogLines("CTezlinGraphicsDevice::SMU_DRIVER_ServiceRequest() - Not Implemented - "
                       "service index = 7")
                  .size(),
              1u);
}

// The RCU, NBMISC and TCC spaces are not on this device.
TEST(TZDevice, RetiredSpacesThrow)
{
    CTezlinGraphicsDevice& device = StartedDevice();
    EXPECT_THROW(device.ReadRCUIND32(0x600), std::logic_error);
    EXPECT_THROW(device.WriteNBMISC32(0x4D, 1), std::logic_error);
    EXPECT_THROW(device.ReadTCC32(0), std::logic_error);
    EXPECT_THROW(device.WriteTCC32(0, 1), std::logic_error);
}

// The kinds the APU does not have answer null, without a banner.
TEST(TZDevice, MissingKindsAreNull)
{
    CTezlinGraphicsDevice& device = StartedDevice();
    // Taken after the start, so that only lines logged by the getters could change the count.
    const std::size_t lines = LogLines().size();
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(device.GetCurrentControl(), nullptr);
    EXPECT_EQ(device.GetQVXPLLControl(), nullptr);
    EXPECT_EQ(device.GetRomControl(), nullptr);
    EXPECT_EQ(device.GetPCIEControl(), nullptr);
    EXPECT_EQ(device.GetVIDVoltageControl(), nullptr);
    EXPECT_EQ(device.GetVIPControl(), nullptr);
    EXPECT_EQ(device.GetSIDControl(), nullptr);
    EXPECT_EQ(device.GetEDCControl(), nullptr);
    EXPECT_EQ(device.GetI2CFlashControl(), nullptr);
    EXPECT_EQ(device.GetI2CControl(), nullptr);
    EXPECT_EQ(device.GetBacoControl(), nullptr);
    EXPECT_EQ(device.GetROCaptureControl(), nullptr);
    EXPECT_EQ(device.GetQVNPLLControl(), nullptr);
    EXPECT_EQ(device.GetBoardIDControl(), nullptr);
    EXPECT_EQ(device.GetVTMMControl(), nullptr);
    EXPECT_EQ(LogLines().size(), lines);
}

// A counter that stands still ends the delay with one Error line.
TEST(TZDevice, FrozenGpuCounterEndsTheDelay)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["gpu_counter_stopped"] = true;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    // The export still reports success: the delay has to end by itself when the counter does not
    // move, and the log line below is what tells of it.
    ASSERT_EQ(PRAVIK_MicroSecondDelay(handle, 10), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CTezlinGraphicsDevice::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not "
                       "incrementing.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
