// The Halvo power-state control on a simulated Halvo board with a power-state table in its
// video BIOS: the mode kept in the scratch register, a mode applied only through the
// controls it needs, and the three DPM profiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "pravik/device/controls/wattmode_control.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Mode 0, the boot mode (its values patched from the firmware information's, a VDDC of 0),
// and mode 1 with clocks and a VDDC.
nlohmann::json RavoImageWithTable()
{
    sim::WattmodeTableLayout layout;
    layout.formatRevision = 4;
    layout.headerSize = 40;
    layout.nonClockSize = 12;
    layout.states = {{0, {0}}, {1, {1}}};
    layout.clockInfos = {{30000, 20000, 0, 0, 0, 0}, {50000, 40000, 1100, 0, 0, 0}};
    layout.nonClockInfos = {{sim::kWattmodeBootState, 0, 0, 0, 0, 0, 0, 0},
                            {sim::kWattmodePerformanceClass, 0, 0, 0, 0, 0, 0, 0}};
    nlohmann::json image = RavoBoard::Image(kHalvoId);
    image["dataTables"] = {{"15", sim::WattmodeTableBytes(layout)}};
    return image;
}

CWattmodeControl& RavoWattmode()
{
    return *RavoBoard::Device().GetWattmodeControl();
}

TEST(RavoWattmode, TheModeIsTheScratchRegistersLowByte)
{
    RavoBoard board;
    board.registers = {{"7943", "0x80000034"}};
    board.configureFlags = 0x8;
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t mode = 0;
    ASSERT_TRUE(RavoWattmode().GetWMMode(&mode));
    EXPECT_EQ(mode, 0x34u);
    EXPECT_FALSE(RavoWattmode().SetWMMode(0)) << "the image has no power-state table";
}

TEST(RavoWattmode, AModeWhoseVoltageCannotBeSetIsNotReportedApplied)
{
    RavoBoard board;
    board.image = RavoImageWithTable();
    board.registers = {{"7943", "0x00ABCD77"}};
    board.configureFlags = 0x8;
    ASSERT_NE(board.Start(), 0u);
    EXPECT_TRUE(RavoWattmode().SetWMMode(0)) << "a VDDC of 0 changes nothing";
    // The image's voltage control has no VDDC: mode 1 (0x10001 as 16 bits) cannot be applied.
    EXPECT_FALSE(RavoWattmode().SetWMMode(0x10001));
    EXPECT_EQ(LogLines("CRavoWattmodeControl::SetWMMode() - SetVDDC failed").size(), 1u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(CRavoGraphicsDevice::kScratchRegister), 0x00ABCD77u);
    std::uint32_t mode = 9;
    ASSERT_TRUE(RavoWattmode().GetWMMode(&mode));
    EXPECT_EQ(mode, 0x77u);
}

TEST(RavoWattmode, ThreeDpmProfilesInDomainZero)
{
    RavoBoard board;
    board.registers = {{"451", "0x8"}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(RavoWattmode().GetMaxNumDPMStates(0), 3u);
    EXPECT_EQ(RavoWattmode().GetMaxNumDPMStates(1), 0u);
    EXPECT_EQ(RavoWattmode().GetCurrentDPMState(0), 2u);
    EXPECT_EQ(RavoWattmode().IsForcedDPMState(0), 0u);
    ASSERT_TRUE(RavoWattmode().EnableDPM(0, true));
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(390) & 1u, 1u);
    EXPECT_TRUE(RavoWattmode().IsDPMEnabled(0));
    EXPECT_EQ(RavoWattmode().IsForcedDPMState(0), 1u);
    EXPECT_EQ(RavoWattmode().IsForcedDPMState(1), 2u);
    EXPECT_EQ(RavoWattmode().ForceDPMState(0, 1), 2u);

    char text[16] = "junk";
    EXPECT_FALSE(RavoWattmode().GetDPMStateDescription(0, 3, text, sizeof text));
    EXPECT_STREQ(text, "");
    ASSERT_TRUE(RavoWattmode().GetDPMStateDescription(0, 2, text, sizeof text));
    EXPECT_STREQ(text, "High");
    char shortText[4];
    std::memset(shortText, 'x', sizeof shortText);
    RavoWattmode().GetDPMStateDescription(0, 1, shortText, sizeof shortText);
    EXPECT_STREQ(shortText, "Med") << "always terminated";
}

}  // namespace
}  // namespace pravik::test
