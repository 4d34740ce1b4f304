// The Varrow memory-controller control's clock sync, training rerun, receiver calibration,
// phases, replay and error counters on simulated GDDR5 and DDR3 boards, with the selects given
// back after every call and the channel maps beyond eight sub-channels refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/varrow/varrow_mc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_mc_config_blocks.h"
#include "tests/families/varrow/vr_mc_control_board.h"

namespace pravik::test {
namespace {

// Starts a simulated board with chosen register values, calls the memory-controller control either
// directly or through the PRAVIK_MC exports, and then checks two things: the register writes the
// board recorded, in order, and the values left behind. StartBoard has to come first in a test,
// since the control, the handle and the simulated registers belong to the started board. A mark
// taken after the start limits a check to the writes of the call under test; checks without a mark
// cover every write since the start. Most tests preset registers with bits the call must change or
// keep, so that both can be seen.
constexpr std::uint32_t kTrainingHold = 0x82B;
constexpr std::uint32_t kSeqSupCntl = 0xA32;
constexpr std::uint32_t kTrainingStatus = 0xA3A;
constexpr std::uint32_t kSeqFifoCtl = 0xA57;
constexpr std::uint32_t kReadDllControl = 0xAE8;
constexpr std::uint32_t kReadDllOff = 0xAE9;
constexpr std::uint32_t kSeqMisc6 = 0xA96;
constexpr std::uint32_t kSeqCg = 0xA9A;
constexpr std::uint32_t kReplay0 = 0x992;
constexpr std::uint32_t kReplay1 = 0x993;
constexpr std::uint32_t kArbReplay = 0x9F3;
constexpr std::uint32_t kSeqMisc7 = 0xA99;
constexpr std::uint32_t kTrainingCounterControl = 0x7D4;
// Bits 15:12 of register 0x801 hold the channel code; code 6 stands for ten channels, the smallest
// count above eight in the table that ChannelCountsAndCodes checks.
constexpr std::uint32_t kTenChannels = 0x6000;

// Passed in place of a phase or VREF step to leave that setting as it is. It must stay distinct
// from 0x3F, which as a read step selects the calibrated VREF.
constexpr std::int8_t kKeep = 0x7F;

// Looks at instance 0 only, so a check made through it says nothing about the other instances.
std::uint32_t TrainingWord(std::uint32_t word)
{
    return VarrowBoard::Registers().PeekTrainingWord(0, word);
}

// Searches without regard to position or repeats, for values that are only passed through on the
// way to a final one. An empty list gives false, so a negative check also holds when nothing was
// written.
bool Written(const std::vector<std::uint32_t>& writes, std::uint32_t value)
{
    for (const std::uint32_t w : writes) {
        if (w == value) {
            return true;
        }
    }
    return false;
}

sim::VarrowMcConfigBlocks& McStatus()
{
    return VarrowBoard::Registers().Blocks<sim::VarrowMcConfigBlocks>();
}

// Extends the base fixture with a start that also presets IO-debug words and the registers of
// which each MCD holds its own copy.
class VrMcTraining : public VrMcTest {
protected:
    // words: {IO-debug index: value}; mcdRegisters: {dword index: value or six values}.
    void StartBoard(std::uint32_t misc0, nlohmann::json registers = nlohmann::json::object(),
                    const nlohmann::json& words = nlohmann::json::object(),
                    const nlohmann::json& mcdRegisters = nlohmann::json::object())
    {
        // A caller that skips an argument with {} passes a null JSON value, not an empty object,
        // so null is replaced before it goes into the board description.
        const auto object = [](const nlohmann::json& j) {
            return j.is_null() ? nlohmann::json::object() : j;
        };
        Start(VrMcBoard(
            misc0, registers, nlohmann::json::object(),
            {{"training_words", object(words)}, {"mcd_registers", object(mcdRegisters)}}));
    }
};

TEST_F(VrMcTraining, SyncOnGddr5TouchesOnlyTheSelectsOfFourPairs)
{
    StartBoard(kVrGddr5Misc0, {{"0x800", 0x25}, {"0x828", 0x113}});
    const std::size_t mark = Mark();
    ASSERT_EQ(PRAVIK_MC_SyncMclkYclk(handle), 0u);
    // Pair i is selected by write bit 1 << i in the low nibble and read select i in bits 7:4: pair
    // 3 gives 0x8 | 0x30 = 0x38. The last write, 0x25, puts back the value from before the call.
    EXPECT_EQ(RegisterWrites(kVrMcConfig, mark),
              (std::vector<std::uint32_t>{0x01, 0x12, 0x24, 0x38, 0x25}));
    // Here the read select sits in bits 11:8, so pair 3 gives 0x8 | 0x300 = 0x308, and 0x113 is
    // the value put back.
    EXPECT_EQ(RegisterWrites(kVrMcdSelect, mark),
              (std::vector<std::uint32_t>{0x001, 0x102, 0x204, 0x308, 0x113}));
    // On GDDR5 the synchronisation leaves the FIFO control alone; the stepping checked in the next
    // test belongs to the DDR3 board.
    EXPECT_TRUE(RegisterWrites(kSeqFifoCtl, mark).empty());
}

TEST_F(VrMcTraining, SyncOnDdr3StepsTheFifoControlOfEachPair)
{
    StartBoard(kVrDdr3Misc0, {{"0x801", kVrFourChannels}}, {}, {{"0xA57", 0xFF}});
    ASSERT_EQ(PRAVIK_MC_SyncMclkYclk(handle), 0u);
    // Each pair's MCD steps its own register.
    EXPECT_EQ(RegisterWrites(kSeqFifoCtl),
              (std::vector<std::uint32_t>{0xF7, 0x73, 0x33, 0xF7, 0x73, 0x33}));
    for (const std::uint32_t mcd : {0u, 1u}) {
        EXPECT_EQ(VarrowBoard::Registers().PeekMcdRegister(mcd, kSeqFifoCtl), 0x33u) << mcd;
    }
    // Four channels make two pairs, so MCD 2 lies outside the walk. A write sent to all MCDs at
    // once would have changed its 0xFF.
    EXPECT_EQ(VarrowBoard::Registers().PeekMcdRegister(2, kSeqFifoCtl), 0xFFu);
}

TEST_F(VrMcTraining, FifoResetPulsesBitsNineAndEightOnEveryMemoryType)
{
    StartBoard(kVrGddr5Misc0, {{"0x801", kVrFourChannels}}, {}, {{"0xA57", 0xC3}});
    ASSERT_TRUE(VrMc().ResetFifosAndSyncMclkYclk());
    // For each pair, 0xC3 gains bits 9:8 (0x3C3), loses them again (0xC3) and then loses bits 7:6
    // (0x03). The synchronisation adds no step of its own on this GDDR5 board.
    EXPECT_EQ(RegisterWrites(kSeqFifoCtl),
              (std::vector<std::uint32_t>{0x3C3, 0xC3, 0x03, 0x3C3, 0xC3, 0x03}));
}

TEST_F(VrMcTraining, PairWalksRefuseMoreThanEightSubChannels)
{
    // The nonzero version word 0x9F matters: without microcode RerunTraining returns true before
    // it does anything, and the refusal below would not be reached.
    StartBoard(kVrGddr5Misc0, {{"0x801", kTenChannels}}, {{"0x9F", 0x110}});
    const std::size_t mark = Mark();
    EXPECT_NE(PRAVIK_MC_SyncMclkYclk(handle), 0u);
    EXPECT_FALSE(VrMc().ResetFifosAndSyncMclkYclk());
    EXPECT_FALSE(VrMc().RerunTraining());
    std::array<std::uint32_t, 26> record{};
    // A fill value that no counter here produces, so an entry the call touched would show.
    record.fill(0xEE);
    EXPECT_FALSE(VrMc().ReadPerfCounters(0, record.data()));
    EXPECT_EQ(record[0], 0xEEu);
    std::array<std::uint32_t, 8> fields{};
    EXPECT_EQ(VrMc().GetChannelRemap(fields), 0u);
    // The refusal has to come before the first select or hold write, otherwise a refused call
    // would leave the controller changed.
    EXPECT_TRUE(RegisterWrites(kVrMcConfig, mark).empty());
    EXPECT_TRUE(RegisterWrites(kVrMcdSelect, mark).empty());
    EXPECT_TRUE(RegisterWrites(kTrainingHold, mark).empty());
}

TEST_F(VrMcTraining, ChannelCountsAndCodes)
{
    StartBoard(kVrGddr5Misc0);
    // Indexed by the channel code. The codes from 9 to 15 all read as eight channels.
    const std::uint32_t counts[16] = {1, 2, 4, 8, 3, 6, 10, 12, 16, 8, 8, 8, 8, 8, 8, 8};
    for (std::uint32_t code = 0; code < 16; ++code) {
        SetReg(0x801, code << 12);
        EXPECT_EQ(VrMc().GetChannelCount(), counts[code]) << code;
    }
    // Each row is a channel count and its index. Where an index exists it equals the channel code,
    // but 10 and 16 have codes (6 and 8) and no index; 99 marks a count without one.
    const std::uint32_t indices[][2] = {{1, 0},  {2, 1},   {4, 2},   {8, 3},  {3, 4}, {6, 5},
                                        {12, 7}, {10, 99}, {16, 99}, {5, 99}, {0, 99}};
    for (const auto& [count, index] : indices) {
        EXPECT_EQ(CVarrowMcControl::ChannelCountToIndex(count), index) << count;
    }
    // Encoding is v ^ (v >> 1): 5 ^ 2 = 7. Decoding 7 gives 5 again.
    EXPECT_EQ(CVarrowMcControl::GrayCode(true, 5), 7);
    EXPECT_EQ(CVarrowMcControl::GrayCode(false, 7), 5);
    // 16 does not fit in four bits and comes back unchanged.
    EXPECT_EQ(CVarrowMcControl::GrayCode(false, 16), 16);
    for (std::int8_t v = 0; v < 16; ++v) {
        EXPECT_EQ(CVarrowMcControl::GrayCode(false, CVarrowMcControl::GrayCode(true, v)), v);
    }
    // Bit i to bit (map >> 3i) & 7: here the bits reversed.
    EXPECT_EQ(CVarrowMcControl::RemapBits(0x01, 0x53977), 0x80u);
    // The three-bit fields of 0x53977 are 7, 6, 5, 4, 3, 2, 1, 0 from the lowest up, so bits 6 and
    // 7 move to bits 1 and 0, which gives 0x03.
    EXPECT_EQ(CVarrowMcControl::RemapBits(0xC0, 0x53977), 0x03u);
}

TEST_F(VrMcTraining, ChannelRemapFieldsOfEachChannel)
{
    // 0xC53 splits into three-bit fields from the bottom: 3, 2, 1 and 6, one for each of the four
    // channels.
    StartBoard(kVrGddr5Misc0, {{"0x801", kVrFourChannels}, {"0x802", 0x00000C53}});
    std::array<std::uint32_t, 8> fields{};
    // The 9s show that entries past the returned count are left as the caller had them.
    fields.fill(9);
    ASSERT_EQ(VrMc().GetChannelRemap(fields), 4u);
    EXPECT_EQ(fields, (std::array<std::uint32_t, 8>{3, 2, 1, 6, 9, 9, 9, 9}));
    SetReg(0x9D8, 0x100);  // 64-bit channels
    // The channel width is looked at on each call: the same board answered 4 before this register
    // was changed.
    EXPECT_EQ(VrMc().GetChannelRemap(fields), 0u);
}

TEST_F(VrMcTraining, UcodeVersionNumberAndText)
{
    StartBoard(kVrGddr5Misc0, {}, {{"0x9F", 0x1234}});
    std::uint32_t version = 0;
    char text[32] = {};
    EXPECT_TRUE(VrMc().GetTrainingUcodeVersion(&version, text));
    // 0x1234 splits into 0x12 = 18, 3 and 4, so the number is 1800 + 30 + 4 = 1834. The text
    // carries the 18 and the 3 but not the last digit.
    EXPECT_EQ(version, 0x12u * 100 + 3 * 10 + 4);
    EXPECT_STREQ(text, "0.18, 3");
}

TEST_F(VrMcTraining, RerunTrainingWithoutMicrocodeDoesNothing)
{
    StartBoard(kVrGddr5Misc0);
    // Having nothing to retrain counts as success, so a true result does not prove that a training
    // ran.
    EXPECT_TRUE(VrMc().RerunTraining());
    EXPECT_TRUE(RegisterWrites(kTrainingHold).empty());
    EXPECT_TRUE(RegisterWrites(kSeqSupCntl).empty());
}

TEST_F(VrMcTraining, RerunTrainingPulsesTheSequencerAndWaitsForEachPair)
{
    StartBoard(kVrGddr5Misc0, {{"0x801", kVrFourChannels}, {"0x800", 0x25}, {"0x828", 0x113}},
               {{"0x9F", 0x110}});
    const std::size_t mark = Mark();
    EXPECT_TRUE(VrMc().RerunTraining());
    // The hold is taken once around the whole run, not once for each pair.
    EXPECT_EQ(RegisterWrites(kTrainingHold, mark), (std::vector<std::uint32_t>{1, 0}));
    // Bit 2 is the pulse: set in 0x5, dropped in 0x1, while bit 0 stays set.
    EXPECT_EQ(RegisterWrites(kSeqSupCntl, mark), (std::vector<std::uint32_t>{0x5, 0x1}));
    EXPECT_EQ(RegisterWrites(kVrMcConfig, mark), (std::vector<std::uint32_t>{0x01, 0x12, 0x25}));
    EXPECT_EQ(RegisterWrites(kVrMcdSelect, mark),
              (std::vector<std::uint32_t>{0x001, 0x102, 0x113}));
}

TEST_F(VrMcTraining, RerunTrainingGivesUpOnAPairThatDoesNotFinish)
{
    StartBoard(kVrGddr5Misc0, {{"0x801", kVrFourChannels}, {"0x800", 0x25}, {"0x828", 0x113}},
               {{"0x9F", 0x110}});
    // The done signal of the first pair never arrives, so the wait for it has to run out.
    McStatus().TrainingDone().Copy(0).SetFault(sim::Handshake::Fault::kNever);
    EXPECT_FALSE(VrMc().RerunTraining());
    // The failing path still releases the hold and puts both selects back; an early return that
    // skipped this would leave the controller held and one pair selected.
    EXPECT_EQ(Reg(kTrainingHold), 0u);
    EXPECT_EQ(Reg(kVrMcConfig), 0x25u);
    EXPECT_EQ(Reg(kVrMcdSelect), 0x113u);
    // The first pair's wait ran out: the second was not selected.
    EXPECT_FALSE(Written(RegisterWrites(kVrMcConfig), 0x12));
}

TEST_F(VrMcTraining, PhasesWaitForTheControllerAndGiveUpWhenItStaysBusy)
{
    StartBoard(kVrGddr5Misc0);
    // The controller never reports idle. That wait comes before everything else, so giving up
    // leaves no index write and no hold behind.
    McStatus().McIdle().SetNever(true);
    const std::size_t mark = Mark();
    EXPECT_FALSE(VrMc().SetDelayCodes(1, 2, 3, 4, 5, 'W'));
    EXPECT_TRUE(RegisterWrites(kVrIoDebugIndex, mark).empty());
    EXPECT_TRUE(RegisterWrites(kTrainingHold, mark).empty());
}

TEST_F(VrMcTraining, ReadPhasesAllKeptOnlyRetrain)
{
    // The preset 0x0B2A comes back as the low half of the mode register command 0x110B2A, and the
    // version word 0x9F is there so that the training is not skipped.
    StartBoard(kVrDdr3Misc0, {{"0x801", kVrFourChannels}, {"0xA81", 0x0B2A}}, {{"0x9F", 0x110}});
    const std::size_t mark = Mark();
    EXPECT_TRUE(VrMc().SetDelayCodes(kKeep, kKeep, kKeep, kKeep, kKeep, 'R'));
    // The DRAM DLL reset, no calibration restart (the VREF is not in use), the training.
    EXPECT_EQ(RegisterWrites(kVrModeRegisterCommand, mark), (std::vector<std::uint32_t>{0x110B2A}));
    EXPECT_TRUE(RegisterWrites(kVrRxDphy0D0, mark).empty());
    EXPECT_TRUE(RegisterWrites(kReadDllControl, mark).empty());
    EXPECT_EQ(RegisterWrites(kTrainingHold, mark), (std::vector<std::uint32_t>{1, 0}));
    // No phase word was written: only the calibration word and the version were read.
    EXPECT_EQ(RegisterWrites(kVrIoDebugIndex, mark), (std::vector<std::uint32_t>{0xE9, 0x9F}));
}

// The percentage is 70 + 5 * step. Steps 0 to 7 set bit 28 and put 7 - step into both three-bit
// fields: step 3 gives 4 in each, 0x14400000, and 85 percent. Steps 8 to 11 clear bit 28 and use
// 11 - step: step 9 gives 2 in each, 0x02200000, and 115 percent.
struct VrefStepCase {
    std::int8_t step;
    std::uint32_t rxFields;  // bits 28, 26:24 and 22:20 of MC_IO_RXCNTL_DPHY0_D0
    std::uint8_t percent;
};

class VrMcVrefSteps : public VrMcTraining, public testing::WithParamInterface<VrefStepCase> {};

TEST_P(VrMcVrefSteps, ReadVrefStepSetsTheReceiverLevel)
{
    // The preset has bit 28 clear, both level fields at 7 and the two calibration selects opposite
    // to what a fixed step needs, so the selects must change for every step.
    StartBoard(kVrGddr5Misc0, {{"0xA4C", 0x07700000}, {"0xAE9", 0x3000000}, {"0xAE8", 0x0}});
    EXPECT_TRUE(VrMc().SetDelayCodes(kKeep, kKeep, GetParam().step, kKeep, kKeep, 'R'));
    EXPECT_EQ(Reg(kVrRxDphy0D0) & 0x17700000u, GetParam().rxFields);
    EXPECT_EQ(Reg(kReadDllControl) & 0x300u, 0x300u);
    EXPECT_EQ(Reg(kReadDllOff) & 0x3000000u, 0u);
    // A fixed level goes with zero in both calibration words; the calibrated VREF puts 0x10101010
    // there instead.
    EXPECT_EQ(TrainingWord(0xE9), 0u);
    EXPECT_EQ(TrainingWord(0xF9), 0u);
    EXPECT_EQ(VrMc().GetRxVrefPercent(), GetParam().percent);
    // The calibration restart ran: bit 24 of 0xAE8 set after the bits 17:16 pulse.
    EXPECT_EQ(RegisterWrites(kReadDllControl).back() & 0x1030000u, 0x1000000u);
}

// The steps cover both ends, 0 and 11, and both sides of the change of bit 28 between 7 and 8.
INSTANTIATE_TEST_SUITE_P(
    Steps, VrMcVrefSteps,
    testing::Values(VrefStepCase{0, 0x17700000, 70}, VrefStepCase{3, 0x14400000, 85},
                    VrefStepCase{7, 0x10000000, 105}, VrefStepCase{8, 0x03300000, 110},
                    VrefStepCase{9, 0x02200000, 115}, VrefStepCase{11, 0x00000000, 125}));

TEST_F(VrMcTraining, ReadVrefStepOfTwelveOrMoreChangesOnlyTheCalibrationSelects)
{
    StartBoard(kVrGddr5Misc0, {{"0xA4C", 0x07700000}, {"0xAE9", 0x3000000}});
    // 13 lies past the last level, 11, and is neither 0x3F nor the keep value. The call still
    // succeeds: the level fields keep their preset while the selects move as for a fixed step.
    EXPECT_TRUE(VrMc().SetDelayCodes(kKeep, kKeep, 13, kKeep, kKeep, 'R'));
    EXPECT_EQ(Reg(kVrRxDphy0D0), 0x07700000u);
    EXPECT_EQ(Reg(kReadDllControl) & 0x300u, 0x300u);
    EXPECT_EQ(Reg(kReadDllOff), 0u);
}

TEST_F(VrMcTraining, CalibratedVrefOnDdr3SetsBothOffsetCalibrationWords)
{
    StartBoard(kVrDdr3Misc0, {{"0xAE8", 0x300}});
    // 0x3F asks for the calibrated VREF, which moves the selects the other way from a fixed step:
    // bits 9:8 of 0xAE8 are cleared and bits 25:24 of 0xAE9 are set.
    EXPECT_TRUE(VrMc().SetDelayCodes(kKeep, kKeep, 0x3F, kKeep, kKeep, 'R'));
    EXPECT_EQ(TrainingWord(0xE9), 0x10101010u);
    EXPECT_EQ(TrainingWord(0xF9), 0x10101010u);
    EXPECT_EQ(TrainingWord(0xE8), 0x10101010u);
    EXPECT_EQ(TrainingWord(0xF8), 0x10101010u);
    EXPECT_EQ(Reg(kReadDllControl) & 0x300u, 0u);
    EXPECT_EQ(Reg(kReadDllOff) & 0x3000000u, 0x3000000u);
    // Zero means that no fixed level is in use, not a level of zero percent.
    EXPECT_EQ(VrMc().GetRxVrefPercent(), 0u);
}

// The VREF step decides where the DBI/EDC phase 0xB lands in the register: step 5, a fixed level,
// puts it in bits 19:16 (0xB0000), while 0x3F, or keeping the state this board starts in, puts it
// in bits 11:8 (0xB00).
struct ReadPhaseCase {
    std::int8_t step;
    std::uint32_t misc5;
};

class VrMcReadPhasesDdr3 : public VrMcTraining,
                           public testing::WithParamInterface<ReadPhaseCase> {};

TEST_P(VrMcReadPhasesDdr3, DbiEdcPhaseAlsoGoesIntoMisc5)
{
    StartBoard(kVrDdr3Misc0);
    EXPECT_TRUE(VrMc().SetDelayCodes(0x21, 0x0B, GetParam().step, kKeep, kKeep, 'R'));
    // Each word holds four lanes, one per byte, so 0x21 is repeated four times. The words 0x10
    // higher are the same lanes of the other half.
    for (std::uint32_t word = 0x100; word <= 0x107; ++word) {
        EXPECT_EQ(TrainingWord(word), 0x21212121u) << word;
        EXPECT_EQ(TrainingWord(word + 0x10), 0x21212121u) << word;
    }
    for (const std::uint32_t word : {0x108u, 0x118u, 0x109u, 0x119u}) {
        EXPECT_EQ(TrainingWord(word), 0x0B0B0B0Bu) << word;
    }
    EXPECT_EQ(Reg(kVrSeqMisc5), GetParam().misc5);
}

INSTANTIATE_TEST_SUITE_P(Steps, VrMcReadPhasesDdr3,
                         testing::Values(ReadPhaseCase{5, 0xB0000}, ReadPhaseCase{0x3F, 0xB00},
                                         ReadPhaseCase{kKeep, 0xB00}));

TEST_F(VrMcTraining, WritePhasesGrayDecodedIntoTheTransmitWordsAndTheStrobeRegister)
{
    // Gray-coded phases (MC_IO_PAD_CNTL bit 16); MC_SEQ_MISC6 takes the data and DBI phases.
    StartBoard(kVrGddr5Misc0,
               {{"0xA73", 0x10000},
                {"0x82B", 0xFF},
                {"0xA9A", 0x01000033},
                {"0xA82", 0x00200000},
                {"0xA99", 0x00020000}},
               {{"0x12B", 0xABCD0000}, {"0x127", 0xABCD5678}});
    // The decoded phases go, in argument order, to the lower half of the clock words (5), to words
    // 0x12C to 0x12E and their partners (3), to 0x12F, 0x13F and the upper half of the clock words
    // (2), to the data words and 0x12A/0x13A (7), and to 0x128/0x129 and their partners (10).
    EXPECT_TRUE(VrMc().SetDelayCodes(7, 2, 3, 4, 15, 'W'));
    // Gray 7 is 5, 2 is 3, 3 is 2, 4 is 7, 15 is 10.
    EXPECT_EQ(TrainingWord(0x12B) & 0xFFFFu, 0x0505u);
    for (const std::uint32_t word : {0x12Cu, 0x12Du, 0x13Cu, 0x13Du, 0x12Eu, 0x13Eu}) {
        EXPECT_EQ(TrainingWord(word), 0x03030303u) << word;
    }
    EXPECT_EQ(TrainingWord(0x12F), 0x02020202u);
    EXPECT_EQ(TrainingWord(0x13F), 0x02020202u);
    // The command phase's upper half also reaches the clock words.
    EXPECT_EQ(TrainingWord(0x12B), 0x02020505u);
    EXPECT_EQ(TrainingWord(0x13B) & 0xFFFF0000u, 0x02020000u);
    // Word 0x127 began as 0xABCD5678, so the check also shows that all four of its bytes were
    // replaced.
    for (const std::uint32_t word : {0x120u, 0x127u, 0x130u, 0x137u, 0x12Au, 0x13Au}) {
        EXPECT_EQ(TrainingWord(word), 0x07070707u) << word;
    }
    for (const std::uint32_t word : {0x128u, 0x138u, 0x129u, 0x139u}) {
        EXPECT_EQ(TrainingWord(word), 0x0A0A0A0Au) << word;
    }
    // The decoded values are stored, not the Gray codes passed in: data phase 7 in bits 15:12 and
    // DBI phase 10 (0xA) in bits 19:16.
    EXPECT_EQ(Reg(kSeqMisc6) & 0xFF000u, 0xA7000u);
    // The training hold, command bits and clock gating are given back.
    EXPECT_EQ(Reg(kTrainingHold), 0u);
    // The register started at 0xFF, so a first write of 0x01 shows that the hold replaces the
    // whole value and does not merge into it.
    EXPECT_EQ(RegisterWrites(kTrainingHold).front(), 0x01u);
    EXPECT_EQ(Reg(kTrainingStatus) & 0x0F000000u, 0u);
    EXPECT_TRUE(Written(RegisterWrites(kTrainingStatus), 0x0F000000));
    // Bit 24 of the preset 0x01000033 is kept throughout. The low byte is 0x04 at some point
    // during the change and ends as 0x0A.
    EXPECT_EQ(Reg(kSeqCg), 0x0100000Au);
    EXPECT_TRUE(Written(RegisterWrites(kSeqCg), 0x01000004));
}

TEST_F(VrMcTraining, WritePhasesKeptLeaveTheirWordsAlone)
{
    StartBoard(kVrGddr5Misc0, {}, {{"0x12B", 0x11111111}, {"0x120", 0x22222222}});
    // Only the last phase is given. This board does not select Gray coding, so 6 is stored as 6;
    // decoding would have made it 4.
    EXPECT_TRUE(VrMc().SetDelayCodes(kKeep, kKeep, kKeep, kKeep, 6, 'W'));
    EXPECT_EQ(TrainingWord(0x12B), 0x11111111u);
    EXPECT_EQ(TrainingWord(0x120), 0x22222222u);
    EXPECT_EQ(TrainingWord(0x128), 0x06060606u);
    // Without the strobe mode no MC_SEQ_MISC register is written.
    EXPECT_TRUE(RegisterWrites(kSeqMisc6).empty());
    EXPECT_TRUE(RegisterWrites(kVrSeqMisc5).empty());
}

TEST_F(VrMcTraining, ReplayOffThenOn)
{
    StartBoard(kVrGddr5Misc0, {{"0x992", 0xFFFFFFFF}, {"0x993", 0}}, {}, {{"0x9F3", 0x1}});
    EXPECT_TRUE(VrMc().SetReplay(0));
    // Switching off clears bits 19:18. Switching on below sets only bit 18 again, so bit 19 stays
    // clear and the first value does not return.
    EXPECT_EQ(Reg(kReplay0), 0xFFF3FFFFu);
    // From 0x1, bit 0 is cleared and bits 5 and 2 are set. Switching on then clears bit 5, sets
    // bits 1 and 0 and keeps bit 2, which gives 0x07.
    EXPECT_EQ(Reg(kArbReplay), 0x24u);
    EXPECT_EQ(Reg(kSeqMisc7), 1u << 26);
    EXPECT_TRUE(VrMc().SetReplay(1));
    EXPECT_EQ(Reg(kReplay0), 0xFFF7FFFFu);
    EXPECT_EQ(Reg(kReplay1), 0x40000u);
    EXPECT_EQ(Reg(kArbReplay), 0x07u);
    EXPECT_EQ(Reg(kSeqMisc7), 0u);
}

class VrMcCounters : public VrMcTraining {
protected:
    void StartCounters()
    {
        // The event registers start with stray bits at both ends, so the exact values checked
        // later show that the old event and mode bits were replaced.
        StartBoard(kVrGddr5Misc0, {{"0x801", kVrFourChannels},
                                   {"0x7BC", 0x0F0000FF},
                                   {"0x7BD", 0x0F0000FF},
                                   {"0x7BE", 0},
                                   {"0x7BF", 0}});
        // Counter c of MCD m counts 10 m + c + 1.
        for (std::uint32_t mcd = 0; mcd < 6; ++mcd) {
            for (std::uint32_t counter = 0; counter < 4; ++counter) {
                // Each count names its source: MCD 1, counter 2 holds 10 + 2 + 1 = 13. MCDs beyond
                // the two pairs hold counts too, so reading one too many would show.
                VarrowBoard::Registers().Blocks<sim::VarrowMcBlocks>().PerformanceCounts().Poke(
                    mcd, counter * 4, 10 * mcd + counter + 1);
            }
        }
        record.fill(0xEE);
        // Entries 12 and 25 are running totals that the reader adds to, so the caller has to clear
        // them before the first read.
        record[12] = 0;
        record[25] = 0;
    }
    // Two halves of 13 entries, each with its counts first and its total last, at 12 and 25.
    std::array<std::uint32_t, 26> record{};
};

TEST_F(VrMcCounters, SetupSelectsTheEventsOfTheMode)
{
    StartCounters();
    EXPECT_TRUE(VrMc().SelectPerfCounterEvent(4));
    EXPECT_EQ(Reg(0x7BC), 0x30000016u);
    EXPECT_EQ(Reg(0x7BD), 0x3000001Bu);
    EXPECT_EQ(Reg(0x7BE), 0x30000014u);
    EXPECT_EQ(Reg(0x7BF), 0x30000019u);
    EXPECT_EQ(Reg(kTrainingCounterControl), 1u << 24);
    const std::size_t mark = Mark();
    EXPECT_TRUE(VrMc().SelectPerfCounterEvent(3));
    // This mode uses only the first two event registers; the other two keep what mode 4 put there.
    EXPECT_EQ(RegisterWrites(0x7BC, mark), (std::vector<std::uint32_t>{0x3000001A}));
    EXPECT_EQ(RegisterWrites(0x7BD, mark), (std::vector<std::uint32_t>{0x30000017}));
    EXPECT_TRUE(RegisterWrites(0x7BE, mark).empty());
    // A mode without events only starts the counters.
    const std::size_t other = Mark();
    EXPECT_TRUE(VrMc().SelectPerfCounterEvent(7));
    EXPECT_TRUE(RegisterWrites(0x7BC, other).empty());
    EXPECT_EQ(RegisterWrites(kTrainingCounterControl, other).size(), 1u);
}

TEST_F(VrMcCounters, SetupModeNineLoadsThePattern)
{
    StartCounters();
    EXPECT_TRUE(VrMc().SelectPerfCounterEvent(9));
    // Bit 31 is raised and dropped again around the pattern load. This mode does not start the
    // counters, as the last check shows.
    EXPECT_EQ(RegisterWrites(0xA77), (std::vector<std::uint32_t>{0x80000000, 0}));
    EXPECT_EQ(RegisterWrites(0xA78), (std::vector<std::uint32_t>{0xA291A291}));
    EXPECT_TRUE(RegisterWrites(kTrainingCounterControl).empty());
}

TEST_F(VrMcCounters, PerformanceCountersOfTwoPairs)
{
    StartCounters();
    ASSERT_TRUE(VrMc().SelectPerfCounterEvent(5));
    EXPECT_TRUE(VrMc().ReadPerfCounters(1, record.data()));
    const std::vector<std::uint32_t> got(record.begin(), record.end());
    std::vector<std::uint32_t> expected(26, 0xEE);
    // Counters 0 and 1 of pair p go to entries 2p and 2p + 1, counters 2 and 3 to 13 + 2p and 14 +
    // 2p. Pair 1 therefore fills 2 and 3 with 11 and 12, and 15 and 16 with 13 and 14.
    const std::size_t entries[] = {0, 1, 2, 3, 13, 14, 15, 16};
    const std::uint32_t counts[] = {1, 2, 11, 12, 3, 4, 13, 14};
    for (std::size_t i = 0; i < 8; ++i) {
        expected[entries[i]] = counts[i];
    }
    expected[12] = 1 + 2 + 11 + 12;
    expected[25] = 3 + 4 + 13 + 14;
    EXPECT_EQ(got, expected);
}

TEST_F(VrMcCounters, AnEventTheFirstCountersDoNotAcceptMarksTheRecordAndStops)
{
    StartCounters();
    ASSERT_TRUE(VrMc().SelectPerfCounterEvent(0));
    const std::size_t mark = Mark();
    // The call returns true even though it stopped early. Only the marker 99999999 in the first
    // total tells the caller that the record is incomplete.
    EXPECT_TRUE(VrMc().ReadPerfCounters(1, record.data()));
    EXPECT_EQ(record[12], 99999999u);
    EXPECT_EQ(record[0], 1u);
    EXPECT_EQ(record[1], 0xEEu);
    EXPECT_EQ(record[2], 0xEEu);
    // Only counter 0 of the first pair was selected.
    EXPECT_EQ(RegisterWrites(kTrainingCounterControl, mark).size(), 1u);
}

TEST_F(VrMcCounters, EdcCountersOfEachPair)
{
    // Each list has one value per MCD. The first two registers feed the first half of the record
    // and the last two the second half; only MCDs 0 and 1 belong to the two pairs.
    StartBoard(kVrGddr5Misc0, {{"0x801", kVrFourChannels}}, {},
               {{"0xADB", {1, 5, 0, 0, 0, 0}},
                {"0xADC", {2, 6, 0, 0, 0, 0}},
                {"0xA7B", {3, 7, 0, 0, 0, 0}},
                {"0xA7C", {4, 8, 0, 0, 0, 0}}});
    record.fill(0xEE);
    // Starting at 100 shows that the counts are added to the total: 100 + 1 + 2 + 5 + 6 = 114.
    record[12] = 100;
    record[25] = 0;
    EXPECT_TRUE(VrMc().ReadPerfCounters(2, record.data()));
    const std::vector<std::uint32_t> first(record.begin(), record.begin() + 5);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{1, 2, 5, 6, 0xEE}));
    EXPECT_EQ(record[12], 100u + 1 + 2 + 5 + 6);
    const std::vector<std::uint32_t> second(record.begin() + 13, record.begin() + 18);
    EXPECT_EQ(second, (std::vector<std::uint32_t>{3, 4, 7, 8, 0xEE}));
    EXPECT_EQ(record[25], 3u + 4 + 7 + 8);
    EXPECT_FALSE(VrMc().ReadPerfCounters(2, nullptr));
}

