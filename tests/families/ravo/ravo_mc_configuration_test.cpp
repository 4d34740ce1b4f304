// The Ravo memory-controller control's configuration through the memory-controller exports on
// simulated Halvo and Dulmo boards: the items and their ranges, the channel map text both ways,
// the size probe against the simulated copy engine and video memory, the clock sync and the
// DLL reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Values = std::vector<std::uint32_t>;

// Registers are named by dword index, a quarter of their byte offset: 2049 stands for byte offset
// 0x2004.
constexpr std::uint32_t kChannelMap = 2049;
constexpr std::uint32_t kChannelRemap = 2050;
constexpr std::uint32_t kFrameBufferLocation = 2144;
constexpr std::uint32_t kBankMap = 2305;
constexpr std::uint32_t kRamConfig = 2306;
constexpr std::uint32_t kSeqControl = 2432;
constexpr std::uint32_t kMemorySize = 5386;

// Keys of registers are decimal dword indices written as strings, and block carries board settings
// such as vram_mb. The callers treat a returned handle of 0 as a failed start.
DeviceHandle StartMcBoard(std::uint16_t deviceId,
                          nlohmann::json registers = nlohmann::json::object(),
                          nlohmann::json block = nlohmann::json::object())
{
    RavoBoard board(deviceId);
    board.registers = registers;
    board.block = block;
    return board.Start();
}

// The mask gives the bits an item owns in register index, and field the expected contents already
// shifted into place. The two bounds are the nearest refused values; 0xFFFFFFFF in tooLow means
// there is no lower bound to try.
struct ItemCase {
    std::uint32_t item;
    std::uint32_t value;
    std::uint32_t index;
    std::uint32_t mask;
    std::uint32_t field;
    std::uint32_t tooLow;
    std::uint32_t tooHigh;
};

// Each item's field takes the value less its bias; a value outside the item's range is refused
// before anything is written.
TEST(RavoMcConfiguration, FieldItemsSetAndGetTheirRegisterFields)
{
    // Item 7 has a bias of 10, so 13 is stored as 3 in bits 4:2, and items 12, 14, 15 and 19 have
    // a bias of 8. Item 11 is a choice instead: 64 sets bit 7.
    const ItemCase cases[] = {
        {7, 13, kRamConfig, 0x1C, 3 << 2, 9, 15},
        {8, 3, kChannelMap, 0x3000, 3 << 12, 0xFFFFFFFF, 4},
        {10, 1, kRamConfig, 0x2, 1 << 1, 0xFFFFFFFF, 2},
        {11, 64, kRamConfig, 0x80, 1 << 7, 31, 65},
        {12, 20, kChannelMap, 0xF, 12, 7, 24},
        {14, 23, kChannelMap, 0xF00, 15 << 8, 7, 24},
        {15, 8, kBankMap, 0xF, 0, 7, 24},
        {19, 17, kBankMap, 0xF000, 9 << 12, 7, 24},
    };
    const DeviceHandle handle = StartMcBoard(kHalvoId);
    ASSERT_NE(handle, 0u);
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Starting from all ones makes a write that clears bits outside the item's mask show up in
        // the comparison below.
        RavoBoard::Registers().PokeIndex(c.index, 0xFFFFFFFF);
        // The write log runs on through the whole test and several items share a register, so
        // refusals are judged against the count at this point rather than against an empty log.
        const std::size_t writes = RegisterWrites(c.index).size();
        for (const std::uint32_t refused : {c.tooLow, c.tooHigh}) {
            if (refused != 0xFFFFFFFF) {
                EXPECT_EQ(PRAVIK_MC_SetConfig(handle, c.item, refused), PRAVIK_RESULT_FAILED);
            }
        }
        EXPECT_EQ(RegisterWrites(c.index).size(), writes);
        ASSERT_EQ(PRAVIK_MC_SetConfig(handle, c.item, c.value), PRAVIK_RESULT_OK);
        // For item 7 at 13 this is 0xFFFFFFE3 | 0xC = 0xFFFFFFEF.
        EXPECT_EQ(RavoRegister(c.index), (0xFFFFFFFF & ~c.mask) | c.field);
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_MC_GetConfig(handle, c.item, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.value);
    }
}

