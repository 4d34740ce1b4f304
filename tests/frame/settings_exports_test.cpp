#include <gtest/gtest.h>

#include <cstring>

#include "pravik/frame/pravik.h"

namespace {

TEST(GetVersion, CopiesWholeTextOrTerminatedPrefix)
{
    char whole[9];
    EXPECT_EQ(PRAVIK_GetVersion(whole, sizeof whole), PRAVIK_RESULT_OK);
    EXPECT_STREQ(whole, "1.3.22.0");

    char shortBuffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(PRAVIK_GetVersion(shortBuffer, 4), PRAVIK_RESULT_OK);
    EXPECT_STREQ(shortBuffer, "1.3");
    EXPECT_EQ(shortBuffer[4], 'x') << "nothing past the caller's size is written";
}

}  // namespace
