// Every read-style export called once on every shipped machine, each call in a process of its
// own started on the machine file: it returns (within a guard the test names), and it reads on
// at least one machine, unless it is one of the exports that no shipped machine can serve,
// listed with the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/machines/read_calls_fixture.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/export_list.h"

namespace pravik::test {
namespace {

// A call that has not returned after this long spins on a register that never changes.
constexpr unsigned kGuardSeconds = 1;

// The read-style exports that fail on every shipped machine, and why: a control that only a
// later family builds, an answer the built families' controls give by design, an export that
// answers a fixed result, or a read whose input no machine or call gives.
const std::map<std::string, std::string>& FailsOnEveryMachine()
{
    static const std::string kPowerManagement =
        "what no built family's power-management control answers: "
        "the register fields and power-gating counts";
    static const std::string kRingOscillator =
        "the ring-oscillator capture: Farvale and Gorvale parts and their definition files";
    static const std::string kQvn = "the QVN PLL control: Gorvale and later families";
    static const std::string kTamselSmc =
        "the Tamsel SMC control answers no (its base answer); Farvale, Gorvale and Tezlin SMCs "
        "serve it";
    static const std::string kBuiltMcNo =
        "the built families' memory controls answer no (their base answer); Farvale and later "
        "implement it";
    static const std::string kTraining =
        "training counts and quality-check kind 0: the Farvale and Varrow EDC controls";
    static const std::string kVideoPll =
        "the UPLL's spread spectrum: the Gorvale video PLL control reads it";
    static const std::string kFixed = "answers a fixed failure by its contract";
    static const std::string kNoFile = "reads a description file that the call does not give";
    static const std::string kEmptyList =
        "an empty list (every ROM read succeeded, no ULPS) "
        "returns 1 by its contract";
    static const std::string kVidVoltage =
        "the video BIOS VID voltage control, which needs GPIO VID voltage objects that no "
        "machine's image has";
    static const std::string kNoValue =
        "the older name answers 0 here, which the test counts "
        "as no value";
    static const std::map<std::string, std::string> exports = {
        {"GetASICType", kFixed},
        {"GetCGPerfMonitorStatus", kFixed},
        {"GetManualFanSpeedControl", kNoValue},
        {"GetTSSCurrent", kFixed},
        {"GetUPLLSpreadSpectrum", kVideoPll},
        {"GetVoltage", kVidVoltage},
        {"PRAVIK_CLOCK_GetCGPerfMonitorStatus", kFixed},
        {"PRAVIK_DISPLAY_GetDisplayPipes", kFixed},
        {"PRAVIK_DISPLAY_GetEnhancedStutterModeStatus", kFixed},
        {"PRAVIK_DISPLAY_GetLegacyStutterModeStatus", kFixed},
        {"PRAVIK_DISPLAY_QueryStutterMode", kFixed},
        {"PRAVIK_GetLastErrorMessage", "there is no message while no export has failed"},
        {"PRAVIK_GetReadROMFailedList", kEmptyList},
        {"PRAVIK_GetULPSEnabledList", kEmptyList},
        {"PRAVIK_MC_GetQualityCheckControl", kTraining},
        {"PRAVIK_MC_GetQualityCheckCounter", kTraining},
        {"PRAVIK_MC_GetTrainingCount", kTraining},
        {"PRAVIK_MC_GetVrefInt", kBuiltMcNo},
        {"PRAVIK_PMM_GetRegFieldVal", kPowerManagement},
        {"PRAVIK_PM_GetPowerGatingCount", kPowerManagement},
        {"PRAVIK_QVN_GetQVNPLLSpreadSpectrum", kQvn},
        {"PRAVIK_QVX_GetUPLLSpreadSpectrum", kVideoPll},
        {"PRAVIK_RO_GetROSInstanceData", kRingOscillator},
        {"PRAVIK_RO_GetROSInstanceInfo", kRingOscillator},
        {"PRAVIK_RO_GetROSTypeConfig", kRingOscillator},
        {"PRAVIK_RO_GetROSTypeEnableCount", kRingOscillator},
        {"PRAVIK_RO_GetROSTypeInfo", kRingOscillator},
        {"PRAVIK_ReadEfuseByFile", kNoFile},
        {"PRAVIK_ReadEfuseByIndexFile", kNoFile},
        {"PRAVIK_SMBUS_MMRegRead32", "needs PRAVIK_SMBUS_DetectGPU first, by its contract"},
        {"PRAVIK_SMC_GetCACVDDCPowerConsumption", kTamselSmc},
        {"PRAVIK_VCTF_DetectVoltageControlDevice",
         "no regulator of type 0 (the call's) on the machines, and no current control answers it"},
        {"PRAVIK_VCTF_GetVoltageLegacy", kVidVoltage},
        {"PRAVIK_VCTF_VTMM_GetItemValue",
         "the VTMM control, which the device of no built family constructs"},
        {"PRAVIK_WM_GetPowerLevel", kPowerManagement},
        {"PRAVIK_WM_GetTable", kFixed},
        {"WMLIB_GetTable", kFixed},
        {"ReadEfuseByFile", kNoFile},
        {"ReadEfuseByIndexFile", kNoFile},
    };
    return exports;
}

const char* OutcomeText(CallOutcome outcome)
{
    switch (outcome) {
    case CallOutcome::kSucceeded:
        return "reads";
    case CallOutcome::kFailed:
        return "fails";
    case CallOutcome::kNoDevice:
        return "finds no device";
    case CallOutcome::kDidNotReturn:
        return "does not return";
    case CallOutcome::kCrashed:
        return "crashes";
    }
    return "?";
}

class ReadExport : public testing::TestWithParam<ReadCall> {};

TEST_P(ReadExport, ReturnsOnEveryMachineAndReadsOnOneUnlessListed)
{
    const ReadCall& read = GetParam();
    std::vector<std::string> reads;
    for (const std::string& machine : ShippedMachines()) {
        const CallOutcome outcome = RunOnMachine(machine, kGuardSeconds, [&](DeviceHandle h) {
            Reads storage;
            return read.call(h, storage) == PRAVIK_RESULT_OK;
        });
        RecordProperty(machine, OutcomeText(outcome));
        EXPECT_TRUE(outcome == CallOutcome::kSucceeded || outcome == CallOutcome::kFailed)
            << machine << ": " << OutcomeText(outcome) << " (guard " << kGuardSeconds << " s)";
        if (outcome == CallOutcome::kSucceeded) {
            reads.push_back(machine);
        }
    }
    const auto listed = FailsOnEveryMachine().find(read.exportName);
    if (listed == FailsOnEveryMachine().end()) {
        EXPECT_FALSE(reads.empty()) << "fails on every shipped machine";
    } else {
        EXPECT_THAT(reads, testing::IsEmpty())
            << "listed as failing everywhere: " << listed->second;
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, ReadExport, testing::ValuesIn(ReadCalls()),
                         [](const auto& test) { return std::string(test.param.exportName); });

// Each read-style export of the headers has one call, and the lists name only exports called.
TEST(ReadExports, EveryReadStyleExportHasItsCall)
{
    std::set<std::string> declared;
    for (const auto& [name, pointers] : DeclaredPointerParameters()) {
        if (IsReadStyleName(name)) {
            declared.insert(name);
        }
    }
    std::set<std::string> called;
    for (const ReadCall& read : ReadCalls()) {
        EXPECT_TRUE(called.insert(read.exportName).second) << read.exportName << " twice";
    }
    EXPECT_EQ(called, declared);
    for (const auto& [name, reason] : FailsOnEveryMachine()) {
        EXPECT_TRUE(called.contains(name)) << name;
    }
}

}  // namespace
}  // namespace pravik::test