// The call receives both the control and the device handle because some cases go through the
// exports and others straight to the control.
struct RestoreCase {
    const char* label;
    std::function<void(CVarrowMcControl&, DeviceHandle)> call;
};

class VrMcSelectsGivenBack : public VrMcTraining,
                             public testing::WithParamInterface<RestoreCase> {};

TEST_P(VrMcSelectsGivenBack, AfterTheCall)
{
    // Neither preset equals a select that the pair walk writes, so a select left behind would be
    // noticed. The version word makes the training case really walk the pairs.
    StartBoard(kVrGddr5Misc0, {{"0x801", kVrEightChannels}, {"0x800", 0x25}, {"0x828", 0x113}},
               {{"0x9F", 0x110}});
    GetParam().call(VrMc(), handle);
    EXPECT_EQ(Reg(kVrMcConfig), 0x25u);
    EXPECT_EQ(Reg(kVrMcdSelect), 0x113u);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, VrMcSelectsGivenBack,
    testing::Values(
        RestoreCase{"Sync", [](CVarrowMcControl&, DeviceHandle h) { PRAVIK_MC_SyncMclkYclk(h); }},
        RestoreCase{"FifoReset",
                    [](CVarrowMcControl& mc, DeviceHandle) { mc.ResetFifosAndSyncMclkYclk(); }},
        RestoreCase{"Training", [](CVarrowMcControl& mc, DeviceHandle) { mc.RerunTraining(); }},
        RestoreCase{"WritePhases", [](CVarrowMcControl& mc,
                                      DeviceHandle) { mc.SetDelayCodes(1, 2, 3, 4, 5, 'W'); }},
        RestoreCase{"Counters",
                    [](CVarrowMcControl& mc, DeviceHandle) {
                        std::array<std::uint32_t, 26> record{};
                        mc.ReadPerfCounters(0, record.data());
                    }},
        RestoreCase{"RegisterList",
                    [](CVarrowMcControl&, DeviceHandle h) {
                        const std::uint32_t offsets[] = {0x2894, 0x3230, 0x2004};
                        const std::uint32_t instances[] = {0x200, 0x301, 0xF};
                        std::uint32_t values[3] = {};
                        std::uint32_t count = 3;
                        PRAVIK_MC_ReadRegList(h, offsets, instances, 1, values, &count);
                    }},
        RestoreCase{"RegisterGroup",
                    [](CVarrowMcControl&, DeviceHandle h) {
                        std::uint32_t offsets[8] = {};
                        std::uint32_t instances[8] = {};
                        std::uint32_t count = 8;
                        PRAVIK_MC_WriteRegGroup(h, 0x1, 0x5, offsets, instances, 1, &count);
                    }}),
    [](const testing::TestParamInfo<RestoreCase>& param) {
        // The label becomes part of the test name, so it must be unique and use only letters,
        // digits and underscores.
        return std::string(param.param.label);
    });