TEST(RavoMcConfiguration, ColumnAndBankBitsAlsoReachTheSequencer)
{
    const DeviceHandle handle = StartMcBoard(kHalvoId);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 6, 10), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 9, 3), PRAVIK_RESULT_OK);
    // Ten columns are stored as 2 (bias 8) and three bank bits as 1 (bias 2). The RAM
    // configuration holds them at bits 5 and 0, the sequencer at bits 0 and 2, and the two
    // registers must agree.
    EXPECT_EQ(RavoRegister(kRamConfig), (2u << 5) | 1u);
    EXPECT_EQ(RavoRegister(kSeqControl), 2u | (1u << 2));
    // One value above the column range and one below the bank range; the reads that follow show
    // that the refusals left the accepted settings in place.
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 6, 11), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 9, 1), PRAVIK_RESULT_FAILED);
    std::uint32_t columns = 0;
    std::uint32_t banks = 0;
    ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 6, &columns), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 9, &banks), PRAVIK_RESULT_OK);
    EXPECT_EQ(columns, 10u);
    EXPECT_EQ(banks, 3u);
}

TEST(RavoMcConfiguration, MemorySizeTakesOnlyTheListedSizes)
{
    const DeviceHandle handle = StartMcBoard(kHalvoId);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 1, 100), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 1, 4096), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(kMemorySize).empty());
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 1, 256), PRAVIK_RESULT_OK);
    // The item is given in megabytes but the register holds bytes: 256 << 20 is 0x10000000.
    EXPECT_EQ(RegisterWrites(kMemorySize), (Values{0x10000000}));
    std::uint32_t size = 0;
    ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 1, &size), PRAVIK_RESULT_OK);
    EXPECT_EQ(size, 256u);
}

struct ReadItemCase {
    std::uint32_t item;
    std::uint32_t index;
    std::uint32_t raw;
    std::uint32_t value;
};

TEST(RavoMcConfiguration, ReadOnlyItemsDecodeTheirRegisters)
{
    // Items 4 and 5 split one register into 16 MB units: the low half 0x0001 starts at 0x01000000,
    // and the high half 0x003F ends at 0x3FFFFFFF, the last byte of its unit. Item 21 looks at the
    // top four bits alone, so 0x5FFFFFFF gives 5; 3 maps to 0x31, and 0 and 6 give 0.
    const ReadItemCase cases[] = {
        {4, kFrameBufferLocation, 0x003F0001, 0x01000000},
        {5, kFrameBufferLocation, 0x003F0001, 0x3FFFFFFF},
        {20, 2597, 0x00000A00, 0xA},
        {21, 2596, 0x10000000, 1},
        {21, 2596, 0x30000000, 0x31},
        {21, 2596, 0x5FFFFFFF, 5},
        {21, 2596, 0x60000000, 0},
        {21, 2596, 0x00000000, 0},
    };
    const DeviceHandle handle = StartMcBoard(kHalvoId);
    ASSERT_NE(handle, 0u);
    for (const ReadItemCase& c : cases) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.raw);
        RavoBoard::Registers().PokeIndex(c.index, c.raw);
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_MC_GetConfig(handle, c.item, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.value);
        // Even the value just read is refused, so the failure comes from the item and not from a
        // range.
        EXPECT_EQ(PRAVIK_MC_SetConfig(handle, c.item, value), PRAVIK_RESULT_FAILED);
    }
    // The 7 must survive: a refused read leaves the caller's variable alone. Item 18 is refused
    // both ways, while item 2, the measured size, can be read but not set.
    std::uint32_t value = 7;
    EXPECT_EQ(PRAVIK_MC_GetConfig(handle, 18, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 18, 8), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_SetConfig(handle, 2, 256), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 7u);
}

// Rows 13, columns 10, rank 1, two channels, eight banks: 2^(3+2+1+1+1+w) MB, with w 1 on
// parts other than Halvo when bit 10 says so.
std::uint32_t ComputedSize(std::uint16_t deviceId)
{
    const std::uint32_t ramConfig = (3u << 2) | (2u << 5) | (1u << 1) | 1u | (1u << 10);
    const DeviceHandle handle = StartMcBoard(deviceId, {{"2306", ramConfig}, {"2049", 1u << 12}});
    std::uint32_t size = 0;
    // A non-fatal check is needed here, because googletest's ASSERT macros return without a value
    // and so do not compile in a function that returns one.
    EXPECT_EQ(PRAVIK_MC_GetConfig(handle, 3, &size), PRAVIK_RESULT_OK);
    return size;
}

TEST(RavoMcConfiguration, TheComputedSizeOfAHalvoPartCountsTheWidthBit)
{
    // The geometry adds up to 8 and the width adds 2 while bit 7 is clear, which gives 2^10 = 1024
    // MB. Bit 10 is set in the register but does not count on this part.
    EXPECT_EQ(ComputedSize(kHalvoId), 1u << 10);
}

