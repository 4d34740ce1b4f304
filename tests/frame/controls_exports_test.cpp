// The small-control exports over scripted display, VIP, PCIe and BACO controls of the test
// family: the display items and stubs, the VIP ranges, the PCIe item codes by family, the
// second BACO toggle and the serial-id exports of a device without the control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pravik/base/device_registry.h"
#include "pravik/device/controls/baco_control.h"
#include "pravik/device/controls/display_control.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/vip_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;

constexpr std::uint32_t kUntouchedControlValue = 0xCAFE;
constexpr std::uint16_t kBorrakTestId = 0x6781;
constexpr std::uint16_t kVarrowTestId = 0x6642;

const bool g_registered =
    pravik::RegisterDeviceFactory(kBorrakTestId, pravik::CreateFamilyDevice<CRegisterTestDevice>) &&
    pravik::RegisterDeviceFactory(kVarrowTestId, pravik::CreateFamilyDevice<CRegisterTestDevice>);

std::vector<std::string>& Calls()
{
    return FamilyScript().controlCalls;
}

class CScriptedDisplay : public CDisplayControl {
public:
    using CDisplayControl::CDisplayControl;

    bool DisplayGetStatus(std::uint32_t statusId, std::uint32_t* value) override
    {
        Calls().push_back("DisplayGetStatus(" + std::to_string(statusId) + ")");
        *value = 5;
        return true;
    }
};

class CScriptedVIP : public CVIPControl {
public:
    using CVIPControl::CVIPControl;

    bool Init() override { return true; }
    bool RegRead(std::uint8_t vipDevice, std::uint32_t reg, std::uint32_t* value) override
    {
        *value = vipDevice * 0x1000u + reg;
        return true;
    }
    bool RegWrite(std::uint8_t vipDevice, std::uint32_t reg, std::uint32_t value) override
    {
        Calls().push_back("RegWrite(" + std::to_string(vipDevice) + ", " + std::to_string(reg) +
                          ", " + std::to_string(value) + ")");
        return true;
    }
};

class CScriptedPCIE : public CPCIEControl {
public:
    using CPCIEControl::CPCIEControl;

    bool GetDebugStatus(std::uint32_t code, std::uint32_t* value) override
    {
        Calls().push_back("GetDebugStatus(" + std::to_string(code) + ")");
        *value = 40 + code;
        return true;
    }
    std::uint32_t SetDebugControl(std::uint32_t code, std::uint32_t value) override
    {
        Calls().push_back("SetDebugControl(" + std::to_string(code) + ", " + std::to_string(value) +
                          ")");
        return 1;
    }
    std::uint32_t ReadPCIEIndReg(std::uint32_t) override { return 0; }
    void WritePCIEIndReg(std::uint32_t, std::uint32_t) override {}
    std::uint32_t ReadPCIEPortReg(std::uint32_t) override { return 0; }
    void WritePCIEPortReg(std::uint32_t, std::uint32_t) override {}
};

// Entries with options fail when the first option is 0; every exit succeeds.
class CScriptedBaco : public CBacoControl {
public:
    using CBacoControl::CBacoControl;

    bool Enable2(std::uint32_t a, std::uint32_t b, std::uint32_t c) override
    {
        Calls().push_back("Enable2(" + std::to_string(a) + ", " + std::to_string(b) + ", " +
                          std::to_string(c) + ")");
        return a != 0;
    }
    bool Enable() override { return true; }
    bool Disable() override { return true; }
    bool DisableWithChipInit() override
    {
        Calls().push_back("DisableWithChipInit()");
        return true;
    }
    bool Capable() override { return true; }
    bool Status() override { return false; }
};

DeviceHandle StartWithControls(std::uint16_t deviceId = kRegisterTestId)
{
    GraphicsFamilyScript& script = FamilyScript();
    script.makeDisplayControl = [](CGraphicsDevice* d) {
        return std::make_unique<CScriptedDisplay>(d);
    };
    script.makeVIPControl = [](CGraphicsDevice* d) { return std::make_unique<CScriptedVIP>(d); };
    script.makePCIEControl = [](CGraphicsDevice* d) { return std::make_unique<CScriptedPCIE>(d); };
    script.makeBacoControl = [](CGraphicsDevice* d) { return std::make_unique<CScriptedBaco>(d); };
    TestGpu gpu;
    gpu.deviceId = deviceId;
    StartWithGpu(gpu);
    return HandleAt();
}

std::string LastError()
{
    char text[128] = "";
    PRAVIK_GetLastErrorMessage(text, sizeof text);
    return text;
}

