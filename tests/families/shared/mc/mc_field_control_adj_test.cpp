// GetAdj and SetAdj of the field-table memory-controller controls through the PRAVIK_MC_
// exports, rows of family layout, argument, value and a word it lands in: the word as expected
// (the other bits kept where the field is part of a word), the clock sync announced, the value
// read back; a value past its field, or no argument, refused before anything is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/sorlen/sorlen_mc_fixture.h"
#include "tests/families/varrow/vr_mc_control_board.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr char kSyncMessage[] = "\n\nMCLK and YCLK Synchronized !\n\n";
// The DCT a Yarrel board's select holds when the control is built.
constexpr std::uint32_t kYarrelBank = 0;

enum class AdjLayout { kSorlen, kVarrow, kYarrel };

// Where a word is: an aperture dword, a word of the controller's IO-debug space (the DCT's
// indexed space on Yarrel) or a DCT register of function 2.
enum class Space { kRegister, kIoDebug, kF2 };

struct Word {
    Space space;
    std::uint32_t reg;
    std::uint32_t expected;
};

struct AdjRow {
    const char* name;
    AdjLayout layout;
    std::uint8_t slot;
    std::uint32_t value;
    // The word's value before the call (0: the board's reset value).
    std::uint32_t before;
    Word word;
    std::uint32_t readBack;
};

// The first argument above 31 and the others above 15 are refused.
std::uint32_t RefusedValue(const AdjRow& row)
{
    return row.slot == 0 ? 32 : 16;
}

void PrintTo(const AdjRow& row, std::ostream* out)
{
    *out << row.name;
}

DeviceHandle StartYarrel()
{
    YarrelBoard board = YarrelApuBoard(YarrelMemory::kDdr3);
    board.block["mc_registers"] = {
        {"0x801", 0x2321}, {"0x802", 0x688}, {"0x9D8", 0x9D}, {"0x9D7", 0xFEDCB}};
    board.block["d18f2"] = {{"0xE00", 0x30000300}, {"0xE04", 0x00000A64}, {"0xE08", 0x18}};
    return board.Start();
}

DeviceHandle StartAdjBoard(AdjLayout layout)
{
    switch (layout) {
    case AdjLayout::kSorlen:
        return StartSorlenMc();
    case AdjLayout::kVarrow:
        return VrMcBoard(kVrGddr5Misc0).Start();
    case AdjLayout::kYarrel:
        return StartYarrel();
    }
    return 0;
}

std::uint32_t ReadWord(AdjLayout layout, Space space, std::uint32_t reg)
{
    if (layout == AdjLayout::kSorlen) {
        return space == Space::kIoDebug ? IoDebugWord(reg) : McRegister(reg);
    }
    if (layout == AdjLayout::kVarrow) {
        return space == Space::kIoDebug ? VrMc().IoDebugRead(reg)
                                        : VarrowBoard::Registers().PeekIndex(reg);
    }
    auto& banks = YarrelDram().Function2();
    return space == Space::kIoDebug ? banks.PeekIndexed(kYarrelBank, reg)
                                    : banks.Peek(kYarrelBank, reg);
}

void WriteWord(AdjLayout layout, Space space, std::uint32_t reg, std::uint32_t value)
{
    if (layout == AdjLayout::kSorlen) {
        SorlenBoard::Registers().PokeIndex(reg, value);
        return;
    }
    if (layout == AdjLayout::kVarrow) {
        if (space == Space::kIoDebug) {
            VrMc().IoDebugWrite(reg, value);
        } else {
            VarrowBoard::Registers().PokeIndex(reg, value);
        }
        return;
    }
    auto& banks = YarrelDram().Function2();
    if (space == Space::kIoDebug) {
        banks.PokeIndexed(kYarrelBank, reg, value);
    } else {
        banks.Poke(kYarrelBank, reg, value);
    }
}

class McFieldControlAdj : public testing::TestWithParam<AdjRow> {
protected:
    void SetUp() override
    {
        handle = StartAdjBoard(GetParam().layout);
        ASSERT_NE(handle, 0u);
    }
    // The four arguments with value at slot alone.
    static void Arguments(std::uint32_t* (&args)[4], std::uint32_t* value, std::uint8_t slot)
    {
        args[0] = args[1] = args[2] = args[3] = nullptr;
        args[slot] = value;
    }

    DeviceHandle handle = 0;
};

TEST_P(McFieldControlAdj, WritesTheWordAndReadsTheValueBack)
{
    const AdjRow& row = GetParam();
    const Word& word = row.word;
    if (row.before != 0) {
        WriteWord(row.layout, word.space, word.reg, row.before);
    }
    std::uint32_t value = row.value;
    std::uint32_t* args[4];
    Arguments(args, &value, row.slot);
    const std::string out = CapturedStdout(
        [&] { EXPECT_EQ(PRAVIK_MC_SetAdj(handle, args[0], args[1], args[2], args[3]), 0u); });
    EXPECT_EQ(out, kSyncMessage);
    EXPECT_EQ(ReadWord(row.layout, word.space, word.reg), word.expected);
    std::uint32_t got = 0xDEAD;
    Arguments(args, &got, row.slot);
    ASSERT_EQ(PRAVIK_MC_GetAdj(handle, args[0], args[1], args[2], args[3]), 0u);
    EXPECT_EQ(got, row.readBack);
}

