// The SMC exports over the test family's scripted SMC control: the flag mask, the switching
// unit table, messages with and without an argument, the save and restore pairs, the
// microcode text and the result codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedSmcValue = 0xCAFEF00D;

DeviceHandle StartWith(const std::optional<SMCScript>& script)
{
    PowerScript().smc = script;
    StartWithGpu();
    FamilyScript().controlCalls.clear();
    return HandleAt();
}

TEST(SMCExports, MonitorFlagsKeepBitsOneToSeventeen)
{
    const DeviceHandle handle = StartWith(SMCScript{});
    std::uint32_t overflow = kUntouchedSmcValue;
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(handle, 1, 0x40001), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(handle, 2, 0xFFFFFFFF), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_GetCACMonitorLog(handle, "cac.log", 0x800), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0x20002), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_EnableDPMMonitor(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_GetDPMMonitorLog(handle, "dpm.log"), PRAVIK_RESULT_OK);
    EXPECT_THAT(
        ControlCalls(),
        ElementsAre("enable_cac_monitor(1, 0)", "enable_cac_monitor(0, 262142)",
                    "get_cac_monitor_log(cac.log, 2048)", "get_dpmcac_history_table(131074)",
                    "enable_dpm_monitor(1)", "get_dpm_monitor_log(dpm.log)"));
    EXPECT_EQ(overflow, 0u);
}

TEST(SMCExports, SwitchingUnitsTwoToSixPassOthersAreOne)
{
    const DeviceHandle handle = StartWith(SMCScript{});
    for (const std::uint32_t unit : {0u, 1u, 2u, 4u, 6u, 7u}) {
        EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingDelay(handle, 30, unit), PRAVIK_RESULT_OK);
    }
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingRange(handle, 2, 5), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("ProgramSwitchingDelay(30, 1)", "ProgramSwitchingDelay(30, 1)",
                            "ProgramSwitchingDelay(30, 2)", "ProgramSwitchingDelay(30, 4)",
                            "ProgramSwitchingDelay(30, 6)", "ProgramSwitchingDelay(30, 1)",
                            "ProgramSwitchingRange(2, 5)"));
}

TEST(SMCExports, AMessageCarriesItsArgumentOnlyWithBothPointers)
{
    SMCScript script;
    script.response = 0x1234;
    const DeviceHandle handle = StartWith(script);
    std::uint32_t argument = 0x55;
    std::uint32_t response = kUntouchedSmcValue;
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5C, &argument, &response), PRAVIK_RESULT_OK);
    EXPECT_EQ(response, 0x1234u);
    response = kUntouchedSmcValue;
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5D, &argument, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5E, nullptr, &response), PRAVIK_RESULT_OK);
    EXPECT_EQ(response, kUntouchedSmcValue);
    EXPECT_THAT(ControlCalls(), ElementsAre("send_cmd(92, 85)", "send_cmd(93)", "send_cmd(94)"));

    PowerScript().smc->succeeds = false;
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5C, &argument, &response), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(response, kUntouchedSmcValue) << "a refused message writes no answer";
}

TEST(SMCExports, LoadtrimIsSavedOnlyAfterCAC)
{
    SMCScript script;
    script.savesCAC = false;
    const DeviceHandle handle = StartWith(script);
    EXPECT_EQ(PRAVIK_SMC_SaveAndDisableCACAndLoadtrim(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMC_RestoreCACAndLoadtrim(handle), PRAVIK_RESULT_FAILED);
    PowerScript().smc->savesCAC = true;
    PowerScript().smc->savesLoadtrim = false;
    EXPECT_EQ(PRAVIK_SMC_SaveAndDisableCACAndLoadtrim(handle), PRAVIK_RESULT_FAILED);
    PowerScript().smc->savesLoadtrim = true;
    EXPECT_EQ(PRAVIK_SMC_RestoreCACAndLoadtrim(handle), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("SaveAndDisableCAC()", "RestoreCAC()", "SaveAndDisableCAC()",
                            "SaveAndDisableLoadtrim()", "RestoreCAC()", "RestoreLoadtrim()"));
}

TEST(SMCExports, ReadsWriteOnlyWhenTheControlSucceeds)
{
    SMCScript script;
    script.value = 125;
    const DeviceHandle handle = StartWith(script);
    using Read = ExportResult (*)(DeviceHandle, std::uint32_t*);
    const Read reads[] = {PRAVIK_SMC_GetCACHistoryNumEntries, PRAVIK_SMC_GetDPMHistoryNumEntries,
                          PRAVIK_SMC_GetPPMStatus, PRAVIK_SMC_GetTdpLimit,
                          PRAVIK_SMC_GetNearTdpLimit};
    for (const Read read : reads) {
        std::uint32_t value = kUntouchedSmcValue;
        EXPECT_EQ(read(handle, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, 125u);
    }
    float watts = -1.0f;
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &watts), PRAVIK_RESULT_OK);
    EXPECT_EQ(watts, 125.0f);
    EXPECT_EQ(PRAVIK_SMC_IsPPMStatusAvailable(handle), PRAVIK_RESULT_OK);

    PowerScript().smc->succeeds = false;
    for (const Read read : reads) {
        std::uint32_t value = kUntouchedSmcValue;
        EXPECT_EQ(read(handle, &value), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(value, kUntouchedSmcValue);
    }
    watts = -1.0f;
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &watts), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(watts, -1.0f);
    EXPECT_EQ(PRAVIK_SMC_IsPPMStatusAvailable(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMC_SetTdpLimit(handle, 90), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 80), PRAVIK_RESULT_FAILED);
}