TEST(ControlsExports, DisplayItemsAndStubs)
{
    const DeviceHandle handle = StartWithControls();
    std::uint32_t value = kUntouchedControlValue;
    ASSERT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 5u);
    ASSERT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u) << "item 2 is 1 only for a status of 1";
    value = kUntouchedControlValue;
    EXPECT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 3, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedControlValue);
    EXPECT_EQ(PRAVIK_DISPLAY_GetDisplayPipes(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_DISPLAY_QueryStutterMode(handle), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(Calls(), ElementsAre("DisplayGetStatus(1)", "DisplayGetStatus(2)"));
    EXPECT_EQ(LastError(), "");
}

TEST(ControlsExports, DisplayStubsWithoutAControlLeaveTheLastError)
{
    StartWithGpu();
    EXPECT_EQ(PRAVIK_DISPLAY_GetDisplayPipes(HandleAt()), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LastError(), "Display control not supported on this device");
}

TEST(ControlsExports, VipDevicesAndRegistersOutsideTheirRangesAreRefused)
{
    const DeviceHandle handle = StartWithControls();
    EXPECT_EQ(PRAVIK_VIP_Init(handle), PRAVIK_RESULT_OK);
    std::uint32_t value = kUntouchedControlValue;
    ASSERT_EQ(PRAVIK_VIP_RegRead(handle, 3, 0xFFF, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x3FFFu);
    value = kUntouchedControlValue;
    EXPECT_EQ(PRAVIK_VIP_RegRead(handle, 4, 0, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VIP_RegWrite(handle, 0, 0x1000, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VIP_RegWrite(handle, 260, 0, 1), PRAVIK_RESULT_FAILED) << "no byte alias";
    EXPECT_EQ(PRAVIK_VIP_RegWrite(handle, 2, 0x10, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, kUntouchedControlValue);
    EXPECT_THAT(Calls(), ElementsAre("RegWrite(2, 16, 7)"));
    EXPECT_EQ(LogLines("PRAVIK_ERROR : PRAVIK_VIP_").size(), 3u);
}

// Items without a code reach nothing; item 8 is code 5 on Gorvale-family and Varrow devices.
TEST(ControlsExports, PcieItemsToCodes)
{
    ASSERT_TRUE(g_registered);
    const DeviceHandle handle = StartWithControls();
    std::uint32_t value = kUntouchedControlValue;
    for (std::uint32_t item : {4u, 6u, 8u, 9u, 11u, 12u, 15u}) {
        EXPECT_EQ(PRAVIK_PCIE_GetDebugStatus(handle, item, &value), PRAVIK_RESULT_FAILED) << item;
    }
    EXPECT_EQ(value, kUntouchedControlValue);
    ASSERT_EQ(PRAVIK_PCIE_GetDebugStatus(handle, 5, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 44u);
    ASSERT_EQ(PRAVIK_PCIE_GetDebugStatus(handle, 14, &value), PRAVIK_RESULT_OK);
    for (std::uint32_t item : {0u, 5u, 7u, 10u, 13u, 14u, 16u}) {
        EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, item, 1), PRAVIK_RESULT_FAILED) << item;
    }
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 8, 16), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 15, 2), PRAVIK_RESULT_OK);
    EXPECT_THAT(Calls(), ElementsAre("GetDebugStatus(4)", "GetDebugStatus(8)",
                                     "SetDebugControl(2, 16)", "SetDebugControl(6, 2)"));
}

// Item 8 and item 12 both change the link width by the second method there.
void ExpectLinkWidthByTheSecondMethod(std::uint16_t deviceId)
{
    ASSERT_TRUE(g_registered);
    const DeviceHandle handle = StartWithControls(deviceId);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 8, 4), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 12, 4), PRAVIK_RESULT_OK);
    EXPECT_THAT(Calls(), ElementsAre("SetDebugControl(5, 4)", "SetDebugControl(5, 4)"));
}

TEST(ControlsExports, PcieLinkWidthOfAGorvaleFamilyDeviceIsCodeFive)
{
    ExpectLinkWidthByTheSecondMethod(kBorrakTestId);
}

TEST(ControlsExports, PcieLinkWidthOfAVarrowDeviceIsCodeFive)
{
    ExpectLinkWidthByTheSecondMethod(kVarrowTestId);
}

// The options reach the entry; a failed entry still waits and leaves, and the toggle says 1.
TEST(ControlsExports, SecondBacoToggleLeavesAfterAFailedEntry)
{
    const DeviceHandle handle = StartWithControls();
    const std::uint64_t start = pravik::sim::ActiveMachine()->Clock().Now();
    EXPECT_EQ(PRAVIK_BACO_Toggle2(handle, 1, 2, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_BACO_Toggle2(handle, 0, 5, 6), PRAVIK_RESULT_FAILED);
    EXPECT_GE(pravik::sim::ActiveMachine()->Clock().Now() - start,
              2 * pravik::sim::VirtualClock::kFrequency)
        << "a second each";
    EXPECT_THAT(Calls(), ElementsAre("Enable2(1, 2, 3)", "DisableWithChipInit()",
                                     "Enable2(0, 5, 6)", "DisableWithChipInit()"));
    std::uint32_t state = 0;
    ASSERT_EQ(PRAVIK_BACO_Status(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 2u);
}

TEST(ControlsExports, SerialIdWithoutAControlIsThree)
{
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    const std::size_t lines = LogLines().size();
    std::uint32_t count = kUntouchedControlValue;
    char text[8] = "x";
    std::uint8_t byte = 0xCA;
    EXPECT_EQ(PRAVIK_SID_GetNoOfFields(handle, &count), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_SID_GetFieldName(handle, 0, text, sizeof text), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_SID_GetFieldValue(handle, 0, text, sizeof text), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_SID_GetSerialIdDataSizeInBytes(handle, &count), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_SID_GetSerialIDData(handle, 0, &byte), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(count, kUntouchedControlValue);
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(byte, 0xCA);
    EXPECT_EQ(PRAVIK_SID_GetNoOfFields(0, &count), PRAVIK_RESULT_FAILED) << "the NULL handle";
    EXPECT_EQ(LogLines().size(), lines);
}

}  // namespace