TEST_P(McFieldControlAdj, RefusesAValuePastTheFieldOrNoArgumentBeforeWriting)
{
    const AdjRow& row = GetParam();
    const Word& word = row.word;
    const std::uint32_t before = ReadWord(row.layout, word.space, word.reg);
    // A good value beside the refused one is not written either.
    std::uint32_t refused = RefusedValue(row);
    std::uint32_t good = 1;
    std::uint32_t* args[4] = {&good, &good, &good, &good};
    args[row.slot] = &refused;
    const std::string out = CapturedStdout(
        [&] { EXPECT_NE(PRAVIK_MC_SetAdj(handle, args[0], args[1], args[2], args[3]), 0u); });
    EXPECT_EQ(out, "");
    EXPECT_NE(PRAVIK_MC_SetAdj(handle, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_GetAdj(handle, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(ReadWord(row.layout, word.space, word.reg), before);
}

constexpr std::uint32_t kRxAdjust13 = (5u << 20) | (5u << 24) | (1u << 28);

using enum AdjLayout;
using enum Space;

const AdjRow kAdjRows[] = {
    // The DLL adjustment in bits 4:0 of MCLK_PWRMGT, the rest kept.
    {"SorlenDll", kSorlen, 0, 31, 0xFFFFFFE0, {kRegister, 0x192, 0xFFFFFFFF}, 31},
    // The phases into every byte of each word.
    {"SorlenEdcPhase", kSorlen, 1, 2, 0, {kIoDebug, 0x11A, 0x02020202}, 2},
    {"SorlenDqPhase", kSorlen, 2, 3, 0, {kIoDebug, 0x100, 0x03030303}, 3},
    {"SorlenDqPhaseLastLane", kSorlen, 2, 3, 0, {kIoDebug, 0x117, 0x03030303}, 3},
    // The receive adjustment into both nibbles of bits 27:20 of every receive register.
    {"SorlenRxAdjust", kSorlen, 3, 15, 0, {kRegister, 0xA53, 0x0FF00000}, 0xFF},
    // The phases into every byte of each word, read back from the low nibble; the receive
    // adjustment as Yarrel's into the four receive registers.
    {"VarrowDll", kVarrow, 0, 0x15, 0xFFFFFFE0, {kRegister, 0xAE8, 0xFFFFFFF5}, 0x15},
    {"VarrowEdcPhase", kVarrow, 1, 3, 0, {kIoDebug, 0x109, 0x03030303}, 3},
    {"VarrowEdcPhaseCopy", kVarrow, 1, 3, 0, {kIoDebug, 0x119, 0x03030303}, 3},
    {"VarrowDqPhase", kVarrow, 2, 9, 0, {kIoDebug, 0x100, 0x09090909}, 9},
    {"VarrowDqPhaseLaneSeven", kVarrow, 2, 9, 0, {kIoDebug, 0x107, 0x09090909}, 9},
    {"VarrowDqPhaseSecondHalf", kVarrow, 2, 9, 0, {kIoDebug, 0x110, 0x09090909}, 9},
    {"VarrowDqPhaseLastLane", kVarrow, 2, 9, 0, {kIoDebug, 0x117, 0x09090909}, 9},
    {"VarrowRxAdjust", kVarrow, 3, 0xD, 0xFFFFFFFF, {kRegister, 0xA4C, 0xFDDFFFFF}, 0xDD},
    {"VarrowRxAdjustCopy", kVarrow, 3, 0xD, 0, {kRegister, 0xA52, kRxAdjust13}, 0xDD},
    {"VarrowRxAdjustSecondCopy", kVarrow, 3, 0xD, 0, {kRegister, 0xA4D, kRxAdjust13}, 0xDD},
    {"VarrowRxAdjustLastCopy", kVarrow, 3, 0xD, 0, {kRegister, 0xA53, kRxAdjust13}, 0xDD},
    {"YarrelDll", kYarrel, 0, 31, 0xFFFFFFE0, {kF2, 0xFA0, 0xFFFFFFFF}, 31},
    // Low nibbles only: the high nibbles of the words kept.
    {"YarrelEdcPhase", kYarrel, 1, 15, 0xA0B0C0D0, {kIoDebug, 0x109, 0xAFBFCFDF}, 15},
    {"YarrelEdcPhaseCopy", kYarrel, 1, 15, 0, {kIoDebug, 0x119, 0x0F0F0F0F}, 15},
    {"YarrelDqPhase", kYarrel, 2, 9, 0x90000000, {kIoDebug, 0x100, 0x99090909}, 9},
    {"YarrelDqPhaseLastLane", kYarrel, 2, 9, 0, {kIoDebug, 0x117, 0x09090909}, 9},
    // Bits 2:0 into bits 22:20 and 26:24 of each delay line, bit 3 into bit 28; read back with
    // bits 2:0 in both nibbles and bit 3 in bits 3 and 7.
    {"YarrelRxAdjust", kYarrel, 3, 0xD, 0xFFFFFFFF, {kF2, 0xD30, 0xFDDFFFFF}, 0xDD},
    {"YarrelRxAdjustCopy", kYarrel, 3, 0xD, 0, {kF2, 0xD48, kRxAdjust13}, 0xDD},
    {"YarrelRxAdjustLastCopy", kYarrel, 3, 0xD, 0, {kF2, 0xD4C, kRxAdjust13}, 0xDD},
    {"YarrelRxAdjustTopBit", kYarrel, 3, 0x8, 0xFFFFFFFF, {kF2, 0xD30, 0xF88FFFFF}, 0x88},
};

INSTANTIATE_TEST_SUITE_P(Layouts, McFieldControlAdj, testing::ValuesIn(kAdjRows),
                         [](const testing::TestParamInfo<AdjRow>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pravik::test
