#include "tests/regdb/capture/capture_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "pravik/regdb/reg_capture_control.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The line after the heading.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& heading)
{
    const auto found = std::find(lines.begin(), lines.end(), heading);
    if (found == lines.end() || found + 1 == lines.end()) {
        throw std::runtime_error("the dump has no " + heading);
    }
    return *(found + 1);
}

}  // namespace

bool LoadInputText(const std::string& text, std::string& error)
{
    WriteFile("input.zri", text);
    CaptureStdout();  // the chip reader reports on standard output
    const bool loaded = CaptureControl().RegCaptureOpenInputFile("input.zri", false, error);
    GetCapturedStdout();
    return loaded;
}

bool LoadGoldenText(const std::string& text, std::string& error)
{
    WriteFile("golden.zrg", text);
    CaptureStdout();
    const bool loaded = CaptureControl().RegCaptureOpenGoldenFile("golden.zrg", error);
    GetCapturedStdout();
    return loaded;
}

std::vector<std::string> DumpOfLists()
{
    CRegCaptureControl& control = CaptureControl();
    control.SetOutputFileName("lists.zlog");
    if (!control.RegCaptureReset() || !control.CloseLog() ||
        !control.RegCaptureDumpLogFile("lists.zlog", "lists.txt")) {
        throw std::runtime_error("no dump of the lists");
    }
    return LinesOf("lists.txt");
}

std::string OneTimeDefinitions()
{
    return LineAfter(DumpOfLists(), "[One Time Capture Definition]");
}

std::string PeriodicDefinitions()
{
    return LineAfter(DumpOfLists(), "[Periodic Capture Definition]");
}

std::vector<std::string> FeatureSection()
{
    const std::vector<std::string> lines = DumpOfLists();
    const auto heading = std::find(lines.begin(), lines.end(), "===--- feature definitions ---===");
    if (heading == lines.end()) {
        throw std::runtime_error("the dump has no feature section");
    }
    return std::vector<std::string>(heading + 1, lines.end());
}

}  // namespace pravik::test
