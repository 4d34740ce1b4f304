// The serial id decoded from a device's chip value, which the test device reads from two
// fuse registers of its simulated GPU.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/controls/sid_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using pravik::test::GpuOn;
using pravik::test::TestGpu;
using pravik::test::TraceLines;

constexpr std::uint32_t kFuseLow = 0x1200;  // byte offsets in the register space
constexpr std::uint32_t kFuseHigh = 0x1204;

class CFusedDevice : public pravik::test::CRegisterTestDevice {
public:
    CFusedDevice()
        : CRegisterTestDevice(1, 0, static_cast<std::uint32_t>(pravik::test::RegisterBarAddress(1)),
                              0, 0, 0, 0)
    {
    }
    std::uint64_t GetChipValue64() override
    {
        return std::uint64_t{ReadMMReg32(kFuseHigh)} << 32 | ReadMMReg32(kFuseLow);
    }
};

class SIDControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        pravik::test::StartWithGpu(TestGpu{});
        device = std::make_unique<CFusedDevice>();
        control = std::make_unique<CSIDControl>(device.get());
    }

    void Fuse(std::uint64_t value)
    {
        GpuOn().Poke(kFuseLow, static_cast<std::uint32_t>(value));
        GpuOn().Poke(kFuseHigh, static_cast<std::uint32_t>(value >> 32));
    }
    std::vector<std::string> Fields()
    {
        std::vector<std::string> values;
        for (std::uint32_t i = 0; i < 7; ++i) {
            values.push_back(control->GetFieldValue(i));
        }
        return values;
    }
    std::vector<std::uint8_t> Bytes()
    {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t i = 0; i < 8; ++i) {
            bytes.push_back(control->GetDataValue(i));
        }
        return bytes;
    }

    std::unique_ptr<CFusedDevice> device;
    std::unique_ptr<CSIDControl> control;
};

TEST_F(SIDControlTest, FieldsAreDecimalTextsOfTheirBitsAndBytesLeastSignificantFirst)
{
    struct Case {
        std::uint64_t value;
        std::vector<std::string> fields;  // FDRY FAB LOT WFR DIE YR WK
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {std::uint64_t{5} << 37,
         {"5", "00", "00000", "0000", "00", "0000", "00"},
         {0, 0, 0, 0, 0xA0, 0, 0, 0}},
        {0x1FF, {"0", "00", "00000", "0001", "255", "0000", "00"}, {0xFF, 0x01, 0, 0, 0, 0, 0, 0}},
        // Week 33, year 9, foundry 1, fab 45, lot 98765, wafer 17, die 42; bit 30 and bits
        // 63:50 are not decoded.
        {(std::uint64_t{0x3FFF} << 50) | (std::uint64_t{33} << 44) | (std::uint64_t{9} << 40) |
             (std::uint64_t{1} << 37) | (std::uint64_t{45} << 31) | (std::uint64_t{1} << 30) |
             (98765u << 13) | (17u << 8) | 42u,
         {"1", "45", "98765", "0017", "42", "0009", "33"},
         {0x2A, 0xB1, 0x39, 0xF0, 0x36, 0x19, 0xFE, 0xFF}},
    };
    for (const Case& test : cases) {
        Fuse(test.value);
        ASSERT_TRUE(control->ReadSerialID(true));
        EXPECT_EQ(Fields(), test.fields) << std::hex << test.value;
        EXPECT_EQ(Bytes(), test.bytes) << std::hex << test.value;
    }
    EXPECT_EQ(control->GetSerialIDWord(), 0u);
}

TEST_F(SIDControlTest, OnlyAForcedReadReadsTheFusesAgain)
{
    Fuse(0x1FF);
    EXPECT_TRUE(control->ReadSerialID(false));
    const std::size_t reads = TraceLines("READ direct offset=0x1200").size();
    EXPECT_EQ(reads, 1u);
    Fuse(0x2A);
    EXPECT_TRUE(control->ReadSerialID(false));
    EXPECT_EQ(TraceLines("READ direct offset=0x1200").size(), reads) << "the last read stands";
    EXPECT_EQ(control->GetFieldValue(4), "255");
    EXPECT_TRUE(control->ReadSerialID(true));
    EXPECT_EQ(control->GetFieldValue(4), "42");
}

TEST_F(SIDControlTest, NamesAndIdsOutOfRange)
{
    const std::vector<std::string> names = {"FDRY", "FAB", "LOT", "WFR", "DIE", "YR", "WK"};
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(control->GetFieldName(i), names[i]);
    }
    EXPECT_EQ(control->GetFieldValue(6), "") << "empty until the first read";
    EXPECT_EQ(control->GetDataValue(7), 0u);
    const auto thrownText = [](auto call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(thrownText([&] { control->GetFieldName(7); }),
              "CSIDControl::GetFieldName() - id out of range");
    EXPECT_EQ(thrownText([&] { control->GetFieldValue(7); }),
              "CSIDControl::GetFieldValue() - id out of range");
    EXPECT_EQ(thrownText([&] { control->GetDataValue(8); }),
              "CSIDControl::GetDataValue() - id out of range");
}

TEST(EncodeBase37, DigitsMostSignificantFirst)
{
    EXPECT_EQ(EncodeBase37(0), " ");
    EXPECT_EQ(EncodeBase37(1), "A");
    EXPECT_EQ(EncodeBase37(26), "Z");
    EXPECT_EQ(EncodeBase37(27), "0");
    EXPECT_EQ(EncodeBase37(36), "9");
    EXPECT_EQ(EncodeBase37(37), "A ");
    EXPECT_EQ(EncodeBase37(2 * 37 * 37 + 3 * 37 + 30), "BC3");
    EXPECT_EQ(EncodeBase37(0xFFFFFFFF).size(), 7u);
}

}  // namespace
