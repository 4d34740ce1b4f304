// The guarded construction rows a family's Initialize runs: what each kind of failure leaves in
// the slot and on the Debug stream.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/graphics_device.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/support/sim_machine.h"

namespace {

using pravik::test::LogLines;
using testing::ElementsAre;
using testing::IsEmpty;

class CBuildingDevice : public CGraphicsDevice {
public:
    CBuildingDevice() : CGraphicsDevice(1, 0, 0xC0000000, 0xD0000000, 0) {}
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}

    using CGraphicsDevice::BuildControl;
    using CGraphicsDevice::RunConstructionOrder;
};

// A slot that holds a value before the row, so the row's emptying shows.
std::unique_ptr<int> FilledSlot()
{
    return std::make_unique<int>(1);
}

class BuildControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        pravik::test::InstallTestMachine(pravik::sim::MachineWithFunctions(
            {pravik::sim::DisplayFunction(1, 0, 0, 0x1002, 0x6798)}));
        m_device = std::make_unique<CBuildingDevice>();
        m_linesBefore = LogLines().size();
    }

    // The Debug lines the test's rows logged.
    std::vector<std::string> RowLines() const
    {
        const std::vector<std::string> lines = LogLines();
        std::vector<std::string> debug;
        std::copy_if(lines.begin() + static_cast<std::ptrdiff_t>(m_linesBefore), lines.end(),
                     std::back_inserter(debug),
                     [](const std::string& line) { return line.rfind("(Debug) ", 0) == 0; });
        return debug;
    }

    std::unique_ptr<CBuildingDevice> m_device;
    std::size_t m_linesBefore = 0;
};

TEST_F(BuildControlTest, ABuiltControlTakesTheSlotWithoutALine)
{
    std::unique_ptr<int> slot = FilledSlot();
    m_device->BuildControl(slot, [] { return std::make_unique<int>(7); });
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, 7);
    m_device->BuildControl(slot, [] { return std::unique_ptr<int>(); });
    EXPECT_EQ(slot, nullptr) << "a make that gives none leaves none";
    EXPECT_THAT(RowLines(), IsEmpty());
}

TEST_F(BuildControlTest, AStdExceptionEmptiesTheSlotAndLeavesItsTextAlone)
{
    std::unique_ptr<int> slot = FilledSlot();
    m_device->BuildControl(
        slot, []() -> std::unique_ptr<int> { throw std::runtime_error("row failed"); });
    EXPECT_EQ(slot, nullptr);
    EXPECT_THAT(RowLines(), ElementsAre("(Debug) row failed"));
}

TEST_F(BuildControlTest, AnyOtherExceptionEmptiesTheSlotAndReachesTheCaller)
{
    std::unique_ptr<int> slot = FilledSlot();
    EXPECT_THROW(m_device->BuildControl(slot, []() -> std::unique_ptr<int> { throw 5; }), int);
    EXPECT_EQ(slot, nullptr);
    EXPECT_THAT(RowLines(), IsEmpty());
}

TEST_F(BuildControlTest, WithAFailureTextEveryExceptionLeavesThatTextOnly)
{
    std::unique_ptr<int> slot = FilledSlot();
    m_device->BuildControl(
        slot, []() -> std::unique_ptr<int> { throw std::runtime_error("not this"); },
        "Fatal error in thermal control");
    EXPECT_EQ(slot, nullptr);
    slot = FilledSlot();
    m_device->BuildControl(
        slot, []() -> std::unique_ptr<int> { throw 5; }, "Fatal error in current control");
    EXPECT_EQ(slot, nullptr);
    slot = FilledSlot();
    m_device->BuildControl(
        slot, []() -> std::unique_ptr<int> { throw 5; }, nullptr);
    EXPECT_EQ(slot, nullptr) << "a null text fails silently";
    EXPECT_THAT(RowLines(), ElementsAre("(Debug) Fatal error in thermal control",
                                        "(Debug) Fatal error in current control"));
}

TEST_F(BuildControlTest, TheConstructionOrderStopsAtAnEscapingException)
{
    const auto runThrowing = [this](const std::function<void()>& failure) {
        m_device->RunConstructionOrder(
            [&] {
                failure();
                ADD_FAILURE() << "the steps after the exception ran";
            },
            "FATAL ERROR");
    };
    runThrowing([] { throw std::logic_error("step failed"); });
    runThrowing([] { throw 5; });
    m_device->RunConstructionOrder([] {}, "FATAL ERROR");
    EXPECT_THAT(RowLines(), ElementsAre("(Debug) step failed", "(Debug) FATAL ERROR"));
}

}  // namespace
