// The EDC exports over a scripted EDC control of the test family: the memory-training kinds
// and their parameter orders, the counts and names of the EDC counters, the mapped event ids
// and property bits, result 3 without a control, and the control's refusals on the Error stream.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_memory_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedEdcValue = 0xCAFE;

class EdcExports : public testing::Test {
protected:
    void SetUp() override
    {
        FamilyScript().makeEDCControl = [](CGraphicsDevice* device) {
            return std::make_unique<CScriptedEDCControl>(device, 2);
        };
        StartWithGpu();
        handle = HandleAt();
        control = static_cast<CScriptedEDCControl*>(DeviceAt().GetEDCControl());
        ASSERT_NE(control, nullptr);
    }

    DeviceHandle handle = 0;
    CScriptedEDCControl* control = nullptr;
};

TEST_F(EdcExports, CountsAndNamesOfTheTiles)
{
    std::uint32_t tiles = 0;
    ASSERT_EQ(PRAVIK_EDC_GetMCTiles(handle, &tiles), PRAVIK_RESULT_OK);
    EXPECT_EQ(tiles, 2u);
    std::uint32_t counters = 0;
    std::uint32_t fields = 0;
    std::uint32_t events = 0;
    ASSERT_EQ(PRAVIK_EDC_GetNoOfCounters(handle, &counters, &fields, &events), PRAVIK_RESULT_OK);
    EXPECT_EQ(counters, 14u);
    EXPECT_EQ(fields, 4u);
    EXPECT_EQ(events, 8u);

    char text[32];
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(PRAVIK_EDC_GetMCTileName(handle, 1, text, 4), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MCT");
    EXPECT_EQ(text[4], 'x') << "nothing past the size";
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(PRAVIK_EDC_GetCounterEventName(handle, 0, 13, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "EVENT3");
    EXPECT_TRUE(std::all_of(text + 6, text + sizeof text, [](char c) { return c == '\0'; }))
        << "the rest zero-filled";
    EXPECT_EQ(PRAVIK_EDC_GetErrorRateFieldName(handle, 0, 3, text, 0), PRAVIK_RESULT_FAILED);
}

// A tile the control refuses: its message on the Error stream, 1, the text untouched.
TEST_F(EdcExports, RefusedNumbersLeaveTheControlsMessage)
{
    char text[16] = "untouched";
    EXPECT_EQ(PRAVIK_EDC_GetCounterName(handle, 2, 0, text, sizeof text), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(text, "untouched");
    std::uint64_t count = kUntouchedEdcValue;
    EXPECT_EQ(PRAVIK_EDC_ReadCounter(handle, 0, 14, &count), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, kUntouchedEdcValue);
    EXPECT_EQ(PRAVIK_MC_GetChannelName(handle, 2, text, sizeof text), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(text, "untouched");
    EXPECT_THAT(LogLines("CScriptedEDCControl"),
                ElementsAre("(Error) CScriptedEDCControl::GetCounterName() - MC tile ID invalid",
                            "(Error) CScriptedEDCControl::ReadCounter() - Counter ID invalid",
                            "(Error) CScriptedEDCControl::GetMCChannelName() - channel out of "
                            "range"));
}

TEST_F(EdcExports, EventIdsPropertiesAndCounterValues)
{
    std::uint32_t value = kUntouchedEdcValue;
    ASSERT_EQ(PRAVIK_EDC_GetCounterProperty(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u) << "bits 0 to 2 of 0x0F";
    ASSERT_EQ(PRAVIK_EDC_GetEventID(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 3u);
    control->eventId = 12;
    ASSERT_EQ(PRAVIK_EDC_GetEventID(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 8u);
    control->eventId = 5;
    control->succeeds = false;
    ASSERT_EQ(PRAVIK_EDC_GetEventID(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 8u) << "the control wrote nothing";

    EXPECT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_EDC_ResetCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_EDC_SetEventID(handle, 1, 2, 9), PRAVIK_RESULT_OK);
    EXPECT_THAT(control->calls,
                ElementsAre("LatchCounters(1)", "ResetCounters(1)", "SetEventID(1, 2, 9)"));
    std::uint64_t count = 0;
    ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 1, 13, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 0x20000000Du);
    double rate = 0.0;
    ASSERT_EQ(PRAVIK_EDC_ReadErrorRateField(handle, 1, 3, &rate), PRAVIK_RESULT_OK);
    EXPECT_EQ(rate, 0.75);
    ASSERT_EQ(PRAVIK_EDC_HasEDCHardwareCountBug(handle, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    control->countBug = true;
    ASSERT_EQ(PRAVIK_EDC_HasEDCHardwareCountBug(handle, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
}

// The quality-check control takes the kind first, the counts the channel first; kinds outside
// the table reach nothing.
TEST_F(EdcExports, TrainingKindsAndTheirParameterOrder)
{
    std::uint32_t value = kUntouchedEdcValue;
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 1, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 20u);
    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 1, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 23u);
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, 3, 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 133u);
    EXPECT_THAT(control->calls, ElementsAre("GetMCQualityCheckSize(1)", "GetMCRetrainCount(1)",
                                            "GetMCDBIFailureBits(3)"));
    control->calls.clear();
    value = kUntouchedEdcValue;
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 3, 0, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, 0, 5, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetTrainingCount(handle, 0, 0, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_ResetTrainingCount(handle, 0, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 0, 0, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedEdcValue);
    EXPECT_THAT(control->calls, IsEmpty());

    control->succeeds = false;
    EXPECT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 2, 1, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 2, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_ResetTrainingCount(handle, 1, 1), PRAVIK_RESULT_OK);
    EXPECT_THAT(control->calls, ElementsAre("SetQualityCheckControl(1, 5)",
                                            "ResetMCEDCFailureBits(2)", "ResetTrainingCount(1)"));
    ASSERT_EQ(PRAVIK_MC_GetSubChannels(handle, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 4u);
    char text[8] = "";
    ASSERT_EQ(PRAVIK_MC_GetSubChannelName(handle, 3, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "SUB3");
}

TEST_F(EdcExports, TrainingTimeResetsOnlyForOne)
{
    EXPECT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_THAT(control->calls, IsEmpty());
    EXPECT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_OK);
    std::uint32_t maximum = 0;
    std::uint32_t unit = 0;
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &maximum, &unit), PRAVIK_RESULT_OK);
    EXPECT_EQ(maximum, 500u);
    EXPECT_EQ(unit, 10u);
    control->succeeds = false;
    maximum = kUntouchedEdcValue;
    EXPECT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &maximum, &unit), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(maximum, kUntouchedEdcValue);
}

// The second parameter reaches nothing; a throw that is no std::exception names the export.
TEST_F(EdcExports, ErrorInjectionAndOutlierReports)
{
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 1, 4, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 99, 4, 1), PRAVIK_RESULT_OK);
    std::uint32_t setting = 0;
    std::uint32_t enable = kUntouchedEdcValue;
    ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 6u);
    EXPECT_EQ(enable, 0u);
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "outlier.txt", 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 7), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_THAT(control->calls,
                ElementsAre("SetEDCReadErrorInjection(4, 1)", "SetEDCReadErrorInjection(4, 1)",
                            "GetEDCWriteErrorInjection()", "OutlierInit(7, \"outlier.txt\", 1)",
                            "OutlierDumpInfo(7)", "OutlierEnd()"));

    control->succeeds = false;
    setting = kUntouchedEdcValue;
    EXPECT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &setting, &enable),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(setting, kUntouchedEdcValue);
    const std::size_t lines = LogLines().size();
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 8), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines().size(), lines) << "a refusal logs nothing";
    control->throwsOther = true;
    EXPECT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 1, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("Unknown error"),
                ElementsAre("(Error) Unknown error in PRAVIK_MC_SetEDCReadErrorInjection()",
                            "(Error) Unknown error in PRAVIK_MC_OutlierEnd()"));
}

// A device whose EDC control could not be built: every export gives 3 and writes nothing.
TEST(EdcExportsWithoutAControl, GiveThree)
{
    FamilyScript().edcControlThrows = true;
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    std::uint32_t value = kUntouchedEdcValue;
    char text[8] = "";
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(handle, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_EDC_GetNoOfCounters(handle, &value, &value, &value),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_EDC_GetMCTileName(handle, 0, text, sizeof text), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_EDC_LatchCounters(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_MC_GetChannels(handle, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 3, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, kUntouchedEdcValue);
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(0, &value), PRAVIK_RESULT_FAILED) << "the NULL handle";
}

}  // namespace
