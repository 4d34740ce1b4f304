// The register-capture and ring-oscillator capture exports over the simulated Morvane capture
// device: the commands and their log states, the last error text, names cut to the buffer,
// and the results without an engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "pravik/frame/pravik.h"
#include "pravik/regdb/ro_capture_control.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Reads the text through the export itself. Reading does not empty it: the last test of these
// exports reads the same text twice in a row.
std::string LastError()
{
    char text[128] = "";
    EXPECT_EQ(PRAVIK_GetLastErrorMessage(text, sizeof text), PRAVIK_RESULT_OK);
    return text;
}

void CopyExpected(const std::string& from, const std::string& to)
{
    // copy_file throws when the target exists or the source cannot be read, so a wrong path ends
    // the test here and not in a later check.
    std::filesystem::copy_file(ExpectedPath(from), to);
}

// Walks the commands through the life of one log. Command 2 needs an open log, 1 opens it, 3 and 2
// then succeed, and 4 closes it. The order of the calls is what is tested, so moving one changes
// the expected results.
TEST(CaptureExports, RegisterCaptureCommandsAnswerForTheStateOfTheLog)
{
    StartCaptureDevice();
    CopyExpected("capture/capture.zri", "capture.zri");
    const DeviceHandle handle = HandleAt();
    EXPECT_EQ(PRAVIK_RegCaptureSetConfig(handle, 1, "PravikCapture 2.7"), PRAVIK_RESULT_OK);
    // The same text is accepted under id 1 and refused under id 2, so it is the id that decides.
    EXPECT_EQ(PRAVIK_RegCaptureSetConfig(handle, 2, "PravikCapture 2.7"), PRAVIK_RESULT_FAILED);
    CaptureStdout();  // the chip reader reports on standard output
    ASSERT_EQ(PRAVIK_RegCaptureLoadInputFile(handle, "capture.zri", 3), PRAVIK_RESULT_OK);
    GetCapturedStdout();
    ASSERT_EQ(PRAVIK_RegCaptureOutput(handle, "exports.zlog"), PRAVIK_RESULT_OK);
    // Counted before the commands so that the check at the end can show that the known ones do
    // write log lines; without it, the silence of the unknown command would prove little.
    const std::size_t lines = LogLines().size();
    EXPECT_EQ(PRAVIK_RegCaptureControl(handle, 2), PRAVIK_RESULT_FAILED) << "no log open";
    ASSERT_EQ(PRAVIK_RegCaptureControl(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_RegCaptureControl(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_RegCaptureControl(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_RegCaptureControl(handle, 4), PRAVIK_RESULT_OK);
    // Stricter than CloseLog of the control, which answers true when no log is open.
    EXPECT_EQ(PRAVIK_RegCaptureControl(handle, 4), PRAVIK_RESULT_FAILED) << "closed already";
    const std::size_t beforeUnknown = LogLines().size();
    EXPECT_EQ(PRAVIK_RegCaptureControl(handle, 5), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines().size(), beforeUnknown) << "an unknown command logs nothing";
    EXPECT_GT(beforeUnknown, lines);

    // The dump comes after command 4, when the log has been closed and its records are in the
    // file.
    ASSERT_EQ(PRAVIK_RegCaptureDumpLogFile(handle, "exports.zlog", "exports.txt"), PRAVIK_RESULT_OK);
    EXPECT_NE(TextOf("exports.txt").find("ZRI filename = capture.zri"), std::string::npos)
        << "the log holds the capture of the input file";
}

// Two failures in a row must give two different texts, or the reason of the first call would be
// reported for the second.
TEST(CaptureExports, TheEngineReasonIsTheLastErrorText)
{
    StartCaptureDevice();
    const DeviceHandle handle = HandleAt();
    // No input file has been loaded yet, and that reason comes before the absent log is noticed.
    EXPECT_EQ(PRAVIK_RegCaptureGenerateReport(handle, "none.zlog", "none.csv"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LastError(), "Capture item definition file has not been loaded successfully.");
    EXPECT_FALSE(std::filesystem::exists("none.csv"));

    CaptureStdout();
    EXPECT_EQ(PRAVIK_RegCaptureLoadInputFile(handle, "missing.zri", 0), PRAVIK_RESULT_FAILED);
    GetCapturedStdout();
    EXPECT_NE(LastError(), "Capture item definition file has not been loaded successfully.")
        << "emptied before the load, which gives its own reason";
}

// Covers the ring-oscillator exports on one device: the type list, a name cut to its buffer, a
// refused update and an unknown command.
TEST(CaptureExports, RingOscillatorTypesNamesAndCommands)
{
    StartCaptureDevice();
    // The type and instance files have to be in place before the first query, which needs them to
    // count the types.
    for (const char* name : {CROCaptureControl::kROSTypeFile, CROCaptureControl::kROInstanceFile}) {
        CopyExpected(std::string("ro_capture/") + name, name);
    }
    const DeviceHandle handle = HandleAt();
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RO_GetROSTypeCount(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 4u);
    // Starts at a value that is not the expected one, so the 1 found below must have been written
    // by the call.
    std::uint32_t id = 99;
    char name[8];
    // The size passed is 5 although the array has 8 bytes: four characters and the zero byte fit,
    // which leaves "LVT_".
    ASSERT_EQ(PRAVIK_RO_GetROSTypeInfo(handle, 1, &id, name, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(id, 1u);
    EXPECT_STREQ(name, "LVT_");
    // Four types have the indices 0 to 3, so 4 is the first one out of range; the name from the
    // call before must survive the failure.
    EXPECT_EQ(PRAVIK_RO_GetROSTypeInfo(handle, 4, &id, name, sizeof name), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(name, "LVT_");

    std::uint32_t enableCount = 0;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    // The refused update comes first, so the count of 25 read after it shows that nothing was
    // changed on the way to the failure.
    EXPECT_EQ(PRAVIK_RO_UpdateROSInstanceData(handle, 2, 9999, 30), PRAVIK_RESULT_FAILED);
    ASSERT_EQ(PRAVIK_RO_GetROSTypeEnableCount(handle, 2, &enableCount, &minimum, &maximum), PRAVIK_RESULT_OK);
    EXPECT_EQ(enableCount, 25u) << "a refused configuration leaves the enable count";
    EXPECT_EQ(PRAVIK_RO_CaptureFormat(handle, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_RO_CaptureControl(handle, 5, nullptr), PRAVIK_RESULT_FAILED);
    // ElementsAre with one element also checks that the calls before it logged no line under this
    // name.
    EXPECT_THAT(LogLines("PRAVIK_RO_CaptureControl"),
                ElementsAre("(Error) PRAVIK_RO_CaptureControl() - control ID not recognized = 5"));
}

TEST(CaptureExports, WithoutAnEngineOrHandleTheResultIsThree)
{
    // Starts a plain GPU instead of the capture device, so the handle is good but there is no
    // capture engine behind it.
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    std::uint32_t count = 7;
    EXPECT_EQ(PRAVIK_RO_GetROSTypeCount(handle, &count), PRAVIK_RESULT_NOT_SUPPORTED);
    // The output keeps its 7, so a caller must look at the result before using the count.
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(LastError(), "RO Capture control not supported on this device");
    // Handle 0 gives the same result as an absent engine but sets no text, so the text read next
    // is still that of the call before.
    EXPECT_EQ(PRAVIK_RegCaptureOutput(0, "x.zlog"), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(LastError(), "RO Capture control not supported on this device") << "the NULL handle leaves it";
}

}  // namespace
}  // namespace pravik::test
