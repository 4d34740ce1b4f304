/*
 * Feeds text files and streams to the registry store and checks what comes back through reads,
 * dumps, log lines and the file a store leaves behind. Some tests build a store of their own;
 * others use the shared pair behind GetRegistryStore, whose input files must exist before the
 * first call, because that call loads both. Reading is not neutral: a missing key is entered with
 * the default the caller passed, so an earlier read can show up in a later dump. Tests that look
 * for warnings raise the verbosity before the store is loaded.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/frame/pravik.h"
#include "tests/support/log_file.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::ReadLines;
using pravik::test::ReadLogLines;
using pravik::test::WithoutStamp;
using testing::ElementsAre;

// Default passed for keys that may be missing. No line read back in these tests has this value, so
// getting it means the key was not there. In a decimal dump it appears as 57005.
constexpr std::uint32_t kAbsent = 0xDEADu;

// ReadValue must return true even for a missing key, and it stores kAbsent under that name as a
// side effect.
std::uint32_t Read(CRegistryStore& store, const std::string& name)
{
    std::uint32_t value = 0;
    EXPECT_TRUE(store.ReadValue(name.c_str(), &value, kAbsent));
    return value;
}

std::string Dump(const CRegistryStore& store)
{
    std::ostringstream text;
    store.WriteEntries(text);
    return text.str();
}

struct LineCase {
    const char* key;
    std::uint32_t value;
};

TEST(RegistryStore, InputLinesGiveNamesAndValues)
{
    // Longer than the 255 characters to which file names are cut, to show that key names are kept
    // whole.
    const std::string longName(300, 'N');
    pravik::test::WriteFile("wmreg.dat",
                            "Spaced = 0x1F\n"
                            "Equals=31\n"
                            "Colon:31\n"
                            "Comma,31\n"
                            "Blank 31\n"
                            "Mixed \t;,:= 31 ignored tokens\n"
                            "  Leading 5\n"
                            "Decimal = 010\n"
                            "UpperHex 0XfF\n"
                            "CrLf 7\r\n"
                            "keya = 1\n"
                            "KeyA = 2\n"
                            "Twice 1\nTwice 2\n"
                            "Lonely\n"
                            "\n"
                            " ;; \n"
                            "; comment words\n"
                            "Text = value\n"
                            "Partial 12abc\n"
                            "HexPrefixOnly 0x\n"
                            "Huge 99999999999\n"
                            "HugeHex 0x123456789\n"
                            "Negative -5\n"
                            "NegativeLargest -4294967295\n"
                            "Plus +7\n" +
                                longName + " 300\n"
                            "NoLineEnd 9");
    CRegistryStore& store = *GetRegistryStore(0);
    // Blanks, tabs and ; , : = all separate tokens, so a semicolon starts no comment: "; comment
    // words" gives the key "comment" with a value that is no number, hence 0. Names are
    // case-sensitive and the last of two equal names wins. "010" is decimal 10, not octal. Values
    // above 32 bits stop at 0xFFFFFFFF, and negative ones wrap: -5 becomes 2^32 - 5 = 0xFFFFFFFB,
    // and -4294967295 becomes 1.
    const std::vector<LineCase> cases = {
        {"Spaced", 31},       {"Equals", 31},   {"Colon", 31},       {"Comma", 31},
        {"Blank", 31},        {"Mixed", 31},    {"Leading", 5},      {"Decimal", 10},
        {"UpperHex", 255},    {"CrLf", 7},      {"keya", 1},         {"KeyA", 2},
        {"Twice", 2},         {"Lonely", kAbsent}, {";", kAbsent},   {"comment", 0},
        {"Text", 0},          {"Partial", 12},  {"HexPrefixOnly", 0}, {"Huge", 0xFFFFFFFFu},
        {"HugeHex", 0xFFFFFFFFu}, {"Negative", 0xFFFFFFFBu},
        {"NegativeLargest", 1},   {"Plus", 7}, {"NoLineEnd", kAbsent},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(Read(store, c.key), c.value) << c.key;
    }
    EXPECT_EQ(Read(store, longName), 300u);
}

TEST(RegistryStore, MalformedInputIsReportedOnWarning)
{
    ASSERT_EQ(PRAVIK_SetVerbosity(2), PRAVIK_RESULT_OK);
    pravik::test::WriteFile("wmreg.dat", "Good 1\nLonely\n\nText = value\nCut 5");
    // Loading is all that is needed here; the reports come from the read itself.
    GetRegistryStore(0);
    EXPECT_THAT(ReadLogLines(), ElementsAre("(Warning) CRegistryStore::ReadEntries() - wmreg.dat line 2: has no value and is ignored",
                                   "(Warning) CRegistryStore::ReadEntries() - wmreg.dat line 4: value is no number, 0 is stored",
                                   "(Warning) CRegistryStore::ReadEntries() - wmreg.dat line 5: has no line end and is not used"));
}

TEST(RegistryStore, HugeInputIsCutAndReported)
{
    ASSERT_EQ(PRAVIK_SetVerbosity(2), PRAVIK_RESULT_OK);
    std::string text;
    // Grows the text past 2097152 bytes, twice the limit named in the warning.
    for (int i = 0; text.size() <= 2 * CRegistryStore::kMaxInputBytes; ++i) {
        text += "Key" + std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    pravik::test::WriteFile("big.dat", text);
    CRegistryStore store(0, "big.dat");
    EXPECT_EQ(Read(store, "Key0"), 0u);
    // Key1000 ends at byte 70 + 810 + 9900 + 13 = 10793, well inside the part that is read.
    EXPECT_EQ(Read(store, "Key1000"), 1000u);
    EXPECT_EQ(Read(store, "Key150000"), kAbsent);
    const std::vector<std::string> lines = ReadLines("TOOL.LOG");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(WithoutStamp(lines[0]),
              "(Warning) CRegistryStore::ReadEntries() - big.dat larger than 1048576 bytes, the rest is not read");
}

TEST(RegistryStore, ManyMalformedLinesAreReportedOnlyAtFirst)
{
    ASSERT_EQ(PRAVIK_SetVerbosity(2), PRAVIK_RESULT_OK);
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "word\n";
    }
    pravik::test::WriteFile("words.dat", text);
    CRegistryStore store(0, "words.dat");
    const std::vector<std::string> lines = ReadLines("TOOL.LOG");
    // 16 single reports and one closing line: 100 malformed lines less 16 leave the 84 it names.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(WithoutStamp(lines.back()),
              "(Warning) CRegistryStore::ReadEntries() - words.dat 84 further malformed lines not reported");
}

TEST(RegistryStore, FirstCallLoadsBothStores)
{
    pravik::test::WriteFile("wmreg.dat", "Power 1\n");
    pravik::test::WriteFile("nexilreg.dat", "Asic 0x2\n");
    CRegistryStore& power = *GetRegistryStore(0);
    // The file goes away before the second store is asked for. Finding "Asic" afterwards proves
    // that the call for store 0 had loaded it already.
    std::filesystem::remove("nexilreg.dat");
    // An index other than 0 or 1 is accepted too: 7 gives the same store as 1.
    CRegistryStore& asic = *GetRegistryStore(7);

    EXPECT_EQ(&asic, GetRegistryStore(1));
    EXPECT_NE(&asic, &power);
    EXPECT_EQ(Read(asic, "Asic"), 2u);
    EXPECT_EQ(Read(power, "Asic"), kAbsent);
    EXPECT_EQ(power.FileName(), "wmreg.dat");
    EXPECT_EQ(asic.FileName(), "nexilreg.dat");
}

TEST(RegistryStore, MissingFileGivesDefaultsThatAreRemembered)
{
    CRegistryStore store(0, "missing.dat");
    std::uint32_t value = 0;
    EXPECT_TRUE(store.ReadValue("Key", &value, 7));
    EXPECT_EQ(value, 7u);
    // The first read entered 7 under this name, so the different default of the second read has no
    // effect.
    EXPECT_TRUE(store.ReadValue("Key", &value, 9));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(Dump(store), "Key = 7\n");
}

TEST(RegistryStore, OverrideChangesReadsButNotTheStoredValue)
{
    CRegistryStore store(0, "missing.dat");
    // The call succeeds although the key does not exist, yet the override is not kept for later.
    // The read that follows then creates the key with kAbsent, which is why "Never" appears in the
    // dump at the end.
    EXPECT_TRUE(store.SetOverride("Never", 1));
    EXPECT_EQ(Read(store, "Never"), kAbsent) << "an override needs an existing key";

    EXPECT_TRUE(store.WriteValue("Known", 5));
    EXPECT_TRUE(store.SetOverride("Known", 1));
    EXPECT_EQ(Read(store, "Known"), 1u);
    EXPECT_TRUE(store.WriteValue("Known", 6));
    EXPECT_EQ(Read(store, "Known"), 1u) << "a write keeps the override in force";
    // The dump shows the written 6, not the override 1 that reads return, so a temporary override
    // does not reach the output.
    EXPECT_EQ(Dump(store), "Known = 6\nNever = " + std::to_string(kAbsent) + "\n");
}

TEST(RegistryStore, DumpIsOrderedByteWiseInTheKindsFormatAndReadsBack)
{
    for (const std::uint32_t kind : {CRegistryStore::kKindPowerState, CRegistryStore::kKindAsicInit}) {
        CRegistryStore store(kind, "missing.dat");
        store.WriteValue("b", 2);
        store.WriteValue("a", 1);
        store.WriteValue("B", 255);
        store.WriteValue("zero", 0);
        const std::string dump = Dump(store);
        // Upper case comes first because 'B' is byte 0x42 and 'a' is 0x61. One kind writes
        // decimal, the other hexadecimal with a 0x prefix even for zero.
        EXPECT_EQ(dump, kind == CRegistryStore::kKindPowerState ? "B = 255\na = 1\nb = 2\nzero = 0\n"
                                                                : "B = 0xff\na = 0x1\nb = 0x2\nzero = 0x0\n");
        // Starts empty, as its file does not exist, so the second dump can hold nothing but what
        // the first one supplied.
        CRegistryStore reread(kind, "missing.dat");
        std::istringstream input(dump);
        reread.ReadEntries(input);
        EXPECT_EQ(Dump(reread), dump);
    }
}

TEST(RegistryStore, OutputFileNameIsCutTo255Characters)
{
    ASSERT_EQ(PRAVIK_SetupRegistryOutput(1, "unused.out"), PRAVIK_RESULT_OK);
    const std::string longName(300, 'o');
    {
        // The store lives in a block of its own because its destructor writes the file, which is
        // read after the block. Common file systems take names of at most 255 characters, so the
        // uncut name could not be created.
        CRegistryStore store(0, "missing.dat");
        store.WriteValue("a", 1);
        store.SetOutputFile(longName.c_str());
        EXPECT_EQ(store.FileName(), longName.substr(0, 255));
    }
    EXPECT_EQ(pravik::test::ReadFile(longName.substr(0, 255)), "a = 1\n");
}

}  // namespace
