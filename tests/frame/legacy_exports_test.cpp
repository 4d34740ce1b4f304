// The plain names of the older interface over the test family's scripted voltage, thermal and
// current controls: the legacy voltage flags, the inverted list and fan-control senses, the
// forms that return a value, and the fixed values; the memory-controller forwarders over a
// scripted memory-controller control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "tests/support/forwarder_cases.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_memory_controls.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr double kUntouchedLegacyVolts = -7.0;

// A device of the test family with a hardware voltage control on every rail reading volts, and
// the thermal control given; the calls of the start are left out.
DeviceHandle Start(double volts, const std::optional<ThermalScript>& thermal = std::nullopt)
{
    GraphicsFamilyScript::VoltageScript voltage;
    voltage.rails.fill(true);
    voltage.volts.fill(volts);
    FamilyScript().hardwareVoltage = voltage;
    PowerScript().thermal = thermal;
    StartWithGpu();
    FamilyScript().controlCalls.clear();
    return HandleAt();
}

struct FlagCase {
    std::uint32_t legacyFlags;
    const char* read;  // the hardware control's read, none for a flag that selects no rail
};

TEST(LegacyExports, VoltageFlagsSelectOneRailByTheirLow12Bits)
{
    const DeviceHandle handle = Start(1.25);
    const FlagCase cases[] = {{0x20, "hardware GetVDDC()"},     {0x40, "hardware GetMVDDC()"},
                              {0x80, "hardware GetMVDDQ()"},    {0x100, "hardware GetVDDCI()"},
                              {0x1100, "hardware GetVDDCI()"},  {0x200, "hardware GetVDDNB"},
                              {0x60, nullptr},                  {0x0, nullptr},
                              {0x400, nullptr},                 {0x1000, nullptr}};
    for (const FlagCase& c : cases) {
        FamilyScript().controlCalls.clear();
        double volts = kUntouchedLegacyVolts;
        const ExportResult result = GetVoltage(handle, &volts, c.legacyFlags);
        if (c.read == nullptr) {
            EXPECT_EQ(result, PRAVIK_RESULT_FAILED) << c.legacyFlags;
            EXPECT_EQ(volts, kUntouchedLegacyVolts) << c.legacyFlags;
            EXPECT_THAT(ControlCalls(), IsEmpty()) << c.legacyFlags;
            continue;
        }
        EXPECT_EQ(result, PRAVIK_RESULT_OK) << c.legacyFlags;
        EXPECT_DOUBLE_EQ(volts, 1.25) << c.legacyFlags;
        ASSERT_FALSE(ControlCalls().empty()) << c.legacyFlags;
        EXPECT_THAT(ControlCalls().front(), StartsWith(c.read)) << c.legacyFlags;
    }
}