TEST_F(VrMcTraining, RegisterListSelectsTheInstanceOfEachRow)
{
    StartBoard(kVrGddr5Misc0);
    const std::uint32_t offsets[] = {0x2894, 0x3230, 0x2004};
    // The high byte is the instance number and the low nibble the kind: 0x200 is MCD 2, 0x301 is
    // MCC 3 and 0xF is the broadcast.
    const std::uint32_t instances[] = {0x200, 0x301, 0xF};
    std::uint32_t values[3] = {};
    std::uint32_t count = 3;
    const std::size_t mark = Mark();
    ASSERT_EQ(PRAVIK_MC_ReadRegList(handle, offsets, instances, 1, values, &count), 0u);
    EXPECT_EQ(count, 3u);
    // MCD 2: write bit 2 and read select 2; MCC 3: write bit 3, read select 3; broadcast: every
    // MCD with reads from the read MCD; then the selects given back.
    const std::vector<std::uint32_t> mcd = RegisterWrites(kVrMcdSelect, mark);
    EXPECT_EQ(mcd, (std::vector<std::uint32_t>{0x204, 0x3F, 0x3F}));
    const std::vector<std::uint32_t> mcc = RegisterWrites(kVrMcConfig, mark);
    EXPECT_EQ(mcc, (std::vector<std::uint32_t>{0x38, 0xF}));
}

