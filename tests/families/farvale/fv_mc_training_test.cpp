// The Farvale memory-controller control's training, delay and reference tools on simulated
// boards: the training waits on every MCD pair's done bits, the power state without the SMC,
// the phase delays and the read training, the signed offsets and the Vref setters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/farvale/farvale_mc_blocks.h"
#include "tests/families/farvale/fv_mc_fixture.h"

namespace pravik::test {
namespace {

// The training tests watch writes to this register. A run leaves the pair 1 then 0 here, so a
// final 0 shows that the hold was released, even when an MCD timed out.
constexpr std::uint32_t kTrainingHold = 0x82B;
// Word 0x9F of MCD 0 decides whether microcode counts as present. A board on which it was never
// filled is not trained at all.
constexpr std::uint32_t kMicrocodeWord = 0x9F;
constexpr std::uint32_t kIoReserve[] = {0xAB7, 0xAB8};

class FvMcTraining : public FvMcTest {
protected:
    // Seeds word 0x9F with a nonzero value before the board starts, because ApplyOffsetChanges()
    // starts no training without it. The key "0x9F" and kMicrocodeWord must stay the same word.
    void StartWithMicrocode(std::uint16_t chip, nlohmann::json registers)
    {
        Start(FvMcBoard(chip, std::move(registers), {{"training_words", {{"0x9F", 0x0312}}}}));
    }
    std::uint32_t Word(std::uint32_t mcd, std::uint32_t word)
    {
        return FarvaleBoard::Registers().PeekTrainingWord(mcd, word);
    }
};

TEST_F(FvMcTraining, TrainingWaitsForEachMcdPairAndGivesTheSelectionBack)
{
    StartWithMicrocode(kQuistId, {{"0x801", 0x3000}, {"0x800", 0x23}, {"0x828", 0x204}});
    // The mark leaves out the writes made while the board and the control were started, so the
    // lists below hold only what this one call wrote.
    const std::size_t mark = Mark();
    FvMc().ApplyOffsetChanges();
    EXPECT_EQ(RegisterWrites(kTrainingHold, mark), (std::vector<std::uint32_t>{1, 0}));
    // Each selection carries the MCD's index in the high nibble and its one-hot bit in the low
    // one: MCD 2 gives 0x20 | 1 << 2 = 0x24. The last write is the 0x23 seeded above, which proves
    // that the earlier selection is restored and not replaced by broadcast.
    EXPECT_EQ(RegisterWrites(kMcConfig, mark),
              (std::vector<std::uint32_t>{0x01, 0x12, 0x24, 0x38, 0x23}))
        << "eight channels: four MCDs";
    EXPECT_EQ(Reg(kTileSelect), 0x204u);
    EXPECT_TRUE(LogLines("did not finish training").empty());
}

TEST_F(FvMcTraining, AnMcdThatNeverFinishesEndsTheWaitWithAnError)
{
    StartWithMicrocode(kMorvaneId, {{"0x801", 0x2000}});
    // Only copy 1 of the done handshake is stopped, so the single log line must name MCD 1. The
    // hold and the selection are still checked afterwards, since a timeout must not leave them
    // behind.
    FarvaleBoard::Registers().Blocks<sim::FarvaleMcBlocks>().TrainingDone().Copy(1).SetFault(
        sim::Handshake::Fault::kNever);
    FvMc().ApplyOffsetChanges();
    EXPECT_EQ(LogLines("CFVMcControl::RunTraining() - MCD 1 did not finish training").size(), 1u);
    EXPECT_EQ(Reg(kTrainingHold), 0u);
    EXPECT_EQ(Reg(kMcConfig), 0xFu);
}

TEST_F(FvMcTraining, WithoutMicrocodeOrWithOneChannelNoMcdIsWaitedFor)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    std::size_t mark = Mark();
    FvMc().ApplyOffsetChanges();
    EXPECT_TRUE(RegisterWrites(kTrainingHold, mark).empty()) << "no microcode";
    // From here the microcode is present, but register 0x801 is cleared to leave one channel. The
    // hold is still pulsed, while the selection register sees nothing but the broadcast value 0xF,
    // as no single MCD is picked.
    FarvaleBoard::Registers().PokeTrainingWord(0, kMicrocodeWord, 0x0312);
    SetReg(0x801, 0);
    mark = Mark();
    FvMc().ApplyOffsetChanges();
    EXPECT_EQ(RegisterWrites(kTrainingHold, mark), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(RegisterWrites(kMcConfig, mark), (std::vector<std::uint32_t>{0xF}));
}

TEST_F(FvMcTraining, ThePowerStateIs7FWhileTheSmcIsStopped)
{
    // Seeds each part of the code in its own register: level 15 in bits 7:4 of 0x19B, then one bit
    // each in 0x18F and 0xA7D. With the SMC running they join as 0x0F | 0x10 | 0x20 = 0x3F.
    Start(FvMcBoard(kQuistId, {{"0x82", 0}, {"0x19B", 0xF0}, {"0x18F", 1}, {"0xA7D", 0x10000}}));
    std::uint32_t state = 0;
    EXPECT_TRUE(FvMc().GetMemoryModuleCode(&state));
    EXPECT_EQ(state, 0x7Fu);
    EXPECT_EQ(FvMc().Memory().powerStateByte, 0x7F);
    SetReg(0x82, 1);
    EXPECT_TRUE(FvMc().GetMemoryModuleCode(&state));
    EXPECT_EQ(state, 0x3Fu) << "level 15, bit 4 from 0x18F, bit 5 the memory power state";
}

TEST_F(FvMcTraining, ReadTrainingIsAutomaticOrFixedByTheThirdDelay)
{
    Start(FvMcBoard(kQuistId, {{"0xA80", kDdr3Misc0}}));
    // 0x7F leaves a delay as it is, so only the third argument acts here. There 0x3F asks for
    // automatic training, which reads back as 0, whereas 5 fixes the delay and lands in both
    // nibbles of the field, as 0x55.
    EXPECT_TRUE(FvMc().SetDelayCodes(0x7F, 0x7F, 0x3F, 0x7F, 0x7F, 'R'));
    EXPECT_EQ(FvMc().GetReadDelayCode(), 0) << "automatic";
    EXPECT_EQ(Word(0, 0xE9), 0x10101010u);
    EXPECT_EQ(Word(0, 0xE8), 0x10101010u) << "DDR3";
    EXPECT_TRUE(FvMc().SetDelayCodes(0x7F, 0x7F, 5, 0x7F, 0x7F, 'R'));
    EXPECT_EQ(FvMc().GetReadDelayCode(), 5);
    EXPECT_EQ((Reg(0xA53) >> 20) & 0xFF, 0x55u);
}

TEST_F(FvMcTraining, TransmitDelaysOfUnchangedStillResyncAndRetrain)
{
    StartWithMicrocode(kQuistId, {{"0xA80", kDdr3Misc0}, {"0x801", 0x1000}});
    const std::size_t mark = Mark();
    // With every delay at 0x7F no phase changes, yet the clock sync, the DLL reset and the
    // training must still run.
    EXPECT_TRUE(FvMc().SetDelayCodes(0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 'W'));
    EXPECT_EQ(RegisterWrites(0xA57, mark).size(), 4u * 5) << "DDR3 sync on four MCDs";
    EXPECT_EQ(RegisterWrites(0xA31, mark).size(), 1u) << "the DRAM DLL reset";
    EXPECT_EQ(RegisterWrites(kTrainingHold, mark).back(), 0u);
    EXPECT_EQ(Reg(0xA9A) & 0xFF, 0x0Au);
}

TEST_F(FvMcTraining, TransmitAddressDelaysGoToTheirWordsAndTheLowHalvesOfTheCommandWords)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    // The upper half is seeded with a pattern to show that the command word is merged and not
    // overwritten: 0xABCD0000 becomes 0xABCD0303. The address words, in contrast, take the delay 3
    // in all four bytes.
    FarvaleBoard::Registers().PokeTrainingWord(0, 0x12E, 0xABCD0000);
    EXPECT_TRUE(FvMc().SetDelayCodes(0x7F, 3, 0x7F, 0x7F, 0x7F, 'W'));
    for (const std::uint32_t word : {0x12Cu, 0x12Du, 0x13Cu, 0x13Du}) {
        EXPECT_EQ(Word(0, word), 0x03030303u) << std::hex << word;
    }
    EXPECT_EQ(Word(0, 0x12E), 0xABCD0303u);
    EXPECT_EQ(Word(0, 0x13E), 0x00000303u);
}

TEST_F(FvMcTraining, SignedOffsetsSetTheirSignBits)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    // The magnitude and the sign are stored apart: -3 puts 3 in bits 23:16 and leaves bit 2 clear,
    // and +3 sets bit 2. A set sign bit therefore means a positive offset.
    EXPECT_TRUE(FvMc().SetOffset(-3, 4));
    EXPECT_EQ((Word(0, 1) >> 16) & 0xFF, 3u);
    EXPECT_EQ(Word(0, 1) & (1u << 2), 0u);
    EXPECT_TRUE(FvMc().SetOffset(3, 4));
    EXPECT_NE(Word(0, 1) & (1u << 2), 0u);
    EXPECT_TRUE(FvMc().SetOffset(-2, 2));
    EXPECT_EQ(Word(0, 1) & 1, 1u) << "the odd words switched on first";
    EXPECT_EQ(Word(0, 9) >> 24, 2u);
}

TEST_F(FvMcTraining, TheInternalStrobeVrefOffTouchesOnlyTheReserveRegisters)
{
    // Both bytes start as 0x13, and switching off must clear just bit 4 of each, giving 0x03. Bits
    // 0 and 1 have to survive.
    Start(FvMcBoard(kQuistId, {{"0xAB7", 0x1313}, {"0xAB8", 0x1313}}));
    const std::size_t mark = Mark();
    EXPECT_TRUE(FvMc().SetVrefInternal(1, 0, 4));
    for (const std::uint32_t reg : kIoReserve) {
        EXPECT_EQ(Reg(reg), 0x0303u) << reg;
    }
    EXPECT_TRUE(RegisterWrites(0xA4C, mark).empty());
    // An all-ones code is accepted and fills the nine-bit field in bits 11:3.
    EXPECT_TRUE(FvMc().SetDramVrefCode(0xFFFFFFFF));
    EXPECT_EQ(Reg(0xA8C) & 0xFF8, 0xFF8u);
}

}  // namespace
}  // namespace pravik::test
