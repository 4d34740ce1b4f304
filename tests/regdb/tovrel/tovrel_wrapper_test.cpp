#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/regdb/tovrel/tovrel_manager.h"
#include "pravik/regdb/tovrel/tovrel_wrapper.h"
#include "tests/regdb/tovrel/tovrel_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::ChipWithRegisters;
using pravik::test::ReadFile;
using pravik::test::WriteFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr std::uint32_t kVendor = 0x1002;
constexpr std::uint32_t kMorvane = 0x6700;   // ASIC code 57: morvane.tovrel
constexpr std::uint32_t kMorvaneToo = 0x6701;

const char* const kRegisters = R"(
REG_A <GPUF0REG:0x1234> 32 { FLD 15:8 ALPHA { "OFF", "ON", "X" = 3 } R W; LOW 3:0 NUM; };
MULTI <GPUF0REG:0x10, 0x20> <TESTIND:0x4> <GPUF0REG:0x30> 32 { DUP 1:0 NUM; DUP 3:2 ALPHA { "A" }; };
T_INDEX <GPUF0REG:0x0038> 32 { T_INDEX 7:0 INDEX = TESTIND; };
T_DATA <GPUF0REG:0x003C> 32 { T_DATA 31:0 DATA = TESTIND; };
)";

std::string ChipText()
{
    return ChipWithRegisters(kRegisters);
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class TovrelWrapperTest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFile("chip.tovrel", ChipText());
        CaptureStdout();
        loaded = wrapper.LoadFile("chip.tovrel");
        GetCapturedStdout();
        ASSERT_TRUE(loaded);
    }

    CTovrelWrapper wrapper;
    bool loaded = false;
};

TEST(TovrelWrapperPath, TovrelPathNamesTheDirectoryOfTheChipFiles)
{
    struct Case {
        const char* directory;
        std::string path;
    };
    const Case cases[] = {
        {nullptr, "morvane.tovrel"},
        {"", "morvane.tovrel"},
        {"/data/regs", "/data/regs/morvane.tovrel"},
        {"/data/regs/", "/data/regs/morvane.tovrel"},
        {"c:\\regs\\", "c:\\regs\\morvane.tovrel"},
    };
    for (const Case& c : cases) {
        if (c.directory == nullptr) {
            unsetenv("TOVRELPATH");
        } else {
            setenv("TOVRELPATH", c.directory, 1);
        }
        EXPECT_EQ(CTovrelWrapper::ChipFilePath(kVendor, kMorvane), c.path);
    }
    EXPECT_EQ(CTovrelWrapper::ChipFilePath(kVendor, 0x4136), std::nullopt);  // code 22 has no file
    EXPECT_EQ(CTovrelWrapper::ChipFilePath(0x1234, kMorvane), std::nullopt);
}

TEST(TovrelManager, DevicesOfOneChipShareOneParse)
{
    std::filesystem::create_directory("regs");
    WriteFile("regs/morvane.tovrel", ChipText());
    setenv("TOVRELPATH", "regs", 1);
    CTovrelManager manager;
    CaptureStdout();
    CTovrelWrapper* first = manager.GetWrapper(kVendor, kMorvane, "");
    CTovrelWrapper* again = manager.GetWrapper(kVendor, kMorvane, "");
    CTovrelWrapper* sibling = manager.GetWrapper(kVendor, kMorvaneToo, "");
    const std::string output = GetCapturedStdout();
    EXPECT_EQ(CountOf(output, "'regs/morvane.tovrel' opened successfully!!!"), 1u) << output;
    EXPECT_EQ(first, again);
    ASSERT_NE(first, sibling);
    EXPECT_EQ(first->GetChip(), sibling->GetChip());
    EXPECT_EQ(sibling->GetDeviceID(), kMorvaneToo);
    std::uint32_t offset = 0;
    EXPECT_TRUE(sibling->GetRegisterOffset("GPUF0REG", "REG_A", &offset, 0));
    EXPECT_EQ(offset, 0x1234u);
    EXPECT_EQ(CTovrelManager::Instance(), CTovrelManager::Instance());
}

