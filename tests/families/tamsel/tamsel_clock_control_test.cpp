// The Tamsel clock control: the clocks from the PLL registers of a simulated Tamsel GPU when the
// video BIOS gives none, the DPM monitor ids through its SMC, and the three ways a change goes
// (the driver's clock control, the video BIOS, the power-state table and a mode switch), the last
// two on the test family's device with a scripted power-state control and a real table.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table.h"
#include "pravik/families/tamsel/tamsel_clock_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {
namespace {

using Calls = std::vector<std::string>;

CTamselClockControl& TamselClocks()
{
    return dynamic_cast<CTamselClockControl&>(*TamselBoard::Device().GetClockControl());
}

struct PllCase {
    const char* name;
    std::uint32_t engineControl;   // 384
    std::uint32_t memoryDividers;  // 395
    std::uint32_t engineClock;
    std::uint32_t memoryClock;
};

void PrintTo(const PllCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselPllClocks : public testing::TestWithParam<PllCase> {};

// Reference 100 MHz; SPLL feedback 100.0 and reference divider 2: VCO 500 MHz. MPLL feedback
// 10 x 8, second post divider 2, output divider 8, from the 100 MHz crystal.
TEST_P(TamselPllClocks, AreDecodedWhenTheVideoBiosGivesNone)
{
    TamselBoard board;
    board.registers = {{"384", GetParam().engineControl},
                       {"386", 100u << 14},
                       {"395", GetParam().memoryDividers},
                       {"391", 1u << 13},
                       {"389", 0x200}};
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t engine = 7;
    std::uint32_t memory = 7;
    EXPECT_TRUE(TamselClocks().GetClocks(&engine, &memory, ClockGetFlags{}));
    EXPECT_EQ(engine, GetParam().engineClock);
    EXPECT_EQ(memory, GetParam().memoryClock);
    EXPECT_EQ(LogLines("CTamselClockControl::GetClocks - VANTABIOS method failed").size(), 1u);
    EXPECT_EQ(LogLines("calculation EngClock from vco failed").size(),
              GetParam().engineClock == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Registers, TamselPllClocks,
                         testing::Values(PllCase{"PostDivider5", (5u << 20) | (1u << 4),
                                                 (1u << 17) | (16u << 7) | 10, 100000, 3125},
                                         PllCase{"PostDivider0", 1u << 4,
                                                 (1u << 17) | (16u << 7) | 10, 0, 3125},
                                         PllCase{"FirstDividerCode18", (5u << 20) | (1u << 4),
                                                 (1u << 17) | (18u << 7) | 10, 100000, 6250}),
                         testing::PrintToStringParamName());

TEST(TamselClockControl, DpmMonitorIdsGoToTheSmc)
{
    TamselBoard board;
    board.registers = {{"130", 0x801}};
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t value = 7;
    EXPECT_TRUE(TamselClocks().GetDPMMonitorStatus(5, &value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(TamselClocks().GetDPMMonitorStatus(8, &value));
    EXPECT_EQ(value, 0u);
    for (const std::uint32_t id : {3u, 4u, 7u}) {
        EXPECT_FALSE(TamselClocks().GetDPMMonitorStatus(id, &value));
    }
    EXPECT_EQ(
        LogLines("(Warning) CTamselClockControl::GetDPMMonitorStatus() - id not recognized").size(),
        3u);
    // Without a power-state control DPM is off: no restart message.
    EXPECT_FALSE(TamselClocks().SetDPMMonitorControl(0, 0));
    EXPECT_TRUE(TamselBoard::Registers().Smc().Log().empty());
    EXPECT_THROW(TamselClocks().currentSclkDPMStatus(), std::runtime_error);

    TamselClocks().DumpRegs("regs.txt");
    EXPECT_EQ(ReadFile("regs.txt"), "FIXME: CTamselClockControl::DumpRegs() not implemented\n");
}

// The test family's device with the standard power-state table and a scripted power-state
// control in mode 2, DPM on; a scripted clock control answers the read-back.
class TableClocks : public testing::Test {
protected:
    CWattmodeTable& Start(bool dpmOn)
    {
        PowerScript().wattmode = WattmodeScript{};
        PowerScript().wattmode->mode = 2;
        PowerScript().wattmode->succeeds = dpmOn;
        GraphicsFamilyScript& script = FamilyScript();
        script.clockControl = GraphicsFamilyScript::ClockScript{};
        script.clockControl->clock = 45000;
        script.clockControl->memoryClock = 60000;
        CWattmodeTable& table = StartWithLayout(StandardLayout(5));
        m_control = std::make_unique<CTamselClockControl>(&DeviceAt());
        script.controlCalls.clear();
        return table;
    }

    Calls WattmodeCalls()
    {
        Calls calls;
        for (const std::string& call : FamilyScript().controlCalls) {
            if (call.find("WMMode") != std::string::npos || call.find("IsDPMEnabled") == 0) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    std::unique_ptr<CTamselClockControl> m_control;
};

TEST_F(TableClocks, WithDpmOnEveryStateIsEditedAndTheModeReapplied)
{
    CWattmodeTable& table = Start(true);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ClockFlags flags{};
    EXPECT_TRUE(m_control->SetClocks(40000, &engine, 0, &memory, flags));
    EXPECT_EQ(WattmodeCalls(),
              (Calls{"IsDPMEnabled(0)", "GetWMMode()", "SetWMMode(0)", "SetWMMode(2)"}));
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(table.GetEngineClock(mode, 0), 40000u) << mode;
    }
    EXPECT_NE(table.GetMemoryClock(2, 0), 0u);
    EXPECT_EQ(engine, 45000u);
    EXPECT_EQ(memory, 60000u);
}

TEST_F(TableClocks, WithDpmOffTheVideoBiosPathRunsUnlessTheTableIsAsked)
{
    Start(false);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ClockFlags flags{};
    m_control->SetClocks(40000, &engine, 0, &memory, flags);
    EXPECT_EQ(WattmodeCalls(), (Calls{"IsDPMEnabled(0)"}));

    FamilyScript().controlCalls.clear();
    flags.UseDriverClocks = 1;
    // The scripted control's mode changes fail, and DPM does not come up: the call ends there.
    EXPECT_FALSE(m_control->SetClocks(40000, &engine, 0, &memory, flags));
    EXPECT_EQ(WattmodeCalls(), (Calls{"IsDPMEnabled(0)", "GetWMMode()"}));
}

}  // namespace
}  // namespace pravik::test
