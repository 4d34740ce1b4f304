// The microcode text reader's error lines start with the caller's prefix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/families/shared/mc/mc_ucode_text.h"

namespace pravik::test {
namespace {

TEST(McUcodeText, ErrorLinesStartWithTheCallersPrefix)
{
    McUcodeSet set;
    const McUcodeTextResult result = ParseMcUcodeText(
        "MC_ME_VERSION\nMC_REG_IODEBUG_SIZE 1\nMC_ME_UCODE_SIZE x\n", "CSmall::Read - ", &set);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(
        result.errors,
        (std::vector<std::string>{
            "CSmall::Read - DPM_THRESHOLD not found.", "CSmall::Read - unable to parse cfg_array.",
            "CSmall::Read - MC_ME_UCODE_SIZE is not followed by a number alone on its line."}));
}

}  // namespace
}  // namespace pravik::test