TEST(TovrelManager, LoadFailuresThrowOnEveryCall)
{
    unsetenv("TOVRELPATH");
    CTovrelManager manager;
    const std::string byIds = "failed to open TOVREL by PCI vendor/device ID (not recongized)";
    struct Case {
        std::uint32_t vendor;
        std::uint32_t device;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {kVendor, 0x0001, "", byIds},           // no ASIC table row
        {kVendor, 0x4136, "", byIds},           // a code without a chip file
        {kVendor, kMorvane, "", byIds},         // morvane.tovrel is not in the working directory
        {kVendor, kMorvane, "none.tovrel", "failed to open TOVREL file :none.tovrel"},
    };
    for (const Case& c : cases) {
        for (int call = 0; call < 2; ++call) {
            CaptureStdout();
            try {
                manager.GetWrapper(c.vendor, c.device, c.path);
                ADD_FAILURE() << "no exception for device " << c.device;
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(error.what(), c.message);
            }
            GetCapturedStdout();
        }
    }
    WriteFile("morvane.tovrel", ChipText());
    CaptureStdout();
    EXPECT_NE(manager.GetWrapper(kVendor, kMorvane, ""), nullptr);
    EXPECT_THAT(GetCapturedStdout(), HasSubstr("'morvane.tovrel' opened successfully!!!"));
}

TEST_F(TovrelWrapperTest, RegisterOffsetsByInstanceIgnoringCase)
{
    CToolLog::Instance()->SetVerbosity(2);
    std::uint32_t offset = 0;
    EXPECT_TRUE(wrapper.GetRegisterOffset("gpuf0reg", "reg_a", &offset, 0));
    EXPECT_EQ(offset, 0x1234u);
    EXPECT_TRUE(wrapper.GetRegisterOffset("GPUF0REG", "MULTI", &offset, 1));
    EXPECT_EQ(offset, 0x20u);
    EXPECT_TRUE(wrapper.GetRegisterOffset("GPUF0REG", "Multi", &offset, 2));
    EXPECT_EQ(offset, 0x30u);
    EXPECT_TRUE(wrapper.GetRegisterOffset("TESTIND", "MULTI", &offset, 0));
    EXPECT_EQ(offset, 0x4u);
    offset = 7;
    EXPECT_FALSE(wrapper.GetRegisterOffset("GPUF0REG", "MULTI", &offset, 3));
    EXPECT_FALSE(wrapper.GetRegisterOffset("TESTIND", "REG_A", &offset, 0));
    EXPECT_FALSE(wrapper.GetRegisterOffset("GPUF0REG", "BAD_STRING", &offset, 0));
    EXPECT_EQ(offset, 7u);
    EXPECT_THAT(ReadFile("TOOL.LOG"), HasSubstr("(Warning) CTovrelWrapper::GetRegisterOffset() - register in reg space "
                                                "\"GPUF0REG\" and register name \"MULTI\" could not be identified"));
}

TEST_F(TovrelWrapperTest, FieldBitsAndValueNames)
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    EXPECT_TRUE(wrapper.GetFieldBits("GPUF0REG", "REG_A", "fld", &low, &high));
    EXPECT_EQ(low, 8u);
    EXPECT_EQ(high, 15u);
    EXPECT_FALSE(wrapper.GetFieldBits("GPUF0REG", "REG_A", "NONE", &low, &high));

    std::vector<FieldValueEntry> values;
    ASSERT_TRUE(wrapper.GetFieldValues("GPUF0REG", "REG_A", "FLD", values));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].name, "ON");
    EXPECT_EQ(values[1].value, 1u);
    EXPECT_FALSE(wrapper.GetFieldValues("GPUF0REG", "REG_A", "LOW", values));
    EXPECT_FALSE(wrapper.GetFieldValues("GPUF0REG", "MULTI", "DUP", values));
    EXPECT_TRUE(values.empty());
}

