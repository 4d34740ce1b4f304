// What is planted where the library opens a file by name: a pipe (with a reader waiting, or
// none), a device or a directory is refused at once, with its error line, and nothing reaches
// it. The exports that write a caller's file, TOOL.LOG itself and the machine file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "pravik/frame/pravik.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::HasSubstr;

enum class Planted { kRegularFile, kPipeWithReader, kPipe, kDirectory, kDevice };

const char* NameOf(Planted kind)
{
    switch (kind) {
    case Planted::kRegularFile:
        return "RegularFile";
    case Planted::kPipeWithReader:
        return "PipeWithReader";
    case Planted::kPipe:
        return "Pipe";
    case Planted::kDirectory:
        return "Directory";
    default:
        return "Device";
    }
}

// The file type the kind plants (0 for none).
mode_t TypeOf(Planted kind)
{
    switch (kind) {
    case Planted::kPipeWithReader:
    case Planted::kPipe:
        return S_IFIFO;
    case Planted::kDirectory:
        return S_IFDIR;
    case Planted::kDevice:
        return S_IFCHR;
    default:
        return 0;
    }
}

mode_t TypeAt(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Plants the kind at path; a pipe's reader stays open for the test to read.
class PlantedFile {
public:
    PlantedFile(Planted kind, const std::string& path)
    {
        if (kind == Planted::kPipeWithReader || kind == Planted::kPipe) {
            m_made = mkfifo(path.c_str(), 0666) == 0;
        } else if (kind == Planted::kDirectory) {
            m_made = mkdir(path.c_str(), 0777) == 0;
        } else if (kind == Planted::kDevice) {
            // A node of the null device of its own, which a fault could replace or write to
            // without harm.
            m_made = mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        } else {
            m_made = true;
        }
        if (kind == Planted::kPipeWithReader) {
            m_reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        }
    }
    ~PlantedFile()
    {
        if (m_reader >= 0) {
            close(m_reader);
        }
    }
    PlantedFile(const PlantedFile&) = delete;
    PlantedFile& operator=(const PlantedFile&) = delete;

    bool Made() const { return m_made; }
    // Whether the pipe's reader finds bytes written to it.
    bool ReaderGotBytes() const
    {
        char byte = 0;
        return m_reader >= 0 && read(m_reader, &byte, 1) > 0;
    }

private:
    bool m_made = false;
    int m_reader = -1;
};

constexpr const char* kPath = "planted.out";

// An export that writes a file the caller names, on a device of a shipped machine, and the text
// of the Error line its refusal gives.
struct NamedOutput {
    const char* name;
    const char* machine;
    ExportResult (*write)(DeviceHandle handle, const char* path);
    const char* errorLine;
};

const NamedOutput kOutputs[] = {
    {"VbiosDump", "glent",
     [](DeviceHandle handle, const char* path) {
         char name[64] = {};
         std::strncpy(name, path, sizeof name - 1);
         return PRAVIK_DumpVBIOSImage(handle, name, sizeof name);
     },
     "failed to dump VBIOS image to a file : planted.out"},
    {"LclkDpmSettings", "glent",
     [](DeviceHandle handle, const char* path) {
         return PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, path);
     },
     "fail to create file : planted.out"},
    {"DpmMonitorLog", "gorvale",
     [](DeviceHandle handle, const char* path) {
         return PRAVIK_SMC_GetDPMMonitorLog(handle, path);
     },
     "get_dpm_monitor_log() - Failed to open file"},
};

using OutputCase = std::tuple<NamedOutput, Planted>;

class PlantedOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(PlantedOutput, OnlyARegularFileIsWritten)
{
    const auto& [output, kind] = GetParam();
    const PlantedFile planted(kind, kPath);
    if (!planted.Made()) {
        GTEST_SKIP() << "this file system takes no " << NameOf(kind);
    }
    InstallShippedMachine(output.machine);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_OK) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    const ExportResult result = output.write(handle, kPath);
    if (kind == Planted::kRegularFile) {
        EXPECT_EQ(result, PRAVIK_RESULT_OK);
        EXPECT_EQ(TypeAt(kPath), S_IFREG);
        return;
    }
    EXPECT_EQ(result, PRAVIK_RESULT_FAILED);
    EXPECT_EQ(TypeAt(kPath), TypeOf(kind)) << "what was planted is left in place";
    EXPECT_FALSE(planted.ReaderGotBytes());
    EXPECT_THAT(LogLines("(Error)"), testing::Contains(HasSubstr(output.errorLine)));
}

INSTANTIATE_TEST_SUITE_P(Exports, PlantedOutput,
                         testing::Combine(testing::ValuesIn(kOutputs),
                                          testing::Values(Planted::kRegularFile,
                                                          Planted::kPipeWithReader, Planted::kPipe,
                                                          Planted::kDirectory, Planted::kDevice)),
                         [](const testing::TestParamInfo<OutputCase>& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    NameOf(std::get<1>(test.param));
                         });

struct PlantedLog {
    Planted kind;
    const char* said;
};

class PlantedToolLog : public testing::TestWithParam<PlantedLog> {};

// Every export keeps its result, and the file is named once on the standard error stream.
TEST_P(PlantedToolLog, LeavesTheExportsTheirResults)
{
    const PlantedFile planted(GetParam().kind, "TOOL.LOG");
    if (!planted.Made()) {
        GTEST_SKIP() << "this file system takes no " << NameOf(GetParam().kind);
    }
    testing::internal::CaptureStderr();
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(PRAVIK_MMRegRead32(0, 0, nullptr), PRAVIK_RESULT_FAILED);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("pravik: log file not written: TOOL.LOG: ") + GetParam().said + "\n");
    EXPECT_EQ(TypeAt("TOOL.LOG"), TypeOf(GetParam().kind));
    EXPECT_FALSE(planted.ReaderGotBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedToolLog,
    testing::Values(PlantedLog{Planted::kPipeWithReader, "not a regular file"},
                    PlantedLog{Planted::kPipe, "not a regular file"},
                    PlantedLog{Planted::kDirectory, "cannot open for appending: Is a directory"},
                    PlantedLog{Planted::kDevice, "not a regular file"}),
    [](const testing::TestParamInfo<PlantedLog>& test) { return NameOf(test.param.kind); });

class PlantedMachineFile : public testing::TestWithParam<Planted> {};

TEST_P(PlantedMachineFile, IsNoMachine)
{
    const PlantedFile planted(GetParam(), "machine.json");
    if (!planted.Made()) {
        GTEST_SKIP() << "this file system takes no " << NameOf(GetParam());
    }
    setenv("PRAVIK_MACHINE", "machine.json", 1);
    char errorText[256] = {};
    EXPECT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(std::string(errorText),
              "Cannot use the machine file machine.json: not a regular file");
    EXPECT_EQ(TypeAt("machine.json"), TypeOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedMachineFile,
                         testing::Values(Planted::kPipeWithReader, Planted::kPipe,
                                         Planted::kDirectory, Planted::kDevice),
                         [](const testing::TestParamInfo<Planted>& test) {
                             return NameOf(test.param);
                         });

}  // namespace
}  // namespace pravik::test
