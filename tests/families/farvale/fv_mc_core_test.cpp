// The Farvale memory-controller control's core on simulated boards: the memory it identifies,
// the channel map, the configuration items and the memory-size probe, with the caller's MCD
// selection given back after every call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/farvale/fv_mc_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kChannelMap = 0x801;
constexpr std::uint32_t kChannelRemap = 0x802;
constexpr std::uint32_t kBankMap = 0x9D7;
constexpr std::uint32_t kRamConfig = 0x9D8;
constexpr std::uint32_t kMemorySize = 0x150A;

static_assert(std::has_virtual_destructor_v<CMcControl>,
              "the device deletes its MC control through CMcControl");

class FvMcCore : public FvMcTest {
protected:
    std::uint32_t Config(std::uint32_t item)
    {
        std::uint32_t value = 0xDEAD;
        EXPECT_EQ(PRAVIK_MC_GetConfig(handle, item, &value), 0u) << "item " << item;
        return value;
    }
    std::uint32_t TableRows()
    {
        std::vector<std::uint32_t> offsets(256);
        std::vector<std::uint32_t> selects(256);
        std::uint32_t count = 256;
        EXPECT_EQ(PRAVIK_MC_GetRegList(handle, offsets.data(), selects.data(), 1, &count), 0u);
        return count;
    }
};

struct MemoryCase {
    std::uint32_t misc0;
    std::uint32_t mr0;
    const char* type;
    const char* vendor;
    std::uint32_t typeCode;
    std::uint32_t casLatency;
    std::uint32_t tableRows;
    std::size_t initRows;
};

void PrintTo(const MemoryCase& test, std::ostream* out)
{
    *out << test.type << " 0x" << std::hex << test.misc0;
}

class FvMcIdentification : public FvMcCore, public testing::WithParamInterface<MemoryCase> {};

TEST_P(FvMcIdentification, TypeVendorLatencyAndTablesFollowTheMemory)
{
    const MemoryCase& test = GetParam();
    Start(FvMcBoard(kQuistId, {{"0xA80", test.misc0}, {"0xA81", test.mr0}}));
    const CFVMcControl::MemoryIdentity& memory = FvMc().Memory();
    EXPECT_STREQ(memory.memoryTypeName, test.type);
    EXPECT_STREQ(memory.vendorName, test.vendor);
    EXPECT_EQ(memory.casLatency, test.casLatency);
    EXPECT_EQ(Config(21), test.typeCode);
    EXPECT_EQ(TableRows(), test.tableRows);
    EXPECT_EQ(FvMc().InitList().size(), test.initRows);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FvMcIdentification,
    testing::Values(MemoryCase{0x50000100, 0x0018, "GDDR5", "SAMSUNG", 5, 8, 183, 133},
                    MemoryCase{0x30000200, 0x0070, "GDDR3", "QIMONDA", 0x31, 7, 128, 0},
                    MemoryCase{0x30000100, 0x0070, "GDDR3", "SAMSUNG", 0x31, 7, 128, 0},
                    MemoryCase{0x30000100, 0x0074, "GDDR3", "SAMSUNG", 0x31, 19, 128, 0},
                    MemoryCase{0xB0000C00, 0x0020, "DDR3", "UNKNOWN", 0x30, 6, 128, 0},
                    MemoryCase{0x60000F00, 0x0050, "MEM", "MICRON", 0, 5, 128, 0}));

struct McChipCase {
    std::uint16_t chip;
    const char* name;
};

class FvMcChip : public FvMcCore, public testing::WithParamInterface<McChipCase> {};

