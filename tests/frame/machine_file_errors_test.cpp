// A machine file the library cannot use fails PRAVIK_Initialize with the reader's own text: the
// file, what it found there and where; the Error line says the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pravik/frame/pravik.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::EndsWith;

struct UnusableFile {
    const char* name;
    const char* description;
    const char* reason;
};

void PrintTo(const UnusableFile& file, std::ostream* out)
{
    *out << file.name;
}

class MachineFileErrors : public testing::TestWithParam<UnusableFile> {};

TEST_P(MachineFileErrors, InitializeGivesTheReadersText)
{
    WriteFile("machine.json", GetParam().description);
    setenv("PRAVIK_MACHINE", "machine.json", 1);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_FAILED);
    const std::string reason = std::string("machine.json: ") + GetParam().reason;
    EXPECT_EQ(std::string(errorText), "Cannot use the machine file " + reason);
    EXPECT_THAT(LogLines("cannot use the machine file"),
                testing::ElementsAre(testing::EndsWith(
                    "(Error) sim::Machine - cannot use the machine file : " + reason)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MachineFileErrors,
    testing::Values(UnusableFile{"MisspeltField",
                                 R"({"pci": [{"vendor_id": "0x1002", "devcie_id": "0x6880"}]})",
                                 "unknown field \"devcie_id\" in pci[0]"},
                    UnusableFile{"MisspeltChipOption",
                                 R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "gpu_registers", "params": {"i2c": {"9": {"chips": [
                           {"chip": "eeprom_24cxx", "address": "0xA0", "sise": 512}]}}}}]}]})",
                                 "unknown field \"sise\" in pci[0].bars[0].params.i2c.9.chips[0]"},
                    UnusableFile{
                        "ValueHiddenBehindABlock",
                        R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "tamsel_registers", "params": {"dwords": {"0x38": 1}}}]}]})",
                        "pci[0].bars[0].params.dwords.0x38: offset=0x38 is served by the block "
                        "IndexDataPair and would hide the value"},
                    UnusableFile{"NumberThatIsNoInteger", R"({"pci": [{"bus": 1e30}]})",
                                 "pci[0].bus: expected an integer, not 1e+30"},
                    UnusableFile{"NullList", R"({"pci": null})", "machine.pci: expected an array"},
                    UnusableFile{"NullTables",
                                 R"({"memory": [{"base": "0xC0000", "size": "0x10000",
                         "model": "vbios_image", "params": {"image": {"dataTables": null}}}]})",
                                 "memory[0].params.image: dataTables: not an object"},
                    // Each Yarrel APU takes its north bridge's functions at 0:18.1 and 0:18.2.
                    UnusableFile{"TwoYarrelApus",
                                 R"({"pci": [{"device": 1, "bars": [{"address": "0xE0000000",
                         "size": "0x40000", "model": "yarrel_registers"}]},
                                   {"bus": 1, "bars": [{"address": "0xE0040000",
                         "size": "0x40000", "model": "yarrel_registers"}]}]})",
                                 "PCI 0000:00:18.1 is already taken"},
                    // Video memory is a power of two of megabytes.
                    UnusableFile{"VideoMemoryOfThreeMegabytes",
                                 R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "ravo_registers", "params": {"vram_mb": 3}}]}]})",
                                 "pci[0].bars[0].params.vram_mb: value 3 is no power of two"},
                    UnusableFile{"NoVideoMemory",
                                 R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "sorlen_registers", "params": {"vram_mb": 0}}]}]})",
                                 "pci[0].bars[0].params.vram_mb: value 0 is no power of two"},
                    UnusableFile{"MemoryControllerOfSixMegabytes",
                                 R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "tamsel_registers", "params": {"mc": {"vram_mb": 6}}}]}]})",
                                 "pci[0].bars[0].params.mc.vram_mb: value 6 is no power of two"}),
    [](const testing::TestParamInfo<UnusableFile>& test) { return std::string(test.param.name); });

