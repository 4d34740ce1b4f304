// The Sorlen PCIe link control on simulated boards: the link speed change through the PCIe
// exports and the control, down to the port's speed control and both ends' capabilities.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pravik/families/sorlen/sorlen_pcie_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSpeedControl = 0xA4;
// The strap starts at 0x1 and must gain bit 3 in a generation-2 change, giving 0x9; a generation-1
// change leaves it at 0x1.
constexpr std::uint32_t kGen2Strap = 5383;
// Bits 13, 12, 5, 4 and 1, which the change clears.
constexpr std::uint32_t kSpeedControlAtStart = 0x3032;

// Both ends' PCI Express capabilities: Link Capabilities with the fastest speed (one lane), the
// link running at the current speed.
SorlenBoard LinkBoard(std::uint32_t current, std::uint32_t endpointFastest = 2,
                      std::uint32_t portFastest = 2)
{
    SorlenBoard board(kJostraId);
    // In Link Capabilities the low four bits hold the fastest speed and 0x10 stands for one lane,
    // so a fastest speed of 2 gives 0x12. The current speed belongs in Link Status, the upper half
    // of its dword, hence the shift by 16.
    board.gpuCapabilities = {
        sim::PciExpressCapability(kPcieCapability, 0x10 | endpointFastest, current << 16)};
    board.portCapabilities = {
        sim::PciExpressCapability(kPcieCapability, 0x10 | portFastest, current << 16)};
    // Bus, device and function of the two ends. TargetSpeed is called with the same bus and device
    // numbers, 1 and 0 for the endpoint, 0 and 1 for the port, so they must change together.
    board.block = {{"pcie_endpoint", {1, 0, 0}}, {"pcie_upstream", {0, 1, 0}}};
    board.registers = {{std::to_string(kGen2Strap), "0x1"}};
    return board;
}

// The speed control is written after the start, so that nothing done while starting can alter the
// value the tests work from. Callers check the returned handle against 0.
DeviceHandle StartLink(const SorlenBoard& board)
{
    const DeviceHandle handle = board.Start();
    SorlenBoard::Registers().PortRegisters().Write(kSpeedControl, kSpeedControlAtStart);
    return handle;
}

// Casting to a reference throws std::bad_cast when the device has another kind of PCIe control, so
// a test ends there instead of calling into the wrong type.
CSorlenPCIEControl& SorlenPcie()
{
    return dynamic_cast<CSorlenPCIEControl&>(*SorlenBoard::Device().GetPCIEControl());
}

std::uint32_t SpeedControl()
{
    return SorlenBoard::Registers().PortRegisters().Read(kSpeedControl);
}

// The target link speed in Link Control 2 of a simulated function.
std::uint32_t TargetSpeed(std::uint8_t bus, std::uint8_t device)
{
    // Link Control 2 lies 0x30 into the capability, and its low four bits are the target speed.
    return sim::ActiveMachine()->Pci().Find({0, bus, device, 0})->Read(kPcieCapability + 0x30, 4) &
           0xF;
}

// Debug control 9 requests the speed and debug status 10 reads it back. The final 0xB49 is 0x1 for
// the enable, 0x348 for bits 3, 6, 8 and 9, and 0x800 for the rate bit; the bits set at the start
// are gone.
TEST(SorlenPcie, AGenerationTwoChangeThroughTheExportsRetrainsBothEnds)
{
    const DeviceHandle handle = StartLink(LinkBoard(1));
    ASSERT_NE(handle, 0u);
    ASSERT_NE(dynamic_cast<CSorlenPCIEControl*>(SorlenBoard::Device().GetPCIEControl()), nullptr);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 9, 2), PRAVIK_RESULT_OK);
    std::uint32_t speed = 0;
    EXPECT_EQ(PRAVIK_PCIE_GetDebugStatus(handle, 10, &speed), PRAVIK_RESULT_OK);
    EXPECT_EQ(speed, 2u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kGen2Strap), 0x9u);
    // Generation-2 enable, bits 3, 6, 8 and 9; the change done: initiate clear, rate bit set.
    EXPECT_EQ(SpeedControl(), 0xB49u);
    EXPECT_EQ(SorlenBoard::Registers().PortRegisters().Changes(), 1u);
    EXPECT_EQ(TargetSpeed(1, 0), 2u);
    EXPECT_EQ(TargetSpeed(0, 1), 2u);
}

// The request is compared with the current speed first: the call succeeds with one log line, and
// no change is started.
TEST(SorlenPcie, ALinkAtTheRequestedSpeedIsLeftAlone)
{
    ASSERT_NE(StartLink(LinkBoard(2)), 0u);
    EXPECT_TRUE(SorlenPcie().SetLinkSpeed(2));
    EXPECT_EQ(
        LogLines("CSorlenPCIEControl::SetLinkSpeed() - already at requested speed : 2").size(), 1u);
    EXPECT_EQ(SpeedControl(), kSpeedControlAtStart | 0x800u) << "the rate bit tells generation 2";
    EXPECT_EQ(SorlenBoard::Registers().PortRegisters().Changes(), 0u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kGen2Strap), 0x1u);
}

