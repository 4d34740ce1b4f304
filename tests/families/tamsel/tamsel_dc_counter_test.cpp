// The Tamsel display-controller counters on a simulated Tamsel GPU's sticky status bits: the
// enabled controllers, hardware and software-counter modes, and the common counters of one
// source controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/controls/dc_counter_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Registers are named by index here, as RegisterWrites() and PeekIndex() expect them.
// DisplayStatus() is addressed in bytes and needs Byte() around the index.
constexpr std::uint32_t kCommonControl = 759;
constexpr std::uint32_t kFbcStatus = 5872;
// This status bit sits in the common control register itself, next to the source and enable bits.
constexpr std::uint32_t kDmifUnderflow = 1u << 28;

// Turns a register index into its byte address, as registers are four bytes wide: 6896 becomes
// 27584.
constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

// Looks the control up on each call, so it belongs to the device of the running test. Start() must
// have succeeded first.
CDCCounterControl& Counters()
{
    return *TamselBoard::Device().GetDCCounterControl();
}

// Display controllers 0 and 2 running.
TamselBoard TwoControllers()
{
    TamselBoard board;
    board.registers = {{"7068", "0x1"}, {"16796", "0x1"}};
    return board;
}

// Returns the text of a std::range_error, or a fixed phrase if the call returns normally, so a
// missing throw shows up as a text mismatch. Another type of exception is not caught and fails the
// test by itself.
std::string ThrownText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::range_error& error) {
        return error.what();
    }
    return "nothing thrown";
}

TEST(TamselDCCounters, ControllerIdsArePositionsAmongTheEnabledControllers)
{
    ASSERT_NE(TwoControllers().Start(), 0u);
    EXPECT_EQ(Counters().GetControllerCount(), 2u);
    EXPECT_TRUE(Counters().GetCommonCounterSourceSelSupport());
    // Position 1 is display controller 2, so the source field gets 2 << 20 = 0x200000, and bit 16
    // then switches the counter on, giving 0x210000.
    EXPECT_TRUE(Counters().SetCommonCounterSource(1));
    // Off, the source in bits 22:20, on again.
    EXPECT_EQ(RegisterWrites(kCommonControl), (std::vector<std::uint32_t>{0, 0x200000, 0x210000}));
    // The 7 is the same index that the tests pass to DisplayLatency().Write() for the latency
    // pair.
    EXPECT_EQ(RegisterWrites(786), std::vector<std::uint32_t>{7});
    EXPECT_TRUE(Counters().GetCommonCounterStatus());
    EXPECT_TRUE(Counters().EnableCounter(1, true));
    EXPECT_EQ(Counters().GetCounterStatus(1), 1u);
    EXPECT_EQ(Counters().GetCounterStatus(0), 0u)
        << "the enable flags are the caller's bookkeeping";

    TamselBoard::Registers().DisplayStatus().Raise(Byte(16624),
                                                   0x2);  // controller 2's request underflow
    // Position 1 finds the bit raised on controller 2, and position 0 stays at 0, so the two are
    // not mixed up.
    EXPECT_EQ(Counters().ReadCounter(1, 1), 1u);
    EXPECT_EQ(Counters().ReadCounter(0, 1), 0u);
    EXPECT_EQ(ThrownText([] { Counters().ReadCounter(2, 0); }),
              "CTamselDCCounterControl::ReadCounter() - controller_id out of range");
}