// Values a block would never show: the BACO control's status bits, SMC and SMU words the fuses,
// the SMC's own words, a divider's settled bit or a temperature reading serve.
INSTANTIATE_TEST_SUITE_P(
    HiddenValues, MachineFileErrors,
    testing::Values(
        UnusableFile{"BacoModeBit",
                     R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "farvale_registers",
                         "params": {"dwords": {"0x5394": "0x40"}}}]}]})",
                     "pci[0].bars[0].params.dwords.0x5394: offset=0x5394 is served by the "
                     "block Baco and would hide the value"},
        UnusableFile{"BacoPowerGood",
                     R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "gorvale_registers",
                         "params": {"dwords": {"0x5394": "0x208"}}}]}]})",
                     "pci[0].bars[0].params.dwords.0x5394: offset=0x5394 is served by the "
                     "block GorvaleBaco and would hide the value"},
        UnusableFile{"SmcWordOfTheFuses",
                     R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "varrow_registers",
                         "params": {"smc_registers": {"0xC0100004": "0x5"}}}]}]})",
                     "pci[0].bars[0].params.smc_registers.0xC0100004: address=0xC0100004 is "
                     "a fuse word (\"fuses\") and would hide the value"},
        UnusableFile{"SmcProgramCounter",
                     R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "varrow_registers",
                         "params": {"smc_registers": {"0x80000370": "0x20200"}}}]}]})",
                     "pci[0].bars[0].params.smc_registers.0x80000370: address=0x80000370 is "
                     "served by a block of the space and would hide the value"},
        UnusableFile{"SmcDividerSettledBit",
                     R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "varrow_registers",
                         "params": {"smc_registers": {"0xC0500091": "0x1"}}}]}]})",
                     "pci[0].bars[0].params.smc_registers.0xC0500091: address=0xC0500090 is "
                     "served by a block of the space and would hide the value"},
        UnusableFile{"SmcTemperatureReading",
                     R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "varrow_registers",
                         "params": {"smc_registers": {"0xC0300014": "0x200"}}}]}]})",
                     "pci[0].bars[0].params.smc_registers.0xC0300014: address=0xC0300014 is "
                     "served by a block of the space and would hide the value"},
        UnusableFile{"SmuWordOfTheFuses",
                     R"({"pci": [{"bars": [{"address": "0xE0000000", "size": "0x40000",
                         "model": "yarrel_registers",
                         "params": {"smu": {"0xC01000FC": "0x5"}}}]}]})",
                     "pci[0].bars[0].params.smu.0xC01000FC: address=0xC01000FC is a fuse word "
                     "(\"fuses\") and would hide the value"}),
    [](const testing::TestParamInfo<UnusableFile>& test) { return std::string(test.param.name); });

// A path too long for the 254 characters of the error text keeps only its end, so that the field
// and the reason still fit; the Error line has the whole path.
TEST(MachineFileErrorText, ALongPathGivesWayToTheField)
{
    const std::string directory(200, 'd');
    std::filesystem::create_directories(directory + "/" + directory);
    const std::string path = directory + "/" + directory + "/machine.json";
    WriteFile(path, R"({"pci": [{"vendor_id": "0x1002", "devcie_id": "0x6880"}]})");
    setenv("PRAVIK_MACHINE", path.c_str(), 1);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_FAILED);
    const std::string text = errorText;
    const std::string reason = ": unknown field \"devcie_id\" in pci[0]";
    EXPECT_EQ(text.size(), 254u);
    EXPECT_THAT(text, testing::StartsWith("Cannot use the machine file ...ddd"));
    EXPECT_THAT(text, EndsWith("ddd/machine.json" + reason));
    EXPECT_THAT(LogLines("cannot use the machine file"),
                testing::ElementsAre(EndsWith(" : " + path + reason)));
}

}  // namespace
}  // namespace pravik::test