TEST_P(FvMcChip, TheChipNameFollowsTheDeviceFamily)
{
    Start(FvMcBoard(GetParam().chip, nlohmann::json::object()));
    char text[10] = {};
    EXPECT_TRUE(FvMc().GetChipName(text));
    EXPECT_STREQ(text, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, FvMcChip,
    testing::Values(McChipCase{kMorvaneId, "Morvane"}, McChipCase{kQuistId, "Quist"},
                    McChipCase{kFelvoId, "Felvo"}, McChipCase{kNambreId, "Nambre"},
                    McChipCase{kSaquelId, "Saquel"}),
    [](const testing::TestParamInfo<McChipCase>& param) { return std::string(param.param.name); });

TEST_F(FvMcCore, TheGetterBuildsTheControlOnceAndACloneKeepsWhatItFound)
{
    Start(FvMcBoard(kQuistId, {{"0xA80", kGddr3Misc0}}));
    EXPECT_EQ(FarvaleBoard::Device().GetMCControl(), &FvMc());
    EXPECT_EQ(LogLines("== MC Control ==").size(), 1u);
    SetReg(kSeqMisc0, kGddr5Misc0);
    const std::unique_ptr<CMcControl> copy = FvMc().Clone();
    auto* clone = dynamic_cast<CFVMcControl*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->Memory().memoryTypeName, "GDDR3");
    EXPECT_EQ(clone->RegisterTables().rows.size(), 128u);
}

TEST_F(FvMcCore, GetChannelSpellsTheRemapOfEachChannelAndNothingForWideChannels)
{
    Start(FvMcBoard(kQuistId, {{"0x801", 0x2000}, {"0x802", 0xD50}}));
    char text[PRAVIK_MC_TEXT_SIZE] = "x";
    EXPECT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
    EXPECT_STREQ(text, "A0B0C1D0");
    SetReg(kRamConfig, 1u << 8);
    EXPECT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
    EXPECT_STREQ(text, "");
}

TEST_F(FvMcCore, AChannelCountChangesOnlyTheCountWithEveryMcdWrittenAndVideoMemoryKept)
{
    Start(FvMcBoard(kQuistId, {{"0x801", 0x0321}, {"0x800", 0x12}, {"0x828", 0x102}}));
    FarvaleBoard::Registers().VideoMemory().Poke(0x100, 0xCAFEF00D);
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_SetChannel(handle, "4"), 0u);
    EXPECT_EQ(Reg(kChannelMap), 0x2321u);
    EXPECT_EQ(RegisterWrites(kMcConfig, mark).front(), 0xFu);
    EXPECT_EQ(RegisterWrites(kTileSelect, mark).front(), 0xFu);
    EXPECT_EQ(Reg(kMcConfig), 0x12u);
    EXPECT_EQ(Reg(kTileSelect), 0x102u);
    EXPECT_EQ(FarvaleBoard::Registers().VideoMemory().Peek(0x100), 0xCAFEF00Du);
}

TEST_F(FvMcCore, AChannelOrderFillsTheMapAndStoresTheSize)
{
    // Banks 2 + 1, rows 10 + 3, columns 8 + 2: 2^(1 + 3 + 2 + 1 + 2) MB over two channels.
    Start(FvMcBoard(kQuistId, {{"0x9D8", 0x199}, {"0x801", 0x3000}}));
    EXPECT_EQ(PRAVIK_MC_SetChannel(handle, "a0b0"), 0u);
    EXPECT_EQ(Reg(kBankMap), 0x54321u);
    EXPECT_EQ(Reg(kChannelMap), 0x1FE0u);
    const std::uint32_t entries[] = {0, 2, 1, 3, 4, 5, 6, 7};
    std::uint32_t remap = 0;
    for (std::uint32_t i = 0; i < 8; ++i) {
        remap |= entries[i] << (3 * i);
    }
    EXPECT_EQ(Reg(kChannelRemap), remap);
    EXPECT_EQ(Reg(kRamConfig) & (1u << 8), 0u);
    EXPECT_EQ(Reg(kMemorySize), 1u << (1 + 3 + 2 + 1 + 2));
}