TEST(TamselDCCounters, WithoutControllersOnlyTheCommonCountersWork)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    EXPECT_EQ(Counters().GetControllerCount(), 0u);
    // Each entry pairs a call with the middle part of its message. Some messages name the method
    // differently from the call, such as RefreshCounter() for RefreshCounters(), and callers see
    // exactly these texts. ReadCounter(0, 9) has two bad ids and complains about the controller,
    // so that one is checked first.
    const std::vector<std::pair<std::function<void()>, const char*>> calls = {
        {[] { Counters().RefreshCounters(0); }, "RefreshCounter() - controller_id"},
        {[] { Counters().ReadCounter(0, 9); }, "ReadCounter() - controller_id"},
        {[] { Counters().ResetCounter(0); }, "ResetCounter() - controller_id"},
        {[] { Counters().EnableCounter(0, true); }, "EnableCounter() - controller_id"},
        {[] { Counters().GetCounterStatus(0); }, "GetStatus() - controller_id"},
        {[] { Counters().SetCommonCounterSource(0); }, "SetCommonCounterSource() - controller_id"},
        {[] { Counters().GetCounterName(4); }, "GetCounterName() - counter_id"},
        {[] { Counters().GetCommonCounterName(4); }, "GetCommonCounterName() - counter_id"},
        {[] { Counters().ReadCommonCounter(4); }, "ReadCommonCounter() - counter_id"},
    };
    for (const auto& [call, text] : calls) {
        EXPECT_EQ(ThrownText(call),
                  std::string("CTamselDCCounterControl::") + text + " out of range");
    }
    // Bit 1 is raised here and bit 0 in the test of the common counters. Either one makes the
    // counter read 1.
    TamselBoard::Registers().DisplayStatus().Raise(Byte(kFbcStatus), 0x2);
    EXPECT_EQ(Counters().ReadCommonCounter(3), 1u);
}

TEST(TamselDCCounters, HardwareModeReadsAndClearsTheStatusBits)
{
    ASSERT_NE(TwoControllers().Start(), 0u);
    EXPECT_EQ(Counters().GetCounterName(0), "Data Underflow Status");
    // Bits 0 and 1 of register 6896 feed counters 0 and 1, and bit 0 of register 7178 feeds
    // counter 3. Counter 2 has no bit raised and must stay 0.
    TamselBoard::Registers().DisplayStatus().Raise(Byte(6896), 0x3);
    TamselBoard::Registers().DisplayStatus().Raise(Byte(7178), 0x1);
    EXPECT_EQ(Counters().ReadCounter(0, 0), 1u);
    EXPECT_EQ(Counters().ReadCounter(0, 1), 1u);
    EXPECT_EQ(Counters().ReadCounter(0, 2), 0u);
    EXPECT_EQ(Counters().ReadCounter(0, 3), 1u);
    EXPECT_TRUE(Counters().RefreshCounters(0)) << "counts nothing in hardware mode";

    EXPECT_TRUE(Counters().ResetCounter(0));
    // Clearing takes two writes: the status with its acknowledge bits 8 and 9 set (0x3 becomes
    // 0x303), then the same value without them. The list is complete, so the reads and the refresh
    // before it wrote nothing here.
    EXPECT_EQ(RegisterWrites(6896), (std::vector<std::uint32_t>{0x303, 0x3}));
    EXPECT_EQ(RegisterWrites(7178), (std::vector<std::uint32_t>{0x101, 0x1}));
    for (std::uint32_t counter = 0; counter < 4; ++counter) {
        EXPECT_EQ(Counters().ReadCounter(0, counter), 0u) << counter;
    }
}

TEST(TamselDCCounters, SoftwareModeCountsEachRefreshAndKeepsItsCountsAcrossModes)
{
    ASSERT_NE(TwoControllers().Start(), 0u);
    EXPECT_TRUE(Counters().SetSWCounterStatus(true));
    EXPECT_EQ(Counters().GetCounterName(0), "Data Underflow Counter");
    EXPECT_EQ(Counters().GetCommonCounterName(2), "DMIF Underflow Counter");
    // A condition that holds sets the sticky bit again after each clear, so three refreshes count
    // three times. Raise() sets it just once.
    TamselBoard::Registers().DisplayStatus().SetCondition(Byte(16624), 0x1, true);
    for (int refresh = 0; refresh < 3; ++refresh) {
        EXPECT_TRUE(Counters().RefreshCounters(1));
    }
    EXPECT_EQ(Counters().ReadCounter(1, 0), 3u);
    EXPECT_EQ(Counters().ReadCounter(1, 1), 0u);
    EXPECT_EQ(Counters().ReadCounter(0, 0), 0u) << "another controller's count";
    // In software mode the reset also has to bring the stored count back to 0.
    EXPECT_TRUE(Counters().ResetCounter(1));
    EXPECT_EQ(Counters().ReadCounter(1, 0), 0u);

    TamselBoard::Registers().DisplayStatus().SetCondition(Byte(16624), 0x1, false);
    // With the condition gone, a single raise is worth one count: the first refresh counts and
    // clears it, and the second finds nothing.
    TamselBoard::Registers().DisplayStatus().Raise(Byte(16624), 0x1);
    EXPECT_TRUE(Counters().RefreshCounters(1));
    EXPECT_TRUE(Counters().RefreshCounters(1)) << "the first refresh cleared the bit";
    // Reads now come from the hardware bit, which is already clear, while the stored count of 1
    // waits untouched for software mode to return.
    EXPECT_TRUE(Counters().SetSWCounterStatus(false));
    EXPECT_EQ(Counters().ReadCounter(1, 0), 0u) << "the status bit";
    EXPECT_TRUE(Counters().SetSWCounterStatus(true));
    EXPECT_EQ(Counters().ReadCounter(1, 0), 1u) << "the count";
}