TEST(RavoMcConfiguration, TheComputedSizeOfOtherPartsTakesTheNarrowBit)
{
    // The same registers give 2^9 = 512 MB here, since bit 10 lowers the width's share from 2 to
    // 1.
    EXPECT_EQ(ComputedSize(kDulmoId), 1u << 9);
}

// Bit 7 of ramConfig selects the wide form, channelBits is the base-2 logarithm of the channel
// count, and remap packs one 3-bit entry per channel with the first in the lowest bits.
struct ChannelTextCase {
    std::uint32_t ramConfig;
    std::uint32_t channelBits;
    std::uint32_t remap;
    const char* text;
};

void CheckChannelTexts(std::uint16_t deviceId, const std::vector<ChannelTextCase>& cases)
{
    const DeviceHandle handle = StartMcBoard(deviceId);
    ASSERT_NE(handle, 0u);
    for (const ChannelTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        RavoBoard::Registers().PokeIndex(kRamConfig, c.ramConfig);
        RavoBoard::Registers().PokeIndex(kChannelMap, c.channelBits << 12);
        RavoBoard::Registers().PokeIndex(kChannelRemap, c.remap);
        char text[PRAVIK_MC_TEXT_SIZE] = {};
        ASSERT_EQ(PRAVIK_MC_GetChannel(handle, text), PRAVIK_RESULT_OK);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(RavoMcConfiguration, TheChannelMapReadsAsTextOnOtherParts)
{
    // Entries 1 and 0 read as B and A, with a 0 after each letter while the width bit is clear. In
    // the wide case entries 3, 1, 2, 0 read as DBCA.
    CheckChannelTexts(kDulmoId, {{0, 1, 0x1, "B0A0"}, {0x80, 2, 0x3 | (1 << 3) | (2 << 6), "DBCA"}});
}

TEST(RavoMcConfiguration, TheChannelMapReadsAsTextWithSubChannelsOnHalvoParts)
{
    // With the width bit clear, an entry is twice the letter plus the sub-channel: 3 is B1. In the
    // wide form even entries read as A to D and odd ones as E to H, so 1 is E, 6 is D and 7 is H.
    CheckChannelTexts(kHalvoId,
                      {{0, 1, 0x3, "B1A0"}, {0x80, 1, 0x1 | (6 << 3), "ED"}, {0x80, 0, 0x7, "H"}});
}

// The entries are the complete remap expected: first the channels the text names, in its order,
// then the unnamed ones in ascending order.
struct ChannelSetCase {
    const char* text;
    std::uint32_t entries[8];
    std::uint32_t channelBits;
    std::uint32_t wide;
};

// Each order starts from a geometry of 256 MB at every channel count and width it gives.
void CheckChannelOrders(std::uint16_t deviceId, const std::vector<ChannelSetCase>& cases)
{
    const DeviceHandle handle = StartMcBoard(deviceId);
    ASSERT_NE(handle, 0u);
    for (const ChannelSetCase& c : cases) {
        SCOPED_TRACE(c.text);
        // An accepted order changes the width and channel bits, so both registers are put back
        // before the next text.
        RavoBoard::Registers().PokeIndex(kRamConfig, 3u << 2);
        RavoBoard::Registers().PokeIndex(kChannelMap, 0);
        ASSERT_EQ(PRAVIK_MC_SetChannel(handle, c.text), PRAVIK_RESULT_OK);
        // Entry i sits at bit 3 * i. For "BA" the result is 0xFAC681, against 0xFAC688 for the
        // identity order.
        std::uint32_t remap = 0;
        for (std::uint32_t i = 0; i < 8; ++i) {
            remap |= c.entries[i] << (3 * i);
        }
        // The log keeps the writes of earlier cases, so the last one belongs to this order.
        EXPECT_EQ(RegisterWrites(kChannelRemap).back(), remap);
        EXPECT_EQ((RavoRegister(kChannelMap) >> 12) & 3, c.channelBits);
        EXPECT_EQ((RavoRegister(kRamConfig) >> 7) & 1, c.wide);
        std::uint32_t computed = 0;
        ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 3, &computed), PRAVIK_RESULT_OK);
        // An accepted order must also leave the size register in step with the new geometry, in
        // bytes.
        EXPECT_EQ(RavoRegister(kMemorySize), computed << 20);
    }
}

TEST(RavoMcConfiguration, AChannelOrderProgramsTheRemapWidthAndSizeOnOtherParts)
{
    // Letters without digits ask for the wide form and letters with digits for the narrow one;
    // lower case is accepted.
    CheckChannelOrders(kDulmoId, {{"BA", {1, 0, 2, 3, 4, 5, 6, 7}, 1, 1},
                                  {"c0a0", {2, 0, 1, 3, 4, 5, 6, 7}, 1, 0}});
}

