#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/vantacmds.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_image_fixture.h"

namespace {

using pravik::test::CImageTestDevice;
using pravik::test::ImageBuilder;
using pravik::test::LogLines;
using pravik::test::TraceLines;

// A device whose image carries the given command tables.
void InstallWithTables(const std::vector<std::pair<std::uint8_t, std::string>>& tables)
{
    pravik::test::InstallImageMachine({});
    pravik::sim::VbiosImageBuilder builder = ImageBuilder();
    for (const auto& [index, source] : tables) {
        builder.SetCommandTableSource(index, source);
    }
    pravik::test::WriteBytesFile("vanta0fe8.bin", builder.Build());
}

std::vector<std::string> CommandWrites()
{
    return TraceLines("PCI_WRITE bus=0x1 device=0x0 function=0x0 width=4 reg=0x4");
}

struct ResultCase {
    const char* name;
    const char* source;
    bool ran;
    const char* result;
};

void PrintTo(const ResultCase& test, std::ostream* out)
{
    *out << test.name;
}

class ExecCMDResult : public testing::TestWithParam<ResultCase> {};

// The interpreter's result decides; the PCI command register is back at its old value.
TEST_P(ExecCMDResult, ResultCodeAndCommandRegister)
{
    InstallWithTables({{20, GetParam().source}});
    CImageTestDevice device;
    CommandTableContext context;
    EXPECT_EQ(VANTABIOS_ExecCMD(&device, context, 20), GetParam().ran);
    EXPECT_EQ(LogLines(std::string("(Debug) VANTABIOS_ExecCMD(), tblIndex = 20, result = ") +
                       GetParam().result)
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Debug) VANTABIOS_ExecCMD(), save_cmd = 0x100002").size(), 1u);
    const std::vector<std::string> writes = CommandWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NE(writes[0].find("data=0x100007"), std::string::npos) << writes[0];
    EXPECT_NE(writes[1].find("data=0x100002"), std::string::npos) << writes[1];
    EXPECT_EQ(device.ReadPCIReg32(4), pravik::test::kInitialCommand);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExecCMDResult,
    testing::Values(ResultCase{"RunsToItsEnd", "MOVE reg[0x40], 1\nEND", true, "0x0"},
                    ResultCase{"BadOpcode", ".byte 0x00", false, "0x81"},
                    ResultCase{"NotSupported", ".byte 0x53", false, "0x82"}),
    [](const testing::TestParamInfo<ResultCase>& test) { return test.param.name; });

TEST(ExecCMD, AbsentTableRunsNothingAndSucceeds)
{
    InstallWithTables({});
    CImageTestDevice device;
    CommandTableContext context;
    EXPECT_TRUE(VANTABIOS_ExecCMD(&device, context, 33));
    EXPECT_EQ(LogLines("(Debug) VANTABIOS_ExecCMD(), tblIndex = 33, result = 0x0").size(), 1u);
}

TEST(ExecCMD, WithoutAnImageTheCommandRegisterIsRestored)
{
    pravik::test::InstallImageMachine({});
    CImageTestDevice device;
    CommandTableContext context;
    EXPECT_FALSE(VANTABIOS_ExecCMD(&device, context, 0));
    EXPECT_EQ(LogLines("(Error) VANTABIOS_ExecCMD(), cannot find valid VBIOS ROM image for the "
                       "target device.")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("tblIndex").empty());
    EXPECT_EQ(CommandWrites().size(), 2u);
    EXPECT_EQ(device.ReadPCIReg32(4), pravik::test::kInitialCommand);
}

// The tables see their parameter blocks; what a table leaves in dword 0 is a read clock.
TEST(ExecCMD, WrappersFillTheirParameterBlocks)
{
    InstallWithTables({{0, "MOVE reg[0x40], ps[0]\nMOVE reg[0x41], ps[1]\nEND"},
                       {10, "MOVE reg[0x42], ps[0]\nEND"},
                       {11, "MOVE reg[0x43], ps[0]\nEND"},
                       {47, "MOVE reg[0x44], ps[0]\nMOVE ps[0], 0x9C40\nEND"},
                       {48, "MOVE ps[0], 0x7530\nEND"},
                       {57, "MOVE reg[0x45], ps[0]\nMOVE reg[0x46], ps[1]\nEND"},
                       {67, "MOVE reg[0x47], ps[0]\nEND"}});
    CImageTestDevice device;
    device.MMRegWrite32(0x44, 0xFFFF);
    device.MMRegWrite32(0x45, 0xFFFF);
    device.MMRegWrite32(0x46, 0xFFFF);
    EXPECT_TRUE(VANTABIOS_ASIC_Init(&device, 60000, 90000));
    EXPECT_EQ(device.MMRegRead32(0x40), 60000u);
    EXPECT_EQ(device.MMRegRead32(0x41), 90000u);
    EXPECT_TRUE(VANTABIOS_SetEngineClock(&device, 61000));
    EXPECT_EQ(device.MMRegRead32(0x42), 61000u);
    EXPECT_TRUE(VANTABIOS_SetMemoryClock(&device, 91000));
    EXPECT_EQ(device.MMRegRead32(0x43), 91000u);
    std::uint32_t clock = 1;
    EXPECT_TRUE(VANTABIOS_GetMemoryClock(&device, &clock));
    EXPECT_EQ(clock, 40000u);
    EXPECT_EQ(device.MMRegRead32(0x44), 0u) << "dword 0 starts at 0";
    EXPECT_TRUE(VANTABIOS_GetEngineClock(&device, &clock));
    EXPECT_EQ(clock, 30000u);
    EXPECT_TRUE(VANTABIOS_SpeedFanControlTable(&device));
    EXPECT_EQ(device.MMRegRead32(0x45), 0u);
    EXPECT_EQ(device.MMRegRead32(0x46), 0u);
    EXPECT_TRUE(VANTABIOS_SetVoltage(&device, 1, 1150));
    EXPECT_EQ(device.MMRegRead32(0x47), 1u | 0u << 8 | 1150u << 16);
    EXPECT_TRUE(VANTABIOS_SetVoltageByIndex(&device, 4, 3));
    EXPECT_EQ(device.MMRegRead32(0x47), 4u | 6u << 8 | 3u << 16);
}

TEST(ExecCMD, FailedClockReadLeavesTheClock)
{
    InstallWithTables({{48, "MOVE ps[0], 0x7530\n.byte 0x53"}});
    CImageTestDevice device;
    std::uint32_t clock = 5;
    EXPECT_FALSE(VANTABIOS_GetEngineClock(&device, &clock));
    EXPECT_EQ(clock, 5u);
}

TEST(PostVBIOS, RunsASICInitWithTheDefaultClocksThenTheFanTable)
{
    InstallWithTables({{0, "MOVE reg[0x40], ps[0]\nMOVE reg[0x41], ps[1]\nEND"},
                       {57, "MOVE reg[0x45], 0x57\nEND"}});
    CImageTestDevice device;
    EXPECT_TRUE(device.PostASICIfNeeded());
    EXPECT_EQ(device.MMRegRead32(0x40), 60000u);
    EXPECT_EQ(device.MMRegRead32(0x41), 90000u);
    EXPECT_EQ(device.MMRegRead32(0x45), 0x57u);
    EXPECT_EQ(LogLines("(Debug) Default ENG = 60000").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) Default MEM = 90000").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) ASIC init ret = 1").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) Speed fan control table = 1").size(), 1u);
    EXPECT_EQ(LogLines("CGraphicsDevice::PostVBIOS() - done").size(), 1u);
}