TEST(LegacyExports, SetVoltageReadsTheRailBackOnlyAfterASet)
{
    const DeviceHandle handle = Start(1.1);
    double readBack = kUntouchedLegacyVolts;
    EXPECT_EQ(SetVoltage(handle, 1.2, &readBack, 0x100), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(readBack, 1.1);
    EXPECT_THAT(ControlCalls(), ElementsAre("hardware SetVDDCI(1.2)", "hardware GetVDDCI()"));

    EXPECT_EQ(SetVoltage(handle, 1.2, &readBack, 0x60), PRAVIK_RESULT_FAILED);
    FamilyScript().hardwareVoltage->setsSucceed = false;
    FamilyScript().controlCalls.clear();
    readBack = kUntouchedLegacyVolts;
    EXPECT_EQ(SetVoltage(handle, 1.2, &readBack, 0x20), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(readBack, kUntouchedLegacyVolts);
    for (const std::string& call : ControlCalls()) {
        EXPECT_THAT(call, testing::Not(StartsWith("hardware GetVDDC"))) << "nothing read back";
    }
}

TEST(LegacyExports, FanAndTemperatureFormsReturnTheirValues)
{
    ThermalScript thermal;
    thermal.remoteSensor = true;
    thermal.fanControl = true;
    thermal.remote = 61.5;
    thermal.fanSpeed = 0x1A2;
    thermal.rpm = 0x12345;
    thermal.manual = true;
    const DeviceHandle handle = Start(1.0, thermal);
    EXPECT_EQ(GetFanSpeed(handle), 0xA2) << "the byte the family export writes";
    EXPECT_EQ(GetRPMs(handle), 0x12345u) << "all 32 bits";
    EXPECT_DOUBLE_EQ(GetRemoteTemperature(handle), 61.5);
    EXPECT_EQ(GetManualFanSpeedControl(handle), 1u) << "1: under manual control";

    FamilyScript().controlCalls.clear();
    EXPECT_EQ(SetManualFanSpeedControl(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(SetManualFanSpeedControl(handle, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), ElementsAre("SetManualRPMControl(1)", "SetManualRPMControl(1)",
                                            "SetManualRPMControl(0)"))
        << "the getter's sense: non-zero selects manual control";

    PowerScript().thermal->manual = false;
    EXPECT_EQ(GetManualFanSpeedControl(handle), 0u);
}

TEST(LegacyExports, ValueFormsGiveZeroWhenTheirExportFails)
{
    const DeviceHandle handle = Start(1.0);
    EXPECT_EQ(GetFanSpeed(handle), 0);
    EXPECT_EQ(GetRPMs(handle), 0u);
    EXPECT_EQ(GetRemoteTemperature(handle), 0.0);
    EXPECT_EQ(GetManualFanSpeedControl(handle), 0u);
    EXPECT_EQ(GetCurrent(handle, 0), 0.0);
    EXPECT_EQ(GetDeviceID(0x1234), 0u);
    EXPECT_EQ(MMRegRead32(0x1234, kApertureScratch), 0u);
}

TEST(LegacyExports, DeviceIdAndRegisterReadReturnTheirValues)
{
    const DeviceHandle handle = Start(1.0);
    std::uint32_t id = 0;
    ASSERT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_DEVICE_ID, &id), PRAVIK_RESULT_OK);
    EXPECT_EQ(GetDeviceID(handle), id);
    ASSERT_EQ(PRAVIK_MMRegWrite32(handle, kApertureScratch, 0xDEADBEEF), PRAVIK_RESULT_OK);
    EXPECT_EQ(MMRegRead32(handle, kApertureScratch), 0xDEADBEEFu);
}

TEST(LegacyExports, CurrentSourcesPastThreeReadSourceZero)
{
    std::array<bool, 13> types{};
    types[1] = true;
    FamilyScript().currentDeviceTypes = types;
    FamilyScript().current = 12.5;
    const DeviceHandle handle = Start(1.0);
    EXPECT_DOUBLE_EQ(GetCurrent(handle, 3), 12.5);
    EXPECT_DOUBLE_EQ(GetCurrent(handle, 7), 12.5);
    EXPECT_DOUBLE_EQ(GetCurrent(handle, 255), 12.5);
    EXPECT_THAT(ControlCalls(), ElementsAre("GetCurrent(3)", "GetCurrent(0)", "GetCurrent(0)"));
}

TEST(LegacyExports, TheReadROMFailedListAnswersInTheOppositeSense)
{
    Start(1.0);
    std::uint32_t handles[4] = {};
    std::uint32_t count = 9;
    EXPECT_EQ(PRAVIK_GetReadROMFailedList(handles, &count), PRAVIK_RESULT_FAILED);
    count = 9;
    EXPECT_EQ(GetReadROMFailedList(handles, &count), 0u) << "an empty list";
    EXPECT_EQ(count, 0u);
    count = 9;
    EXPECT_EQ(GetROMReadFromFile(handles, &count), 0u) << "no image came from a file";
    EXPECT_EQ(count, 0u);
}

TEST(LegacyExports, MicroSecondDelayLeavesTheActiveDeviceAlone)
{
    TestGpu second;
    second.bus = 2;
    StartWithGpus({TestGpuFunction(TestGpu{}), TestGpuFunction(second)});
    std::uint32_t id = 0;
    ASSERT_EQ(PRAVIK_GetDeviceInfo(HandleAt(1), PRAVIK_DEVICE_INFO_DEVICE_ID, &id),
              PRAVIK_RESULT_OK);
    const CGraphicsDevice* active = CTool::Instance().GetActiveDevice();
    MicroSecondDelay(HandleAt(0), 10);
    MicroSecondDelay(0, 10);
    MicroSecondDelay(0x1234, 10);
    EXPECT_EQ(CTool::Instance().GetActiveDevice(), active);
}

TEST(LegacyExports, FixedValueExportsTouchNothing)
{
    Start(1.0);
    EXPECT_EQ(SetBoardID(), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(GetASICType(), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(WMLIB_GetTable(), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(SetCGPerfMonitorControl(), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(GetCGPerfMonitorStatus(), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(GetTSSCurrent(), 0.0);
    EXPECT_THAT(ControlCalls(), IsEmpty());
}

// Each memory-controller name called as its target is, with the control answering yes and no.
std::vector<ForwarderCase> McForwarders()
{
    using H = DeviceHandle;
    using V = ForwardedValues;
    // The register lists have room for two entries.
    const auto twoEntries = [](V& v) {
        v.words[6] = 2;
        return &v.words[6];
    };
    return {
        Forwards("McGetChannel", McGetChannel, PRAVIK_MC_GetChannel,
                 [](auto f, H h, V& v) { return f(h, v.text); }),
        Forwards("McSetChannel", McSetChannel, PRAVIK_MC_SetChannel,
                 [](auto f, H h, V&) { return f(h, "B2A1"); }),
        Forwards(
            "McGetAdj", McGetAdj, PRAVIK_MC_GetAdj,
            [](auto f, H h, V& v) { return f(h, &v.words[0], &v.words[1], nullptr, &v.words[3]); }),
        Forwards(
            "McSetAdj", McSetAdj, PRAVIK_MC_SetAdj,
            [](auto f, H h, V& v) { return f(h, &v.words[0], nullptr, &v.words[2], &v.words[3]); }),
        Forwards("McGetWdly", McGetWdly, PRAVIK_MC_GetWdly,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[1], &v.words[2], &v.words[3], &v.words[4],
                              nullptr, &v.words[6]);
                 }),
        Forwards("McSetWdly", McSetWdly, PRAVIK_MC_SetWdly,
                 [](auto f, H h, V& v) {
                     return f(h, nullptr, &v.words[1], &v.words[2], &v.words[3], &v.words[4],
                              &v.words[5], &v.words[6]);
                 }),
        Forwards("McGetTRxoffset", McGetTRxoffset, PRAVIK_MC_GetTRxoffset,
                 [](auto f, H h, V& v) { return f(h, &v.words[0], &v.words[1], nullptr); }),
        Forwards("McSetTRxoffset", McSetTRxoffset, PRAVIK_MC_SetTRxoffset,
                 [](auto f, H h, V& v) { return f(h, &v.words[0], nullptr, &v.words[2]); }),
        Forwards("McGetAutocal", McGetAutocal, PRAVIK_MC_GetAutocal,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[1], &v.words[2], &v.words[3], nullptr);
                 }),
        Forwards("McSetAutocal", McSetAutocal, PRAVIK_MC_SetAutocal,
                 [](auto f, H h, V& v) { return f(h, 1, 2, 3, &v.words[3], &v.words[4]); }),
        Forwards("McGetRcvdc", McGetRcvdc, PRAVIK_MC_GetRcvdc,
                 [](auto f, H h, V& v) { return f(h, &v.words[0], &v.words[1]); }),
        Forwards("McSetRcvdc", McSetRcvdc, PRAVIK_MC_SetRcvdc,
                 [](auto f, H h, V& v) { return f(h, nullptr, &v.words[1]); }),
        Forwards("McGetDrvdc", McGetDrvdc, PRAVIK_MC_GetDrvdc,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[1], &v.words[2], nullptr, &v.words[4]);
                 }),
        Forwards("McSetDrvdc", McSetDrvdc, PRAVIK_MC_SetDrvdc,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[1], &v.words[2], &v.words[3], &v.words[4]);
                 }),
        Forwards("McGetDrv", McGetDrv, PRAVIK_MC_GetDrv,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], nullptr, &v.words[2], &v.words[3], &v.words[4]);
                 }),
        Forwards("McSetDrv", McSetDrv, PRAVIK_MC_SetDrv,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[1], &v.words[2], &v.words[3], nullptr);
                 }),
        Forwards("McGetStr", McGetStr, PRAVIK_MC_GetStr,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[1], nullptr, &v.words[3], &v.words[4]);
                 }),
        Forwards("McSetStr", McSetStr, PRAVIK_MC_SetStr,
                 [](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[1], &v.words[2], nullptr, &v.words[4]);
                 }),
        Forwards("McGetTerm", McGetTerm, PRAVIK_MC_GetTerm,
                 [](auto f, H h, V& v) { return f(h, &v.words[0], &v.words[1]); }),
        Forwards("McSetTerm", McSetTerm, PRAVIK_MC_SetTerm,
                 [](auto f, H h, V& v) { return f(h, &v.words[0], nullptr); }),
        Forwards("McDecodeDrv", McDecodeDrv, PRAVIK_MC_DecodeDrv,
                 [](auto f, H h, V& v) { return f(h, 0x35, &v.words[0], &v.words[1]); }),
        Forwards("McDecodeTerm", McDecodeTerm, PRAVIK_MC_DecodeTerm,
                 [](auto f, H h, V& v) { return f(h, 0x53, &v.words[0], &v.words[1]); }),
        Forwards("McReadReg", McReadReg, PRAVIK_MC_ReadReg,
                 [](auto f, H h, V& v) { return f(h, 0x104, &v.words[0]); }),
        Forwards("McReadReg of a handle that names no device", McReadReg, PRAVIK_MC_ReadReg,
                 [](auto f, H, V& v) { return f(0x1234, 0x104, &v.words[0]); }),
        Forwards("McWriteReg", McWriteReg, PRAVIK_MC_WriteReg,
                 [](auto f, H h, V&) { return f(h, 0x108, 0x5AA5); }),
        Forwards("McRegOffToName", McRegOffToName, PRAVIK_MC_RegOffToName,
                 [](auto f, H h, V& v) { return f(h, 0x104, 1, 2, v.text); }),
        Forwards("McRegNameToOff", McRegNameToOff, PRAVIK_MC_RegNameToOff,
                 [](auto f, H h, V& v) { return f(h, "MC_SEQ_260", &v.words[0]); }),
        Forwards(
            "McGetRegList", McGetRegList, PRAVIK_MC_GetRegList,
            [=](auto f, H h, V& v) { return f(h, &v.words[0], &v.words[2], 1, twoEntries(v)); }),
        Forwards("McReadRegList", McReadRegList, PRAVIK_MC_ReadRegList,
                 [=](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[2], 3, &v.words[4], twoEntries(v));
                 }),
        Forwards("McWriteRegList", McWriteRegList, PRAVIK_MC_WriteRegList,
                 [=](auto f, H h, V& v) {
                     return f(h, &v.words[0], &v.words[2], &v.words[4], twoEntries(v));
                 }),
        Forwards("McReadRegGroup", McReadRegGroup, PRAVIK_MC_ReadRegGroup,
                 [=](auto f, H h, V& v) {
                     return f(h, 0x104, &v.words[0], &v.words[2], 1, &v.words[4], twoEntries(v));
                 }),
        Forwards("McWriteRegGroup", McWriteRegGroup, PRAVIK_MC_WriteRegGroup,
                 [=](auto f, H h, V& v) {
                     return f(h, 0x104, 0x55, &v.words[0], &v.words[2], 0, twoEntries(v));
                 }),
        Forwards("McRegOffToGroupName", McRegOffToGroupName, PRAVIK_MC_RegOffToGroupName,
                 [](auto f, H h, V& v) { return f(h, 0x104, -1, v.text); }),
        Forwards("McRegGroupNameToOff", McRegGroupNameToOff, PRAVIK_MC_RegGroupNameToOff,
                 [](auto f, H h, V& v) { return f(h, "MC_SEQ_GROUP", &v.words[0], 1); }),
        Forwards("McGetConfig", McGetConfig, PRAVIK_MC_GetConfig,
                 [](auto f, H h, V& v) { return f(h, 7, &v.words[0]); }),
        Forwards("McSetConfig", McSetConfig, PRAVIK_MC_SetConfig,
                 [](auto f, H h, V&) { return f(h, 21, 9); }),
        Forwards("McSyncMclkYclk", McSyncMclkYclk, PRAVIK_MC_SyncMclkYclk,
                 [](auto f, H h, V&) { return f(h); }),
        Forwards("McResetAsicDll", McResetAsicDll, PRAVIK_MC_ResetAsicDll,
                 [](auto f, H h, V&) { return f(h); }),
        Forwards("McHelp", McHelp, PRAVIK_MC_Help, [](auto f, H h, V&) { return f(h, 1); }),
        Forwards("McDisplaySettings", McDisplaySettings, PRAVIK_MC_DisplaySettings,
                 [](auto f, H h, V&) { return f(h); }),
        Forwards("McSetVref", McSetVref, PRAVIK_MC_SetVref,
                 [](auto f, H h, V& v) {
                     return f(h, 2, &v.words[0], &v.offsets[0], nullptr, &v.offsets[1]);
                 }),
        Forwards("McGddr5Functions", McGddr5Functions, PRAVIK_MC_Gddr5Functions,
                 [](auto f, H h, V& v) { return f(h, 17, &v.words[0], v.text); }),
        Forwards("McMiscFunctions", McMiscFunctions, PRAVIK_MC_MiscFunctions,
                 [](auto f, H h, V& v) { return f(h, 20, &v.words[0], nullptr); }),
    };
}

TEST(LegacyExports, MemoryControllerNamesActAsTheirTargets)
{
    FamilyScript().makeMcControl = [](CGraphicsDevice* device) {
        return std::make_unique<CScriptedMcControl>(device);
    };
    StartWithGpu();
    auto& control = static_cast<CScriptedMcControl&>(*DeviceAt().GetMCControl());
    const std::vector<EventSource> events = {ListEntries(control.calls), FileLines("TOOL.LOG")};
    const std::vector<ForwarderCase> cases = McForwarders();
    EXPECT_EQ(cases.size(), 43u) << "the 42 names and an unknown handle";
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "the control succeeds" : "the control fails");
        control.succeeds = succeeds;
        ExpectForwardersActAsTheirTargets(cases, HandleAt(), events);
    }
}

}  // namespace