TEST(RavoMcConfiguration, AChannelOrderProgramsTheRemapWidthAndSizeOnHalvoParts)
{
    // D1 becomes 3 * 2 + 1 = 7, and F, the odd partner of B, becomes 3. The eight-channel text
    // lists the even entries first and then the odd ones.
    CheckChannelOrders(kHalvoId, {{"D1A0", {7, 0, 1, 2, 3, 4, 5, 6}, 1, 0},
                                  {"FBCA", {3, 2, 4, 0, 1, 5, 6, 7}, 2, 1},
                                  {"A0B0C0D0A1B1C1D1", {0, 2, 4, 6, 1, 3, 5, 7}, 3, 0}});
}

void CheckRefusedOrders(std::uint16_t deviceId, const std::vector<const char*>& texts)
{
    // The row setting matches the one the accepted orders start from, so a refusal here comes from
    // the text and not from a size that cannot be set.
    const DeviceHandle handle = StartMcBoard(deviceId, {{"2306", 3u << 2}});
    ASSERT_NE(handle, 0u);
    for (const char* text : texts) {
        EXPECT_EQ(PRAVIK_MC_SetChannel(handle, text), PRAVIK_RESULT_FAILED) << text;
    }
    // A bad text is turned down before the first write, unlike a bad size, which is noticed after
    // the channel bits have changed.
    EXPECT_TRUE(RegisterWrites(kChannelRemap).empty());
    EXPECT_TRUE(RegisterWrites(kChannelMap).empty());
}

TEST(RavoMcConfiguration, ChannelOrdersOutOfRangeOrRepeatedAreRefusedOnOtherParts)
{
    // The texts cover an empty order, repeats, a sub-channel or letter past the part's range,
    // three channels, digits on some letters but not on others, and a count that is no power of
    // two.
    CheckRefusedOrders(kDulmoId, {"", "A0A0", "A1", "E", "ABC", "A0B", "AB0", "A0B0C0", "AA", "3",
                                  "E0", "?"});
}

TEST(RavoMcConfiguration, ChannelOrdersOutOfRangeOrRepeatedAreRefusedOnHalvoParts)
{
    // E0 is refused although a bare E is a valid wide channel: with a digit the letters end at D
    // and the sub-channels at 1.
    CheckRefusedOrders(kHalvoId, {"A2", "E0", "I", "BB", "B1B1", "B1A0D0"});
}

TEST(RavoMcConfiguration, AChannelCountSetsOnlyTheChannelBits)
{
    const DeviceHandle handle = StartMcBoard(kDulmoId, {{"2050", 0xFAC688}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_MC_SetChannel(handle, "4"), PRAVIK_RESULT_OK);
    // A bare number is a channel count stored as its logarithm: 4 becomes 2 and 8 becomes 3 in
    // bits 13:12. The remap, width and size stay as they were.
    EXPECT_EQ(RegisterWrites(kChannelMap), (Values{2u << 12}));
    ASSERT_EQ(PRAVIK_MC_SetChannel(handle, "8"), PRAVIK_RESULT_OK);
    EXPECT_EQ((RavoRegister(kChannelMap) >> 12) & 3, 3u);
    EXPECT_TRUE(RegisterWrites(kChannelRemap).empty());
    EXPECT_TRUE(RegisterWrites(kMemorySize).empty());
    EXPECT_TRUE(RegisterWrites(kRamConfig).empty());
}

// A computed size that no size setting takes (8 MB) fails the order after the channel bits.
TEST(RavoMcConfiguration, AChannelOrderWhoseSizeCannotBeSetFails)
{
    // The board's geometry fields start at zero, so the wide single channel alone sets the size:
    // 2^3 = 8 MB.
    const DeviceHandle handle = StartMcBoard(kDulmoId);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_MC_SetChannel(handle, "B"), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(kChannelRemap).empty());
}

struct ProbeCase {
    std::uint32_t vramMb;
    std::uint32_t rows;  // RAMCFG bits 4:2: 3 computes 256 MB, 6 computes 2 GB on the board below
    std::uint32_t measured;
};

class RavoMcSizeProbe : public testing::TestWithParam<ProbeCase> {};