TEST_F(TovrelWrapperTest, AddressSpacesForTheExpressions)
{
    WriteFile("spaces.tovrel", std::string(R"(SECTION_START CHIP_INFO DESCRIPTION = "d"; RELEASE = "r"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE gpuf0pcie { TYPE = CFG; DESCRIPTION = "c"; SIZE = 256; BASE = FIXED 0; IRQ = NONE; IRQ_DEFAULT = DISABLE; };
  CHIP_SPACE GpuBlockIo { TYPE = IO; DESCRIPTION = "i"; SIZE = 256; BASE = FIXED 0; };
  CHIP_SPACE HIDDEN { TYPE = MM; DESCRIPTION = "h"; SIZE = 256; BASE = FIXED 0; DOC_TOKEN = "none"; };
  CHIP_SPACE none { TYPE = MM; DESCRIPTION = "n"; SIZE = 256; BASE = FIXED 0; };
  CHIP_SPACE NOINDEX { TYPE = INT; SIZE = 256; DATA_FLD_NAME = "D"; };
SECTION_END
)"));
    CTovrelWrapper spaces;
    CaptureStdout();
    ASSERT_TRUE(spaces.LoadFile("spaces.tovrel"));
    GetCapturedStdout();
    std::vector<AddressSpaceInfo> infos;
    ASSERT_TRUE(spaces.GetAddressSpaces(infos));
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].name, "GPUF0PCIE");
    EXPECT_EQ(infos[0].kind, AddressSpaceInfo::kConfiguration);
    EXPECT_EQ(infos[1].name, "GPUBLOCKIO");
    EXPECT_EQ(infos[1].kind, AddressSpaceInfo::kIo);
    EXPECT_EQ(infos[2].kind, AddressSpaceInfo::kIndirect);
    EXPECT_EQ(infos[2].indexRegister, "BAD_STRING");
    EXPECT_EQ(infos[2].indexField, "BAD_STRING");
    EXPECT_EQ(infos[2].dataField, "D");
    EXPECT_EQ(infos[2].indexRegisterSpace, "GPUF0REG");

    ASSERT_TRUE(wrapper.GetAddressSpaces(infos));
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].kind, AddressSpaceInfo::kMemoryMapped);
    EXPECT_EQ(infos[1].indexRegister, "T_INDEX");
    EXPECT_EQ(infos[1].dataRegister, "T_DATA");
}

TEST(TovrelWrapperLoad, RegistersAreFoundByNameAmongManyInBlockOrder)
{
    // Names that differ in case only are one name; the first register, in block and file
    // order, with an instance in the space is the one.
    std::string text = std::string(pravik::test::kChipHeader) +
                       "SECTION_START BLOCK_INFO BLOCK_NAME = \"ONE\"; DESCRIPTION = \"1\"; SECTION_END\n"
                       "SECTION_START BLOCK_REGISTERS\n"
                       "  dup <TESTIND:0x8> 32 { F 0:0 NUM; };\n"
                       "  DUP <GPUF0REG:0x40> 32 { F 0:0 NUM; };\n";
    for (int i = 0; i < 300; ++i) {
        text += "  R" + std::to_string(i) + " <GPUF0REG:" + std::to_string(0x1000 + 4 * i) + "> 32 { F 0:0 NUM; };\n";
    }
    text += "SECTION_END\nSECTION_START BLOCK_INFO BLOCK_NAME = \"TWO\"; DESCRIPTION = \"2\"; SECTION_END\n"
            "SECTION_START BLOCK_REGISTERS\n  Dup <GPUF0REG:0x50> <TESTIND:0xC> 32 { G 0:0 NUM; };\nSECTION_END\n";
    WriteFile("many.tovrel", text);
    CTovrelWrapper wrapper;
    CaptureStdout();
    ASSERT_TRUE(wrapper.LoadFile("many.tovrel")) << GetCapturedStdout();
    GetCapturedStdout();
    std::uint32_t offset = 0;
    EXPECT_TRUE(wrapper.GetRegisterOffset("GPUF0REG", "dUp", &offset, 0));
    EXPECT_EQ(offset, 0x40u);
    EXPECT_TRUE(wrapper.GetRegisterOffset("TESTIND", "DUP", &offset, 0));
    EXPECT_EQ(offset, 0x8u);
    std::uint32_t low = 1;
    std::uint32_t high = 1;
    EXPECT_FALSE(wrapper.GetFieldBits("GPUF0REG", "DUP", "G", &low, &high));
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(wrapper.GetRegisterOffset("gpuf0reg", "r" + std::to_string(i), &offset, 0)) << i;
        ASSERT_EQ(offset, 0x1000u + 4 * i);
    }
    EXPECT_FALSE(wrapper.GetRegisterOffset("GPUF0REG", "R300", &offset, 0));
}

TEST(TovrelWrapperLoad, FailedLoadLeavesNoChip)
{
    WriteFile("broken.tovrel", "SECTION_START CHIP_INFO DESCRIPTION");
    CTovrelWrapper wrapper;
    CaptureStdout();
    EXPECT_FALSE(wrapper.LoadFile("broken.tovrel"));
    EXPECT_THAT(GetCapturedStdout(), HasSubstr("ERROR Opening 'broken.tovrel'!!!"));
    EXPECT_FALSE(wrapper.IsLoaded());
    std::vector<AddressSpaceInfo> infos;
    EXPECT_FALSE(wrapper.GetAddressSpaces(infos));
    std::uint32_t offset = 0;
    EXPECT_FALSE(wrapper.GetRegisterOffset("GPUF0REG", "REG_A", &offset, 0));
}

}  // namespace