TEST(PostVBIOS, FailedASICInitFailsThePost)
{
    InstallWithTables({{0, ".byte 0x00"}, {57, "MOVE reg[0x45], 0x57\nEND"}});
    CImageTestDevice device;
    EXPECT_FALSE(device.PostVBIOS());
    EXPECT_EQ(LogLines("(Error) CGraphicsDevice::PostVBIOS() - VANTABIOS_ASIC_Init() failed.").size(),
              1u);
    EXPECT_EQ(device.MMRegRead32(0x45), 0u) << "the fan table does not run";
}

TEST(PostVBIOS, FailedFanTableOnlyWarns)
{
    InstallWithTables({{57, ".byte 0x53"}});
    CImageTestDevice device;
    EXPECT_TRUE(device.PostVBIOS());
    EXPECT_EQ(LogLines("(Warning) CGraphicsDevice::PostVBIOS() - VANTABIOS_SpeedFanControlTable() "
                       "failed.")
                  .size(),
              1u);
}

TEST(PostVBIOS, NeedsAnImage)
{
    pravik::test::InstallImageMachine({});
    CImageTestDevice device;
    EXPECT_FALSE(device.PostVBIOS());
    EXPECT_EQ(LogLines("(Error) CGraphicsDevice::PostVBIOS() - valid ROM image not discovered. "
                       "Failed to initialize ASIC.")
                  .size(),
              1u);
}

}  // namespace
