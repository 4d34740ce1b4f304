// The Glent device's display, DC-counter and video-decoder (QVX) controls through the DISPLAY_,
// DC_ and QVX_ exports on both chip lines: the display status words, the counter list of the
// enabled display controllers, and the decoder's power, status and decode-error counting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/glent/glent_dc_counter_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/frame/pravik_video.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kPowerStatus = 0x47;
constexpr std::uint32_t kDecoderPowered = 1u << 14;
constexpr std::uint32_t kQvxStatus = 0x3DAF;
constexpr std::uint32_t kActive = 1u << 1;
constexpr std::uint32_t kDecodeError = 1u << 3;

enum QvxCommand : std::uint32_t { kEnableCounting, kDisableCounting, kCount, kReset, kClear };
enum QvxStatus : std::uint32_t { kSupported, kPowerState, kErrorSeen, kCounting };

class GLDisplayControls : public ::testing::TestWithParam<std::uint16_t> {
protected:
    DeviceHandle Start(const nlohmann::json& registers)
    {
        GlentBoard board = GlentApuBoard(GetParam());
        board.registers = registers;
        return board.Start();
    }

    static std::uint32_t QvxStatusOf(DeviceHandle handle, std::uint32_t which)
    {
        std::uint32_t status = 0xFF;
        EXPECT_EQ(PRAVIK_QVX_GetQVXStatus(handle, which, &status), PRAVIK_RESULT_OK) << which;
        return status;
    }

    static std::uint32_t Errors(DeviceHandle handle)
    {
        std::uint32_t count = 0xFF;
        EXPECT_EQ(PRAVIK_QVX_GetCounter(handle, 0, &count), PRAVIK_RESULT_OK);
        return count;
    }

    static sim::GlentRegisterBlock& Registers() { return GlentBoard::Registers(); }
};

// The status words 7265/7266 and the check of the 40-bit key they hold (20 ones).
TEST_P(GLDisplayControls, DisplayStatusGivesTheWordsAndTheKeyCheck)
{
    const DeviceHandle handle = Start({{"7265", 0x000FFFFF}, {"7266", 0x00000000}});
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x000FFFFFu);
    ASSERT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_NE(PRAVIK_DISPLAY_GetDebugStatus(handle, 3, &value), PRAVIK_RESULT_OK);
}

// A powered-off decoder reads neither activity nor error nor counts one; clearing the error
// still reads the status and writes it back without bit 3.
TEST_P(GLDisplayControls, PoweredOffDecoderLeavesItsStatusUnread)
{
    const DeviceHandle handle =
        Start({{std::to_string(kQvxStatus), kActive | kDecodeError | 0x100}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(QvxStatusOf(handle, kSupported), 1u);
    EXPECT_EQ(QvxStatusOf(handle, kPowerState), 2u);
    EXPECT_EQ(QvxStatusOf(handle, kErrorSeen), 0u);
    ASSERT_EQ(PRAVIK_QVX_SetQVXControl(handle, kEnableCounting), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_QVX_SetQVXControl(handle, kCount), PRAVIK_RESULT_OK);
    EXPECT_EQ(Errors(handle), 0u);
    EXPECT_THAT(LogLines("QVX_STATUS"), IsEmpty());
    ASSERT_EQ(PRAVIK_QVX_SetQVXControl(handle, kClear), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines(" CGlentQVXControl::ClearDecodeError() QVX_STATUS = 0x10a"), SizeIs(1));
    EXPECT_EQ(Registers().PeekIndex(kQvxStatus), kActive | 0x100);
}

// Counting on, each sample that finds bit 3 counts one error and clears it in the hardware;
// counting off answers false without reading.
TEST_P(GLDisplayControls, DecodeErrorsAreCountedOnceEach)
{
    const DeviceHandle handle = Start(
        {{std::to_string(kPowerStatus), kDecoderPowered}, {std::to_string(kQvxStatus), kActive}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(QvxStatusOf(handle, kPowerState), 1u);
    EXPECT_THAT(LogLines(" CGlentQVXControl::IsQVXActive() QVX_STATUS = 0x2"), SizeIs(1));
    Registers().PokeIndex(kQvxStatus, kDecodeError);
    EXPECT_EQ(QvxStatusOf(handle, kPowerState), 0u);
    EXPECT_EQ(QvxStatusOf(handle, kErrorSeen), 2u);
    EXPECT_NE(PRAVIK_QVX_SetQVXControl(handle, kCount), PRAVIK_RESULT_OK);
    EXPECT_EQ(Registers().PeekIndex(kQvxStatus), kDecodeError) << "counting off reads nothing";
    EXPECT_EQ(QvxStatusOf(handle, kCounting), 0u);
    ASSERT_EQ(PRAVIK_QVX_SetQVXControl(handle, kEnableCounting), PRAVIK_RESULT_OK);
    EXPECT_EQ(QvxStatusOf(handle, kCounting), 1u);
    ASSERT_EQ(PRAVIK_QVX_SetQVXControl(handle, kCount), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_QVX_SetQVXControl(handle, kCount), PRAVIK_RESULT_OK);
    EXPECT_EQ(Errors(handle), 1u);
    EXPECT_EQ(Registers().PeekIndex(kQvxStatus), 0u);
    EXPECT_EQ(QvxStatusOf(handle, kErrorSeen), 0u);
    ASSERT_EQ(PRAVIK_QVX_SetQVXControl(handle, kReset), PRAVIK_RESULT_OK);
    EXPECT_EQ(Errors(handle), 0u);
    ASSERT_EQ(PRAVIK_QVX_SetQVXControl(handle, kDisableCounting), PRAVIK_RESULT_OK);
    EXPECT_EQ(QvxStatusOf(handle, kCounting), 0u);
}

// The counter list comes from the construction's six controllers; the Glent enumeration, run
// later, keeps controllers 0 and 1 only.
TEST_P(GLDisplayControls, CounterListIsTheBaseEnumerationUntilTheGlentOneRuns)
{
    const DeviceHandle handle = Start({{"0x1E9C", 1}, {"0x419C", 1}, {"0x1DF0", 1}});
    ASSERT_NE(handle, 0u);
    std::uint32_t controllers = 0;
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 2u);
    auto& counters =
        dynamic_cast<CGlentDCCounterControl&>(*GlentBoard::Device().GetDCCounterControl());
    counters.EnumerateControllers();
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 1u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u) << "the record is controller 1's";
    EXPECT_NE(PRAVIK_DC_ReadCounter(handle, 1, 0, &value), PRAVIK_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(Chips, GLDisplayControls, ::testing::Values(kGlentId, kHobrinId));

}  // namespace
}  // namespace pravik::test
