// The example program of examples/ as a user runs it on each shipped machine: PRAVIK_MACHINE
// names the file, the user's cache directory is the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

struct ExampleRun {
    int status;
    std::string output;
    std::string errors;
};

// The synchronisation board's flash answers on export line 8 of a Tamsel-family GPU; the other
// families number their display lines from 0 to 4 and have no line 8.
ExampleRun FlashRead(const char* mirror)
{
    return {0, std::string("register 4096 = ") + mirror + "\nflash id = 1f 24\n", ""};
}

ExampleRun NoLine8(const char* mirror)
{
    return {1, std::string("register 4096 = ") + mirror + "\n",
            "pravik: the board's flash does not answer on line 8\n"};
}

// What the example prints on each machine, and its exit status.
const std::map<std::string, ExampleRun>& ExpectedRuns()
{
    static const std::map<std::string, ExampleRun> runs = {
        {"calvik", NoLine8("0x99001002")},        {"calvik_gnb_only", NoLine8("0x00000000")},
        {"demo", FlashRead("0x68801002")},        {"farvale", FlashRead("0x67201002")},
        {"gorvale", FlashRead("0x67981002")},     {"kettar", FlashRead("0x68c01002")},
        {"glent", NoLine8("0x96401002")},         {"glent_gnb_only", NoLine8("0x00000000")},
        {"lorvik", NoLine8("0x96101002")},        {"mekko", NoLine8("0x00000000")},
        {"moxen", NoLine8("0x13041002")},         {"ravo", NoLine8("0x94001002")},
        {"sorlen", NoLine8("0x94401002")},        {"tamsel", FlashRead("0x68801002")},
        {"tezlin", NoLine8("0x98301002")},        {"tezlin_gnb_only", NoLine8("0x00000000")},
        {"ulmar", NoLine8("0x95001002")},         {"varrow", NoLine8("0x66401002")},
        {"workstation", FlashRead("0x68801002")}, {"yarrel", NoLine8("0x99201002")},
        {"yarrel_gddr5", NoLine8("0x99201002")},
    };
    return runs;
}

ExampleRun RunExample(const std::string& machine)
{
    const int status = RunInChildProcess([&] {
        setenv("PRAVIK_MACHINE", MachineFile(machine).c_str(), 1);
        if (std::freopen("example.out", "w", stdout) == nullptr ||
            std::freopen("example.err", "w", stderr) == nullptr) {
            _exit(126);
        }
        execl(PRAVIK_EXAMPLE_PROGRAM, PRAVIK_EXAMPLE_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    });
    return {status, ReadFile("example.out"), ReadFile("example.err")};
}

class ExampleProgram : public testing::TestWithParam<std::string> {};

TEST_P(ExampleProgram, PrintsTheRegisterAndTheBoardFlashWhereLine8Has)
{
    const auto expected = ExpectedRuns().find(GetParam());
    ASSERT_NE(expected, ExpectedRuns().end()) << "no expected run for " << GetParam();
    const ExampleRun run = RunExample(GetParam());
    EXPECT_EQ(run.output, expected->second.output);
    EXPECT_EQ(run.errors, expected->second.errors);
    EXPECT_EQ(run.status, expected->second.status);
}

INSTANTIATE_TEST_SUITE_P(Machines, ExampleProgram, testing::ValuesIn(ShippedMachines()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace pravik::test