TEST_F(FvMcCore, AChannelTextThatIsRefusedWritesNothing)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    for (const char* text : {"", "A0A0", "E0", "A3", "A0B", "3", "B2", "A0b0c0d0e0"}) {
        const std::size_t mark = Mark();
        EXPECT_NE(PRAVIK_MC_SetChannel(handle, text), 0u) << '"' << text << '"';
        for (const std::uint32_t reg : {kChannelMap, kChannelRemap, kBankMap, kMcConfig}) {
            EXPECT_TRUE(RegisterWrites(reg, mark).empty()) << '"' << text << "\" wrote " << reg;
        }
    }
}

TEST_F(FvMcCore, SetConfigRefusesValuesOutOfRangeAndIdsWithoutSetting)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    const struct {
        std::uint32_t item;
        std::uint32_t value;
        bool accepted;
    } cases[] = {{11, 16, false}, {11, 64, true}, {6, 11, false}, {6, 10, true},
                 {12, 12, false}, {12, 11, true}, {2, 1, false},  {15, 23, true},
                 {15, 24, false}, {21, 5, false}, {22, 0, false}, {0, 0, false}};
    for (const auto& test : cases) {
        EXPECT_EQ(PRAVIK_MC_SetConfig(handle, test.item, test.value) == 0, test.accepted)
            << "item " << test.item << " value " << test.value;
    }
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_MC_GetConfig(handle, 22, &value), 0u);
    EXPECT_EQ(value, 7u);
}

TEST_F(FvMcCore, GeometryChangesRescaleTheStoredSizeByTheConstructionsGeometry)
{
    // Columns 8 + 1 and rows 10 + 2 at construction; 512 MB stored.
    Start(FvMcBoard(kQuistId, {{"0x9D8", 0x50}, {"0x150A", 512}}));
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 6, 10), 0u);
    EXPECT_EQ((Reg(kRamConfig) >> 6) & 3, 2u);
    EXPECT_EQ(Reg(kMemorySize), 1024u) << "512 / 2^9 * 2^10";
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 7, 13), 0u);
    EXPECT_EQ(Reg(kMemorySize), 2048u) << "1024 / 2^(12 - 6) * 2^(13 - 6)";
}

struct ProbeCase {
    const char* name;
    std::uint32_t ramConfig;
    std::uint64_t vramMb;
    std::uint64_t stuck;  // a dword that does not hold, 0: none
    std::uint32_t sizeMb;
};

class FvMcProbe : public FvMcCore, public testing::WithParamInterface<ProbeCase> {};

TEST_P(FvMcProbe, TheSizeIsWhatAnswersAndTheTestedMemoryIsKept)
{
    const ProbeCase& test = GetParam();
    Start(FvMcBoard(kQuistId, {{"0x9D8", test.ramConfig}, {"0x801", 0x1000}},
                    {{"vram_mb", test.vramMb}}));
    sim::FrameBufferWindow& memory = FarvaleBoard::Registers().VideoMemory();
    memory.Poke(0x10040, 0x600DF00D);
    if (test.stuck != 0) {
        memory.Stick(test.stuck, 0);
    }
    EXPECT_EQ(Config(2), test.sizeMb);
    EXPECT_EQ(memory.Peek(0x10040), 0x600DF00Du);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FvMcProbe,
    testing::Values(
        // 2^(bank 2 + rank 0 + rows 10 + columns 8 + channel 1 + width 2 - 20) = 8 MB claimed.
        ProbeCase{"AllOfTheClaim", 0x00, 64, 0, 8},
        ProbeCase{"AliasedAboveTheMemory", 0x2C, 4, 0, 4},
        ProbeCase{"ABadDwordInTheTestBlock", 0x00, 64, 0x1FFF8, 0},
        // Every geometry field at its top and 64-bit channels: 2^18 MB claimed, too many to mark.
        ProbeCase{"MoreThanTheMarkersCanHold", 0x1FF, 64, 0, 0}),
    [](const testing::TestParamInfo<ProbeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
