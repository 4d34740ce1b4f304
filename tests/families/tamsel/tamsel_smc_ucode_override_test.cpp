// The Tamsel power-state control's SMC microcode override: S-record files (made by srec_cat
// where it is installed, and by hand for the damaged ones) repoint the power-state manager's
// Orlin SMC microcode, or are refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pravik/families/tamsel/tamsel_wattmode_control.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/external_programs.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kOrlinImages = 4;

Bytes Pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
    }
    return bytes;
}

void WriteBinary(const std::string& path, const Bytes& bytes)
{
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

const ZYM_SmcFirmwareSection& Section(std::uint32_t image, std::uint32_t section)
{
    return ZYM_GetSmcFirmware(image)->sections[section];
}

Bytes SectionBytes(std::uint32_t image, std::uint32_t section)
{
    const ZYM_SmcFirmwareSection& s = Section(image, section);
    return Bytes(s.bytes, s.bytes + s.length);
}

// The Orlin images' sections, to compare before and after.
struct Descriptors {
    std::vector<Bytes> sections;
    std::vector<std::uint32_t> starts;
    bool operator==(const Descriptors&) const = default;
};

Descriptors OrlinDescriptors()
{
    Descriptors d;
    for (std::uint32_t image = 0; image < kOrlinImages; ++image) {
        for (std::uint32_t section = 0; section < 2; ++section) {
            d.sections.push_back(SectionBytes(image, section));
            d.starts.push_back(Section(image, section).startAddress);
        }
    }
    return d;
}

// One S-record line of the type with the address and data, its checksum added to the sum.
std::string Record(char type, std::uint32_t address, const Bytes& data, int checksumError = 0)
{
    const int addressBytes = type == '2' ? 3 : (type == '3' || type == '7') ? 4 : 2;
    Bytes bytes;
    bytes.push_back(static_cast<std::uint8_t>(addressBytes + data.size() + 1));
    for (int shift = 8 * (addressBytes - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(address >> shift));
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (const std::uint8_t b : bytes) {
        sum += b;
    }
    bytes.push_back(static_cast<std::uint8_t>(0xFF - (sum & 0xFF) + checksumError));
    std::string line = std::string("S") + type;
    for (const std::uint8_t b : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line + "\n";
}

class SmcUcodeOverride : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TamselBoard().Start(), 0u);
        m_control = std::make_unique<CTamselWattmodeControl>(&TamselBoard::Device());
        m_builtIn = OrlinDescriptors();
    }

    void TearDown() override { ZYM_RestoreOrlinFirmware(); }

    bool Override(const std::string& text)
    {
        WriteFile("smc.s19", text);
        return m_control->OverrideSMCUcode("smc.s19");
    }

    std::unique_ptr<CTamselWattmodeControl> m_control;
    Descriptors m_builtIn;
};

struct SrecCatCase {
    const char* name;
    const char* addressLength;
    const char* lineTermination;
};

void PrintTo(const SrecCatCase& test, std::ostream* out)
{
    *out << test.name;
}

class SmcUcodeFromSrecCat : public SmcUcodeOverride,
                            public testing::WithParamInterface<SrecCatCase> {};