// The probe's registers: the bus and display holds, the frame-buffer location and the
// client's base, each given back.
TEST_P(RavoMcSizeProbe, TheMeasuredSizeIsWhereVideoMemoryStartsToAlias)
{
    const ProbeCase& c = GetParam();
    // Rows 3, columns 2 and banks 1 plus 2 for the width give 2^8 = 256 MB; rows 6 give 2^11 =
    // 2048 MB. That computed size decides how large a window the probe opens.
    const DeviceHandle handle = StartMcBoard(kHalvoId,
                                             {{"2306", (c.rows << 2) | (2u << 5) | 1u},
                                              {"2144", 0x00FF0040},
                                              {"192", 0xFFFFFFFF},
                                              {"6176", 0x00000F0F},
                                              {"6688", 0x00000301},
                                              {"2817", 0x1234}},
                                             {{"vram_mb", c.vramMb}});
    ASSERT_NE(handle, 0u);
    // The odd starting value tells a measured 0, expected for the 1 MB board, from a variable that
    // was never written.
    std::uint32_t size = 0xDEAD;
    ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 2, &size), PRAVIK_RESULT_OK);
    EXPECT_EQ(size, c.measured);
    const bool twoGb = c.rows == 6;
    // Bits 17:16 are dropped for the probe and then given back. Registers 6176 and 6688 lose bits
    // 9:8 and bit 0 in the same way.
    EXPECT_EQ(RegisterWrites(192), (Values{0xFFFCFFFF, 0xFFFFFFFF}));
    EXPECT_EQ(RegisterWrites(6176), (Values{0x00000C0E, 0x00000F0F}));
    EXPECT_EQ(RegisterWrites(6688), (Values{0x0, 0x00000301}));
    // The window keeps its start of 0x40 and gets a new end: 0x007F0040 spans 64 units of 16 MB,
    // or 1 GB, and 0x00BF0040 spans 2 GB.
    EXPECT_EQ(RegisterWrites(2144),
              (Values{0x40 * 0x10001 + ((twoGb ? 0x7Fu : 0x3Fu) << 16), 0x00FF0040}));
    // The base is the window's start address, 0x40000000, shifted right by 8.
    EXPECT_EQ(RegisterWrites(2817), (Values{0x400000, 0x1234}));
    // The copy engine runs 256 times for the 1 GB window and twice that for 2 GB, whatever the
    // board's memory size.
    EXPECT_EQ(RavoBoard::Registers().Copies().Copies(), (twoGb ? 2 : 1) * 2 * 128u);
}

// With rows 3 a 512 MB board measures more than its computed 256 MB, but a 2048 MB board measures
// 1024 because the window ends there.
INSTANTIATE_TEST_SUITE_P(VideoMemories, RavoMcSizeProbe,
                         testing::Values(ProbeCase{256, 3, 256}, ProbeCase{512, 3, 512},
                                         ProbeCase{2048, 3, 1024}, ProbeCase{512, 6, 512},
                                         ProbeCase{1024, 6, 1024}, ProbeCase{2048, 6, 2048},
                                         ProbeCase{1, 3, 0}),
                         [](const testing::TestParamInfo<ProbeCase>& probe) {
                             // Googletest needs unique names of letters, digits and underscores;
                             // memory size and rows together tell the cases apart, as in
                             // Vram512MbRows6.
                             return "Vram" + std::to_string(probe.param.vramMb) + "MbRows" +
                                    std::to_string(probe.param.rows);
                         });

TEST(RavoMcConfiguration, ClockSyncAndDllResetPulseTheirBitsAndGiveTheRegistersBack)
{
    const DeviceHandle handle =
        StartMcBoard(kHalvoId, {{"2457", 0xFFFFFFEF}, {"2458", 0x00000020}, {"393", 0x12345690}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_MC_SyncMclkYclk(handle), PRAVIK_RESULT_OK);
    // Bits 5:4 go from 2 to 1 and back in both registers, with the remaining bits untouched.
    EXPECT_EQ(RegisterWrites(2457), (Values{0xFFFFFFDF, 0xFFFFFFEF}));
    EXPECT_EQ(RegisterWrites(2458), (Values{0x00000010, 0x00000020}));

    ASSERT_EQ(PRAVIK_MC_ResetAsicDll(handle), PRAVIK_RESULT_OK);
    // The low byte is cleared first, then bits 23:16 and 15:8 are raised in turn and dropped in
    // reverse order. Bits 31:24 keep 0x12 throughout, and the last write restores the starting
    // value.
    EXPECT_EQ(RegisterWrites(393), (Values{0x12345600, 0x12FF5600, 0x12FFFF00, 0x12FF0000,
                                           0x12000000, 0x12345690}));
}

}  // namespace
}  // namespace pravik::test