TEST(TamselDCCounters, CommonCountersLatencyPairDmifAndFbc)
{
    ASSERT_NE(TwoControllers().Start(), 0u);
    // The pair is read directly from this one register, the upper half as counter 0 and the lower
    // half as counter 1.
    TamselBoard::Registers().DisplayLatency().Write(7, (18u << 16) | 52);
    EXPECT_EQ(Counters().ReadCommonCounter(0), 18u);
    EXPECT_EQ(Counters().ReadCommonCounter(1), 52u);
    TamselBoard::Registers().DisplayStatus().Raise(Byte(kCommonControl), kDmifUnderflow);
    TamselBoard::Registers().DisplayStatus().Raise(Byte(kFbcStatus), 0x1);
    EXPECT_EQ(Counters().ReadCommonCounter(2), 1u);
    EXPECT_EQ(Counters().ReadCommonCounter(3), 1u);

    EXPECT_TRUE(Counters().ResetCommonCounter());
    EXPECT_EQ(RegisterWrites(kCommonControl).size(), 4u);
    // The FBC status is acknowledged through bit 16, not bit 8 as in the controllers' registers:
    // 0x1 goes out as 0x10001 and then as 0x1 again.
    EXPECT_EQ(RegisterWrites(kFbcStatus), (std::vector<std::uint32_t>{0x10001, 0x1}));
    EXPECT_EQ(Counters().ReadCommonCounter(2), 0u);
    EXPECT_EQ(Counters().ReadCommonCounter(3), 0u);

    EXPECT_TRUE(Counters().SetSWCounterStatus(true));
    // Raised once and refreshed twice, the underflow counts once. The FBC bit was cleared by the
    // reset and not raised again, so its count stays 0.
    TamselBoard::Registers().DisplayStatus().Raise(Byte(kCommonControl), kDmifUnderflow);
    EXPECT_TRUE(Counters().RefreshCommonCounters());
    EXPECT_TRUE(Counters().RefreshCommonCounters());
    EXPECT_EQ(Counters().ReadCommonCounter(2), 1u);
    EXPECT_EQ(Counters().ReadCommonCounter(3), 0u);
    EXPECT_EQ(Counters().ReadCommonCounter(1), 52u) << "the latency pair in both modes";
}

TEST(TamselDCCounters, UrgentRequestsOnlyIsBit17)
{
    ASSERT_NE(TwoControllers().Start(), 0u);
    EXPECT_TRUE(Counters().SetCommonCounterUrgentOnly(true));
    // The whole register is compared, so setting this option must not switch on the counter or
    // choose a source as a side effect.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kCommonControl), 1u << 17);
    EXPECT_EQ(Counters().GetCommonCounterUrgentOnly(), 1u);
    EXPECT_TRUE(Counters().SetCommonCounterUrgentOnly(false));
    EXPECT_EQ(Counters().GetCommonCounterUrgentOnly(), 0u);
}

}  // namespace
}  // namespace pravik::test