TEST_P(SmcUcodeFromSrecCat, RepointsEveryOrlinImageToTheFilesCodeAndVectors)
{
    if (!HaveProgram("srec_cat")) {
        GTEST_SKIP() << "srec_cat is not installed";
    }
    const Bytes code = Pattern(5000, 1);
    const Bytes vectors = Pattern(64, 7);
    WriteBinary("code.bin", code);
    WriteBinary("vectors.bin", vectors);
    ASSERT_EQ(
        RunProgram({"srec_cat", "code.bin", "-binary", "-offset", "0x100", "vectors.bin", "-binary",
                    "-offset", "0xFFC0", "-o", "smc.s19", "-Motorola", GetParam().addressLength,
                    std::string("-line-termination=") + GetParam().lineTermination}),
        0);

    ASSERT_TRUE(m_control->OverrideSMCUcode("smc.s19"));
    for (std::uint32_t image = 0; image < kOrlinImages; ++image) {
        EXPECT_EQ(Section(image, 0).startAddress, 0x100u);
        EXPECT_EQ(SectionBytes(image, 0), code);
        EXPECT_EQ(Section(image, 1).startAddress, 0xFFC0u);
        EXPECT_EQ(SectionBytes(image, 1), vectors);
    }
    // The Ambrel images keep their own.
    EXPECT_EQ(Section(ZYM_AmbrelImage20, 0).length,
              ZYM_SmcImageShapes[ZYM_AmbrelImage20].codeLength);
    EXPECT_EQ(LogLines("OverrideSMCUcode() - total_bytes = 5000").size(), 1u);
    EXPECT_EQ(LogLines("OverrideSMCUcode() - Interrupt vector ").size(), 2u);
    EXPECT_EQ(LogLines("(Info) CTamselWattmodeControl::OverrideSMCUcode - file = " +
                       std::filesystem::current_path().string() + "/smc.s19")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("(Error) CTamselWattmodeControl").empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmcUcodeFromSrecCat,
                         testing::Values(SrecCatCase{"S1_nl", "-address-length=2", "nl"},
                                         SrecCatCase{"S3_crlf", "-address-length=4", "crlf"}),
                         testing::PrintToStringParamName());

TEST_F(SmcUcodeOverride, GapsAreUploadedAndTheLastLineNeedsNoLineEnd)
{
    const Bytes first = Pattern(16, 3);
    const Bytes second = Pattern(16, 9);
    // No vector records: the vector sections stay as they were.
    ASSERT_TRUE(Override(Record('0', 0, {'h', 'd', 'r'}) + Record('1', 0x100, first) +
                         Record('5', 2, {}) + Record('3', 0x20000, first) +
                         Record('2', 0x200, second) + "S9030000FC"));
    Bytes expected = first;
    expected.resize(0x100);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(SectionBytes(0, 0), expected);
    EXPECT_EQ(SectionBytes(0, 1), m_builtIn.sections[1]);
    EXPECT_EQ(LogLines("OverrideSMCUcode() - S0 string : hdr").size(), 1u);
    EXPECT_EQ(LogLines("(Warning) CTamselWattmodeControl::OverrideSMCUcode() - unknown S code = 5")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("OverrideSMCUcode() - discarded 16 bytes at address 0x20000").size(), 1u);
    EXPECT_EQ(LogLines("addr: 00000000 : 0").size(), 1u);
}

TEST_F(SmcUcodeOverride, NothingAfterTheEndRecordCounts)
{
    ASSERT_TRUE(Override(Record('1', 0x100, Pattern(16, 1)) + "S9030000FC\n" + "garbage\n"));
    EXPECT_EQ(SectionBytes(0, 0), Pattern(16, 1));
}

struct RefusedOverrideCase {
    const char* name;
    std::string text;
    const char* reason;
};

void PrintTo(const RefusedOverrideCase& test, std::ostream* out)
{
    *out << test.name;
}

class SmcUcodeRefused : public SmcUcodeOverride,
                        public testing::WithParamInterface<RefusedOverrideCase> {};

TEST_P(SmcUcodeRefused, LeavesTheDescriptorsOfTheLastGoodFile)
{
    const Bytes good = Pattern(32, 5);
    ASSERT_TRUE(Override(Record('1', 0x100, good)));
    const Descriptors before = OrlinDescriptors();

    EXPECT_FALSE(Override(GetParam().text));
    EXPECT_EQ(OrlinDescriptors(), before);
    EXPECT_EQ(LogLines(std::string("(Error) CTamselWattmodeControl::OverrideSMCUcode - .S19 file "
                                   "refused, nothing changed, ") +
                       GetParam().reason)
                  .size(),
              1u);
}

const Bytes kData = Pattern(16, 2);
const std::string kGood = Record('1', 0x100, kData);

INSTANTIATE_TEST_SUITE_P(
    Files, SmcUcodeRefused,
    testing::Values(
        RefusedOverrideCase{"BadChecksum", kGood + Record('1', 0x110, kData, 1),
                            "line 2: checksum error or malformed record"},
        RefusedOverrideCase{"NotARecord", kGood + ":10010000\n", "line 2: not a record"},
        RefusedOverrideCase{"ShortLine", kGood + kGood.substr(0, 20) + "\n",
                            "line 2: checksum error or malformed record"},
        RefusedOverrideCase{"NoHexDigits", "S1zz\n", "line 1: checksum error or malformed record"},
        RefusedOverrideCase{"TextAfterTheRecord", kGood.substr(0, kGood.size() - 1) + "00\n",
                            "line 1: checksum error or malformed record"},
        RefusedOverrideCase{"TooLong", kGood + "S1" + std::string(253, '0') + "\n",
                            "line 2: longer than 254 characters"},
        RefusedOverrideCase{"CountBelowTheAddress", "S10200FD\n",
                            "line 1: record shorter than its address"},
        RefusedOverrideCase{"IntoTheVectors", Record('1', 0xFFB8, kData),
                            "line 1: 16 bytes at address 0xFFB8 run past 0xFFC0"},
        RefusedOverrideCase{"PastTheImage", Record('1', 0xFFF8, kData),
                            "line 1: 16 bytes at address 0xFFF8 run past 0x10000"},
        RefusedOverrideCase{"OnlyHeaderAndEnd", Record('0', 0, {'x'}) + "S9030000FC\n",
                            "no firmware bytes below 0xFFC0"},
        RefusedOverrideCase{"OnlyVectors", Record('1', 0xFFC0, kData),
                            "no firmware bytes below 0xFFC0"}),
    testing::PrintToStringParamName());

TEST_F(SmcUcodeOverride, AMissingFileOrALinkIsNotRead)
{
    WriteFile("real.s19", kGood);
    std::filesystem::create_symlink("real.s19", "link.s19");

    EXPECT_FALSE(m_control->OverrideSMCUcode("missing.s19"));
    EXPECT_FALSE(m_control->OverrideSMCUcode("link.s19"));
    EXPECT_EQ(OrlinDescriptors(), m_builtIn);
    EXPECT_EQ(LogLines("(Error) CTamselWattmodeControl::OverrideSMCUcode - File Open Error "
                       "\"link.s19\"")
                  .size(),
              1u);
}

TEST_F(SmcUcodeOverride, DestroyingTheControlGivesTheBuiltInMicrocodeBack)
{
    ASSERT_TRUE(Override(kGood));
    ASSERT_NE(OrlinDescriptors(), m_builtIn);
    m_control.reset();
    EXPECT_EQ(OrlinDescriptors(), m_builtIn);
}

}  // namespace
}  // namespace pravik::test