TEST_F(VrMcTraining, FrameBufferDwordsThroughTheIndexWindow)
{
    StartBoard(kVrGddr5Misc0);
    const std::size_t mark = Mark();
    // The address is split over two index registers: the low 31 bits go to register 0 with bit 31
    // set as a flag, the remaining top bit to register 6. 0x80000000 thus becomes 0x80000000 and
    // 1, while 0x1000 becomes 0x80001000 and 0.
    VrMc().WriteFB32(0x80000000, 0x12345678);
    EXPECT_EQ(RegisterWrites(0, mark), (std::vector<std::uint32_t>{0x80000000}));
    EXPECT_EQ(RegisterWrites(6, mark), (std::vector<std::uint32_t>{1}));
    VrMc().WriteFB32(0x1000, 0xCAFE);
    EXPECT_EQ(VrMc().ReadFB32(0x1000), 0xCAFEu);
    // An indirect read with space 0 reaches the same dword as the frame buffer read.
    EXPECT_EQ(VrMc().ReadIndirectReg(0x1000, 0), 0xCAFEu);
    EXPECT_EQ(RegisterWrites(0, mark).back(), 0x80001000u);
    EXPECT_EQ(RegisterWrites(6, mark).back(), 0u);
}

TEST_F(VrMcTraining, BroadcastOfIoDebugWordsAndRegisters)
{
    StartBoard(kVrDdr3Misc0);
    std::size_t mark = Mark();
    // The last argument chooses the target: 3 is an IO-debug word and 1 a register, while 2
    // reaches neither. The index is written once for the word itself and then for words 0 to 8 of
    // both halves, the second half 0x10 higher.
    VrMc().WriteRegBroadcast(0xE0, 0x77, 3);
    std::vector<std::uint32_t> expected = {0xE0};
    for (std::uint32_t k = 0; k <= 8; ++k) {
        expected.push_back(0xE0 + k);
    }
    for (std::uint32_t k = 0; k <= 8; ++k) {
        expected.push_back(0xF0 + k);
    }
    EXPECT_EQ(RegisterWrites(kVrIoDebugIndex, mark), expected);
    mark = Mark();
    VrMc().WriteRegBroadcast(0x1C0, 0x1, 3);
    EXPECT_EQ(RegisterWrites(kVrIoDebugIndex, mark).size(), 1u + 22u + 2u);
    EXPECT_EQ(RegisterWrites(kVrIoDebugIndex, mark).back(), 0x1F9u);
    mark = Mark();
    VrMc().WriteRegBroadcast(0x1234, 0x5, 2);
    EXPECT_TRUE(RegisterWrites(0x1234, mark).empty());
    EXPECT_TRUE(RegisterWrites(kVrIoDebugIndex, mark).empty());
    // The transmit framing dword reaches its lanes, and off GDDR5 two more.
    VrMc().WriteRegBroadcast(0xA58, 0x9, 1);
    for (const std::uint32_t reg : {0xA59u, 0xA5Cu, 0xA60u, 0xA64u, 0xA5Du, 0xA65u}) {
        EXPECT_EQ(Reg(reg), 0x9u) << reg;
    }
    // The address/command strengths reach D1, then both take the update pulse.
    mark = Mark();
    VrMc().WriteRegBroadcast(0xA97, 0x3, 1);
    // The update pulse is bits 29:28, set over the strength and dropped again: 0x3, 0x30000003,
    // 0x3.
    EXPECT_EQ(RegisterWrites(0xA97, mark), (std::vector<std::uint32_t>{0x3, 0x30000003, 0x3}));
    EXPECT_EQ(RegisterWrites(0xA98, mark), (std::vector<std::uint32_t>{0x3, 0x30000003, 0x3}));
}