TEST(SMCExports, CACStateIsOneByte)
{
    SMCScript script;
    script.cacEnabled = true;
    const DeviceHandle handle = StartWith(script);
    std::uint8_t enabled[2] = {0xEE, 0xEE};
    EXPECT_EQ(PRAVIK_SMC_IsCACSMCEnabled(handle, enabled), PRAVIK_RESULT_OK);
    EXPECT_THAT(enabled, ElementsAre(1, 0xEE));
}

struct VersionCase {
    std::uint32_t first;
    std::uint32_t second;
    const char* text;
};

TEST(SMCExports, MicrocodeVersionTextIsCutAndTerminated)
{
    const DeviceHandle handle = StartWith(SMCScript{});
    for (const VersionCase& c :
         {VersionCase{0x1, 0x2A, "1.002A"}, VersionCase{0x12, 0x3, "12.0003"},
          VersionCase{0xFFFFFFFF, 0xABCDE, "FFFFFFFF.ABCDE"}}) {
        PowerScript().smc->ucodeVersion = {c.first, c.second};
        char text[32];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text), PRAVIK_RESULT_OK);
        EXPECT_STREQ(text, c.text);
    }
    PowerScript().smc->ucodeVersion = {0x1, 0x2A};
    char small[5];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, small, sizeof small), PRAVIK_RESULT_OK);
    EXPECT_STREQ(small, "1.00");
    char none[2] = "z";
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, none, 0), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(none, "z");
    PowerScript().smc->succeeds = false;
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, small, sizeof small), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(small, "1.00");
}

TEST(SMCExports, WithoutAnSMCControlEveryExportIsNotSupported)
{
    const DeviceHandle handle = StartWith(std::nullopt);
    std::uint32_t word = kUntouchedSmcValue;
    std::uint8_t byte = 0xEE;
    float watts = -1.0f;
    char text[8] = "keep";
    const ExportResult results[] = {
        PRAVIK_SMC_EnableCACMonitor(handle, 1, 0),
        PRAVIK_SMC_EnableDPMMonitor(handle, 1),
        PRAVIK_SMC_GetCACMonitorLog(handle, "a", 0),
        PRAVIK_SMC_GetDPMMonitorLog(handle, "a"),
        PRAVIK_SMC_UpdateDPMCACHistory(handle, &word, 0),
        PRAVIK_SMC_GetCACHistoryNumEntries(handle, &word),
        PRAVIK_SMC_GetDPMHistoryNumEntries(handle, &word),
        PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &watts),
        PRAVIK_SMC_SendMsg(handle, 1, &word, &word),
        PRAVIK_SMC_ProgramSwitchingDelay(handle, 1, 3),
        PRAVIK_SMC_ProgramSwitchingRange(handle, 1, 2),
        PRAVIK_SMC_IsCACSMCEnabled(handle, &byte),
        PRAVIK_SMC_IsPPMStatusAvailable(handle),
        PRAVIK_SMC_GetPPMStatus(handle, &word),
        PRAVIK_SMC_GetTdpLimit(handle, &word),
        PRAVIK_SMC_SetTdpLimit(handle, 1),
        PRAVIK_SMC_GetNearTdpLimit(handle, &word),
        PRAVIK_SMC_SetNearTdpLimit(handle, 1),
        PRAVIK_SMC_SaveAndDisableCACAndLoadtrim(handle),
        PRAVIK_SMC_RestoreCACAndLoadtrim(handle),
        PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text),
    };
    for (const ExportResult result : results) {
        EXPECT_EQ(result, PRAVIK_RESULT_NOT_SUPPORTED);
    }
    EXPECT_EQ(word, kUntouchedSmcValue);
    EXPECT_EQ(byte, 0xEE);
    EXPECT_EQ(watts, -1.0f);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(PRAVIK_SMC_SetTdpLimit(0x7777, 1), PRAVIK_RESULT_FAILED) << "no device";
}

}  // namespace
