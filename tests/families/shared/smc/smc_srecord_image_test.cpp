// The S-record reader on a layout of its own: the image size, the vector start and the longest
// line come from the layout, and so do the starts of its log lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/families/shared/smc/smc_srecord_image.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr SmcSRecordLayout kSRecordLayout = {0x100, 0xF0, 40, "CSmallControl::Read() - ",
                                             "CSmallControl::Record() - "};

// An S1 record of the bytes at the address, with its checksum.
std::string Record(std::uint32_t address, const std::vector<std::uint8_t>& bytes)
{
    const std::size_t count = bytes.size() + 3;
    std::vector<std::uint8_t> fields = {static_cast<std::uint8_t>(count),
                                        static_cast<std::uint8_t>(address >> 8),
                                        static_cast<std::uint8_t>(address)};
    fields.insert(fields.end(), bytes.begin(), bytes.end());
    unsigned sum = 0;
    std::string line = "S1";
    char hex[3];
    for (const std::uint8_t field : fields) {
        sum += field;
        std::snprintf(hex, sizeof hex, "%02X", field);
        line += hex;
    }
    std::snprintf(hex, sizeof hex, "%02X", 0xFF - (sum & 0xFF));
    return line + hex + "\n";
}

class SmcSRecordImageLayout : public testing::Test {
protected:
    void SetUp() override
    {
        CToolLog::Instance()->SetVerbosity(4);
        CToolLog::Instance()->SetTimestamp(false);
    }
};

TEST_F(SmcSRecordImageLayout, SectionsAndLogLinesFollowTheLayout)
{
    const std::string text =
        Record(0x10, {1, 2, 3, 4}) + Record(0xF8, {5, 6}) + Record(0x200, {7}) + "S9030000FC\n";
    SmcSRecordImage image;
    std::string error;
    ASSERT_TRUE(ReadSmcSRecordImage(text, kSRecordLayout, &image, &error)) << error;
    EXPECT_EQ(image.bytes.size(), 0x100u);
    EXPECT_EQ(image.firmware.start, 0x10u);
    EXPECT_EQ(image.firmware.Length(), 4u);
    EXPECT_EQ(image.vectors.start, 0xF8u);
    EXPECT_EQ(image.vectors.Length(), 2u);
    EXPECT_EQ(image.bytes[0x13], 4u);
    EXPECT_EQ(image.bytes[0xF9], 6u);
    EXPECT_EQ(LogLines("CSmallControl::Read() - Interrupt vector 2 bytes at address 0xf8").size(),
              1u);
    EXPECT_EQ(LogLines("CSmallControl::Read() - discarded 1 bytes at address 0x200").size(), 1u);
    EXPECT_EQ(LogLines("CSmallControl::Record() - line = ").size(), 4u);
}

struct Refusal {
    const char* name;
    std::string text;
    std::string error;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class SmcSRecordImageRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SmcSRecordImageRefusal, NamesTheLayoutsLimit)
{
    SmcSRecordImage image;
    image.bytes = {0xAA};
    std::string error;
    EXPECT_FALSE(ReadSmcSRecordImage(GetParam().text, kSRecordLayout, &image, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(image.bytes, std::vector<std::uint8_t>{0xAA}) << "the image is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SmcSRecordImageRefusal,
    testing::Values(Refusal{"IntoTheVectors", Record(0xEE, {1, 2, 3, 4}),
                            "line 1: 4 bytes at address 0xEE run past 0xF0"},
                    Refusal{"PastTheImage", Record(0x10, {1}) + Record(0xFE, {1, 2, 3}),
                            "line 2: 3 bytes at address 0xFE run past 0x100"},
                    Refusal{"TooLong", Record(0x10, std::vector<std::uint8_t>(16)),
                            "line 1: longer than 40 characters"},
                    Refusal{"OnlyVectors", Record(0xF0, {1}), "no firmware bytes below 0xF0"}),
    testing::PrintToStringParamName());

}  // namespace
}  // namespace pravik::test
