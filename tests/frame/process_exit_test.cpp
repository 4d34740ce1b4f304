// The end of a process that used the library: the devices, whose power-state controls read their
// scratch register as they go, are released while the tools driver still serves them, whether
// the caller deinitialised first or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/child_process.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace {

using pravik::test::LogLines;
using pravik::test::SourceDir;
using pravik::test::TraceLines;

// Exit codes of a child whose step gave an answer other than the case's.
constexpr int kNoDevice = 2;
constexpr int kUnexpectedModeResult = 3;
constexpr int kDeInitializeFailed = 4;

enum class Ending { kExit, kDeInitialize, kRestart };

struct ExitCase {
    const char* machine;
    ExportResult modeResult;  // a GNB-only device has no power-state table to give a mode
    Ending ending;
    const char* exitRead;  // the line of the power-state control's last mode read
};

void StartAndReadMode(const ExitCase& exitCase)
{
    char errorText[256] = {};
    DeviceHandle handle = 0;
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDevice(0, &handle) != PRAVIK_RESULT_OK) {
        std::exit(kNoDevice);
    }
    std::uint32_t mode = 0;
    if (PRAVIK_WM_GetWattmodeMode(handle, &mode) != exitCase.modeResult) {
        std::exit(kUnexpectedModeResult);
    }
}

void RunCase(const ExitCase& exitCase)
{
    setenv("PRAVIK_MACHINE", (SourceDir() / "machines" / exitCase.machine).c_str(), 1);
    setenv("PRAVIK_SIM_TRACE", "sim.trace", 1);
    PRAVIK_SetVerbosity(4);
    if (exitCase.ending == Ending::kRestart) {
        PRAVIK_Configure(0x20);  // PRAVIK_DeInitialize deletes the devices
    }
    StartAndReadMode(exitCase);
    if (exitCase.ending == Ending::kExit) {
        return;
    }
    if (PRAVIK_DeInitialize() != PRAVIK_RESULT_OK) {
        std::exit(kDeInitializeFailed);
    }
    if (exitCase.ending == Ending::kRestart) {
        StartAndReadMode(exitCase);
    }
}

class ProcessExit : public testing::TestWithParam<ExitCase> {};

TEST_P(ProcessExit, DevicesGoWhileTheDriverServesThem)
{
    const ExitCase exitCase = GetParam();
    ASSERT_EQ(pravik::test::RunInChildProcess([&] { RunCase(exitCase); }), 0);

    // Each access object closes its own driver handle; nothing reaches the driver after the
    // first of them went.
    const std::vector<std::string> trace = TraceLines("gantrel ");
    const auto firstClose = std::find(trace.begin(), trace.end(), "gantrel CLOSE");
    ASSERT_NE(firstClose, trace.end());
    EXPECT_TRUE(std::all_of(firstClose, trace.end(),
                            [](const std::string& line) { return line == "gantrel CLOSE"; }));
    // The power-state control read its mode on the way out, through the device's own path,
    // after the tool root began to release its devices.
    const std::vector<std::string> log = LogLines();
    const auto cleanup = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("CTool() - cleaning up.") != std::string::npos;
    });
    ASSERT_NE(cleanup, log.end());
    EXPECT_EQ(LogLines("CTool() - cleaning up.").size(), 1u);
    EXPECT_TRUE(std::any_of(cleanup, log.end(), [&](const std::string& line) {
        return line.find(exitCase.exitRead) != std::string::npos;
    }));
}

constexpr char kSMUPathRead[] = "CGlentGraphicsDeviceGNBOnly::MMRegRead32 - mmindex = 0x184b";
constexpr char kApertureRead[] = "CGlentWattmodeControl::GetWMMode() - mode = 0";

INSTANTIATE_TEST_SUITE_P(
    Machines, ProcessExit,
    testing::Values(
        ExitCase{"glent_gnb_only.json", PRAVIK_RESULT_FAILED, Ending::kExit, kSMUPathRead},
        ExitCase{"glent_gnb_only.json", PRAVIK_RESULT_FAILED, Ending::kDeInitialize, kSMUPathRead},
        ExitCase{"glent_gnb_only.json", PRAVIK_RESULT_FAILED, Ending::kRestart, kSMUPathRead},
        ExitCase{"glent.json", PRAVIK_RESULT_OK, Ending::kExit, kApertureRead},
        ExitCase{"glent.json", PRAVIK_RESULT_OK, Ending::kDeInitialize, kApertureRead}));

}  // namespace
