// Which files the platform would start as programs (no program is started here).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pravik/platform/files.h"
#include "pravik/platform/programs.h"

namespace pravik::test {
namespace {

TEST(Programs, OnlyARegularFileThatMayBeExecutedIsAProgram)
{
    std::string error;
    ASSERT_TRUE(platform::WriteWholeFile("tool", "", &error)) << error;
    EXPECT_FALSE(platform::IsExecutableFile("tool")) << "not executable";
    std::filesystem::permissions("tool", std::filesystem::perms::owner_all);
    EXPECT_TRUE(platform::IsExecutableFile("tool"));
    ASSERT_TRUE(std::filesystem::create_directory("folder"));
    EXPECT_FALSE(platform::IsExecutableFile("folder"));
    EXPECT_FALSE(platform::IsExecutableFile("missing"));
    EXPECT_FALSE(platform::IsExecutableFile(""));
    EXPECT_EQ(platform::RunProgram({}), -1);
}

}  // namespace
}  // namespace pravik::test