TEST_F(VrMcTraining, RowsOfAnMcdReadThatMcdsCopy)
{
    StartBoard(kVrGddr5Misc0, {}, {}, {{"0xA57", {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}}});
    // List offsets count bytes, while the register constants count dwords: 0xA57 * 4 = 0x295C.
    const std::uint32_t offsets[] = {0x295C, 0x295C, 0x295C};
    const std::uint32_t instances[] = {0x200, 0x0, 0x300};
    std::uint32_t values[3] = {};
    std::uint32_t count = 3;
    ASSERT_EQ(PRAVIK_MC_ReadRegList(handle, offsets, instances, 1, values, &count), 0u);
    EXPECT_EQ(std::vector<std::uint32_t>(values, values + 3),
              (std::vector<std::uint32_t>{0x12, 0x10, 0x13}));
    // A hidden row is not reached without the flag, and the list stops there.
    count = 3;
    EXPECT_NE(PRAVIK_MC_ReadRegList(handle, offsets, instances, 0, values, &count), 0u);
    // The count goes in as the number of rows and comes back as the number done, so it is zero
    // when the first row is refused.
    EXPECT_EQ(count, 0u);
    // A write of MCD 1's row reaches only MCD 1.
    const std::uint32_t one[] = {0x295C};
    const std::uint32_t mcd1[] = {0x100};
    const std::uint32_t value[] = {0x77};
    // The refused read left zero here, so the count has to be set again before the write.
    count = 1;
    ASSERT_EQ(PRAVIK_MC_WriteRegList(handle, one, mcd1, value, &count), 0u);
    EXPECT_EQ(VarrowBoard::Registers().PeekMcdRegister(1, kSeqFifoCtl), 0x77u);
    EXPECT_EQ(VarrowBoard::Registers().PeekMcdRegister(0, kSeqFifoCtl), 0x10u);
    EXPECT_EQ(VarrowBoard::Registers().PeekMcdRegister(2, kSeqFifoCtl), 0x12u);
}

}  // namespace
}  // namespace pravik::test