TEST(SorlenPcie, AnySpeedButTwoIsAGenerationOneChange)
{
    ASSERT_NE(StartLink(LinkBoard(1)), 0u);
    // Speed 3 differs from the current 1, so the link is not left alone. The change is made for
    // generation 1, and both targets become 1, not 3.
    EXPECT_TRUE(SorlenPcie().SetLinkSpeed(3));
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kGen2Strap), 0x1u)
        << "the strap is for generation 2";
    EXPECT_EQ(SpeedControl(), 0x348u) << "no generation-2 enable, rate bit clear";
    EXPECT_EQ(TargetSpeed(1, 0), 1u);
    EXPECT_EQ(TargetSpeed(0, 1), 1u);
    EXPECT_EQ(SorlenPcie().GetLinkSpeed(), 1u);
}

// One way for a change to hang. The link starts at current and must still be there afterwards.
// Either stuck holds the change open, or a portFastest below the request puts the speed out of
// reach. The control's own error, line, names the generation that was wanted.
struct TimeoutCase {
    const char* name;
    std::uint32_t current;
    std::uint32_t requested;
    std::uint32_t portFastest;
    bool stuck;
    const char* line;
};

// GoogleTest finds this overload through the namespace of the type and prints the name in failures
// instead of the raw bytes of the struct.
void PrintTo(const TimeoutCase& test, std::ostream* out)
{
    *out << test.name;
}

class SorlenPcieTimeout : public testing::TestWithParam<TimeoutCase> {};

// A change that never completes leaves the initiate bit set: both Error lines, false, and the
// new target stays on both ends.
TEST_P(SorlenPcieTimeout, AChangeThatNeverCompletesFailsWithBothLines)
{
    const TimeoutCase& test = GetParam();
    ASSERT_NE(StartLink(LinkBoard(test.current, 2, test.portFastest)), 0u);
    SorlenBoard::Registers().PortRegisters().SetStuck(test.stuck);
    EXPECT_FALSE(SorlenPcie().SetLinkSpeed(test.requested));
    EXPECT_EQ(LogLines(test.line).size(), 1u);
    EXPECT_EQ(
        LogLines("CBIFLibSorlen::SetLinkSpeed - Link speed change completion not detected.").size(),
        1u);
    // Bit 7 is the initiate bit; a completed change clears it, as the 0xB49 of the successful test
    // shows.
    EXPECT_NE(SpeedControl() & 0x80u, 0u);
    // A request of 3 counts as generation 1, so its target is 1 although the link stays at 2.
    EXPECT_EQ(TargetSpeed(1, 0), test.requested == 2 ? 2u : 1u);
    EXPECT_EQ(SorlenPcie().GetLinkSpeed(), test.current);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SorlenPcieTimeout,
    testing::Values(
        TimeoutCase{"PortOfGenerationOneOnly", 1, 2, 1, false,
                    "CSorlenPCIEControl::SetLinkSpeed - Link speed not GEN2 after change."},
        TimeoutCase{"StuckPortOnSpeedThree", 2, 3, 2, true,
                    "CSorlenPCIEControl::SetLinkSpeed - Link speed not GEN1 after change."}),
    [](const testing::TestParamInfo<TimeoutCase>& param) { return std::string(param.param.name); });

// The speed control is prepared before the port is looked up, so the failure leaves it altered:
// 0x349 is 0x1 plus 0x348, with the initiate bit 0x80 and the rate bit 0x800 clear.
TEST(SorlenPcie, AnEndpointWithoutAPortAboveFailsAfterTheSpeedControlChanged)
{
    SorlenBoard board = LinkBoard(1);
    board.behindPort = false;
    ASSERT_NE(StartLink(board), 0u);
    EXPECT_FALSE(SorlenPcie().SetLinkSpeed(2));
    EXPECT_EQ(
        LogLines("CSorlenPCIEControl::SetLinkSpeed() - PCI device pointer to RC cannot be found.")
            .size(),
        1u);
    EXPECT_EQ(SpeedControl(), 0x349u) << "steps before the change kept, no change started";
    EXPECT_EQ(SorlenBoard::Registers().PortRegisters().Changes(), 0u);
}

// The board is built without LinkBoard, so no capabilities are set up. That raises an exception,
// unlike the missing port, which makes the call return false.
TEST(SorlenPcie, AnEndpointWithoutACapabilityThrows)
{
    ASSERT_NE(StartLink(SorlenBoard(kJostraId)), 0u);
    EXPECT_THROW(SorlenPcie().SetLinkSpeed(2), std::runtime_error);
}

// Width 8 in mode 2 turns 0xC87 into 0x504: bits 0, 1, 7 and 11 are cleared, bit 8 is set, and
// bits 2 and 10 stay set. Modes 0 and 1 fail silently and leave the register alone; mode 3 fails
// with a log line.
TEST(SorlenPcie, OnlyLinkWidthModeTwoIsCarriedOut)
{
    ASSERT_NE(StartLink(LinkBoard(1)), 0u);
    SorlenBoard::Registers().PortRegisters().Write(162, 0xC87);
    EXPECT_FALSE(SorlenPcie().SetLinkWidth(8, 0));
    EXPECT_FALSE(SorlenPcie().SetLinkWidth(8, 1));
    EXPECT_EQ(SorlenBoard::Registers().PortRegisters().Read(162), 0xC87u);
    EXPECT_TRUE(LogLines("CBIFLibSorlen::SetLinkWidth").empty());
    EXPECT_TRUE(SorlenPcie().SetLinkWidth(8, 2));
    EXPECT_EQ(SorlenBoard::Registers().PortRegisters().Read(162), 0x504u);
    EXPECT_FALSE(SorlenPcie().SetLinkWidth(8, 3));
    EXPECT_EQ(LogLines("CBIFLibSorlen::SetLinkWidth - Link width change based on methods not "
                       "supported requested.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
