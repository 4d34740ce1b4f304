// Entry point of every test program: each test process runs in a fresh temporary
// working directory, so files the library writes (TOOL.LOG, registry dumps) never collide
// between test cases that ctest runs in parallel. The user's cache directory is one inside
// it, so a machine whose chips keep their state there (the demo machine) never reaches the
// user's own state files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/scratch_dir.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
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
