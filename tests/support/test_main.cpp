// Entry point of every test program: each test process runs in a fresh temporary
// working directory, so files the library writes (TOOL.LOG, registry dumps) never collide
// between test cases that ctest runs in parallel. The user's cache directory is one inside
// it, so a machine whose chips keep their state there (the demo machine) never reaches the
// user's own state files.
//
// With --pravik_each=<case>:<case>..., the program runs each named case in a process of its
// own, forked from this one before any case ran: the case starts from the program's fresh
// start as it would in a process ctest started for it, without loading and registering the
// program again (under the sanitizers most of a small case's cost).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* kEachFlag = "--pravik_each=";

int RunInScratchDir()
{
    const std::filesystem::path dir = pravik::test::MakeScratchDir();
    std::filesystem::current_path(dir);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    const int result = RUN_ALL_TESTS();
    if (result == 0 && std::getenv("PRAVIK_KEEP_SCRATCH") == nullptr) {
        std::filesystem::current_path(dir.parent_path());
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    return result;
}

// The cases --pravik_each names, none without it (a death test's own run of the program
// carries the flag it was started with, and runs as a single case).
std::vector<std::string> EachCase(int argc, char** argv)
{
    std::vector<std::string> cases;
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
        return cases;
    }
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], kEachFlag, std::strlen(kEachFlag)) == 0) {
            std::istringstream list(argv[index] + std::strlen(kEachFlag));
            for (std::string name; std::getline(list, name, ':');) {
                cases.push_back(name);
            }
        }
    }
    return cases;
}

// The forked child's run of the one case; a name that selects no case fails.
int RunCase(const std::string& name)
{
    GTEST_FLAG_SET(filter, name);
    const int result = RunInScratchDir();
    if (testing::UnitTest::GetInstance()->test_to_run_count() != 1) {
        std::cout << "[  FAILED  ] " << name << ": no such test case" << std::endl;
        return 1;
    }
    return result;
}

std::string EndOf(int status)
{
    if (WIFSIGNALED(status)) {
        return "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

bool RunsInItsOwnProcess(const std::string& name)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::exit(RunCase(name));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        std::cout << "[  FAILED  ] " << name << ": cannot start its process" << std::endl;
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    std::cout << "[  FAILED  ] " << name << " (" << EndOf(status) << ")" << std::endl;
    return false;
}

int RunEachInItsOwnProcess(const std::vector<std::string>& cases)
{
    std::vector<std::string> failed;
    for (const std::string& name : cases) {
        if (!RunsInItsOwnProcess(name)) {
            failed.push_back(name);
        }
    }
    std::cout << "[==========] " << cases.size() << " cases, each in its own process, "
              << failed.size() << " failed" << std::endl;
    for (const std::string& name : failed) {
        std::cout << "[  FAILED  ] " << name << std::endl;
    }
    return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const std::vector<std::string> cases = EachCase(argc, argv);
    return cases.empty() ? RunInScratchDir() : RunEachInItsOwnProcess(cases);
}
