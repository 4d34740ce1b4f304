// The Gorvale memory-controller control's DLLs, phases, offsets, VREF, retraining waits, counters
// and the memory PLL's spread spectrum on simulated boards: through the PRAVIK_MC_ exports where
// they reach, else through the control the device built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/gorvale/gorvale_mc_config_blocks.h"
#include "tests/families/gorvale/gv_mc_fixture.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kRxDphy0D0 = 0xA4C;
constexpr std::uint32_t kReadDllControl = 0xAE8;
constexpr std::uint32_t kSpreadAmount = 0xAF3;
constexpr std::uint32_t kSpreadRate = 0xAF4;
constexpr std::uint32_t kMpllMode = 0xAEC;

class GvMcTraining : public GvMcTest {
protected:
    std::uint32_t IoDebug(std::uint32_t index) const
    {
        SetReg(kGvIoDebugIndex, index);
        return Reg(kGvIoDebugData);
    }
    // The IO-debug indices written since the mark, in order.
    static std::vector<std::uint32_t> IoDebugIndices(std::size_t mark)
    {
        return RegisterWrites(kGvIoDebugIndex, mark);
    }
};

struct DllCase {
    std::uint16_t chip;
    std::uint32_t rx;
    std::uint32_t dllControl;
    std::uint8_t delay;
};

class GvMcReadDll : public GvMcTraining, public testing::WithParamInterface<DllCase> {};

// (25 - 4 * bit 28 - bits 22:20) * 5; off the Borrak chips 0 while the read DLL is off.
TEST_P(GvMcReadDll, DelayFromTheReceiveControl)
{
    Start(GvMcBoard(
        GetParam().chip,
        {{"0xA80", kGvDdr3Misc0}, {"0xA4C", GetParam().rx}, {"0xAE8", GetParam().dllControl}}));
    EXPECT_EQ(GvMc().GetReadDllDelay(), GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(Chips, GvMcReadDll,
                         testing::Values(DllCase{kBorrakId, 0x10700000, 0, 70},
                                         DllCase{kOstrelId, 0x10700000, 0x300, 70},
                                         DllCase{kOstrelId, 0x10700000, 0, 0},
                                         DllCase{kOstrelId, 0x10700080, 0x300, 0},
                                         DllCase{kOstrelId, 0x00000000, 0x100, 125}));

TEST_F(GvMcTraining, ReadDllSettingFiveGivesNinetyFive)
{
    Start(GvMcBoard(kOstrelId, {{"0xA80", kGvDdr3Misc0}}));
    ASSERT_TRUE(GvMc().SetDelayCodes(0x7F, 0x7F, 5, 0x7F, 0x7F, 'R'));
    EXPECT_EQ(Reg(kRxDphy0D0) & 0x17700000, 0x12200000u);
    EXPECT_EQ(GvMc().GetReadDllDelay(), 95);
}

TEST_F(GvMcTraining, ReadDllOffOnGddr5WritesTheOffWordAndItsMirrorsOnly)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0xAE8", 0x300}}));
    const std::size_t mark = Mark();
    ASSERT_TRUE(GvMc().SetDelayCodes(0x7F, 0x7F, 0x3F, 0x7F, 0x7F, 'R'));
    const std::vector<std::uint32_t> indices = IoDebugIndices(mark);
    EXPECT_NE(std::find(indices.begin(), indices.end(), 0xE9u), indices.end());
    EXPECT_NE(std::find(indices.begin(), indices.end(), 0xF9u), indices.end());
    EXPECT_EQ(std::find(indices.begin(), indices.end(), 0xE8u), indices.end());
    EXPECT_EQ(IoDebug(0xE9), 0x10101010u);
    EXPECT_EQ(IoDebug(0xF9), 0x10101010u);
    EXPECT_EQ(Reg(kReadDllControl) & 0x300, 0u);
}

TEST_F(GvMcTraining, MirrorOfTheCommandPhaseKeepsTheClockWordsLowHalves)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}}));
    SetReg(kGvIoDebugIndex, 0x12B);
    SetReg(kGvIoDebugData, 0x1111ABCD);
    GvMc().WriteRegAndMirrors(0x12F, 0x56781234, 3);
    EXPECT_EQ(IoDebug(0x12F), 0x56781234u);
    EXPECT_EQ(IoDebug(0x13F), 0x56781234u);
    EXPECT_EQ(IoDebug(0x12B), 0x5678ABCDu);
    EXPECT_EQ(IoDebug(0x13B) & 0xFFFF0000, 0x56780000u);
}

// A busy controller and training that never ends: the waits give up with an Error line.
TEST_F(GvMcTraining, WaitsAreBounded)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}}));
    auto& blocks = GorvaleBoard::Registers().Blocks<sim::GorvaleMcConfigBlocks>();
    blocks.McIdle().SetNever(true);
    EXPECT_TRUE(PRAVIK_MC_ResetAsicDll(handle) == 0);
    blocks.McIdle().SetNever(false);
    blocks.TrainingDone().Copy(1).SetFault(sim::Handshake::Fault::kNever);
    SetReg(kGvIoDebugIndex, 0x9F);
    SetReg(kGvIoDebugData, 0x123);
    GvMc().ApplyOffsetChanges();
    EXPECT_EQ(Reg(0x82B), 0u);
}

struct OffsetCase {
    std::int32_t value;
    std::uint8_t item;
    bool accepted;
};

class GvMcOffsets : public GvMcTraining, public testing::WithParamInterface<OffsetCase> {};

TEST_P(GvMcOffsets, MagnitudesBeyondTheFieldAreRefused)
{
    Start(GvMcBoard(kOstrelId, {{"0xA80", kGvDdr3Misc0}}));
    const std::size_t mark = Mark();
    EXPECT_EQ(GvMc().SetOffset(GetParam().value, GetParam().item), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_TRUE(IoDebugIndices(mark).empty());
        EXPECT_TRUE(RegisterWrites(0xA75, mark).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Items, GvMcOffsets,
                         testing::Values(OffsetCase{255, 1, true}, OffsetCase{-256, 1, false},
                                         OffsetCase{256, 5, false}, OffsetCase{-63, 3, true},
                                         OffsetCase{64, 3, false}, OffsetCase{-64, 6, false}));

TEST_F(GvMcTraining, TxDbiOffsetFields)
{
    Start(GvMcBoard(kOstrelId, {{"0xA80", kGvDdr3Misc0}, {"0xA75", 0xFFFFFF00}}));
    ASSERT_TRUE(GvMc().SetOffset(-5, 3));
    EXPECT_EQ(Reg(0xA75), 0xFFFFFF15u);
    std::uint32_t txDbi = 0;
    ASSERT_EQ(PRAVIK_MC_GetTRxoffset(handle, nullptr, &txDbi, nullptr), 0u);
    EXPECT_EQ(static_cast<std::int32_t>(txDbi), -5);
}

TEST_F(GvMcTraining, SpreadSpectrumRoundTrip)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0xAEE", 30u << 16}}));
    ASSERT_EQ(GvMc().Memory().memRefClock, 10000u);
    ASSERT_EQ(PRAVIK_MC_SetMCLKPLLSpreadSpectrum(handle, 250, 0.5), 0u);
    EXPECT_EQ(Reg(kSpreadRate) & 0xFFF, 199u);
    EXPECT_EQ(Reg(kSpreadAmount) & 0x3FFFFFF, 49u);
    EXPECT_EQ(Reg(kMpllMode) & 0x07000000, 0x05000000u);
    std::uint32_t rate = 0;
    double depth = 0;
    ASSERT_EQ(PRAVIK_MC_GetMCLKPLLSpreadSpectrum(handle, &rate, &depth), 0u);
    EXPECT_EQ(rate, 250u);
    EXPECT_NEAR(depth, 0.498, 0.001);
}

// On sets bits 24 and 26 of the mode and off clears bits 26:24; the status reads bits 25:24.
TEST_F(GvMcTraining, SpreadSpectrumStatusSwitchesTheModeBits)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0xAEC", 0xFAFFFFFF}}));
    std::uint32_t status = 0;
    ASSERT_EQ(PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(handle, &status), 0u);
    EXPECT_EQ(status, 1u);
    ASSERT_EQ(PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus(handle, 2), 0u);
    EXPECT_EQ(Reg(kMpllMode), 0xF8FFFFFFu);
    ASSERT_EQ(PRAVIK_MC_GetMCLKPLLSpreadSpectrumStatus(handle, &status), 0u);
    EXPECT_EQ(status, 2u);
    ASSERT_EQ(PRAVIK_MC_SetMCLKPLLSpreadSpectrumStatus(handle, 1), 0u);
    EXPECT_EQ(Reg(kMpllMode), 0xFDFFFFFFu);
}

TEST_F(GvMcTraining, PerfRecordStartsFromZero)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0x801", 0x1000}}));
    std::vector<std::uint32_t> record(26, 0xEEEEEEEE);
    ASSERT_TRUE(GvMc().ReadPerfCounters(2, record.data()));
    EXPECT_EQ(std::count(record.begin(), record.end(), 0xEEEEEEEEu), 0);
    EXPECT_EQ(record[25], record[13] + record[14]);
}

TEST_F(GvMcTraining, HaltedSmcGivesDpmState127)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}}));
    SetReg(0x80, 0x80000000);
    SetReg(0x81, 1);
    std::uint32_t state = 0;
    ASSERT_TRUE(GvMc().GetMemoryModuleCode(&state));
    EXPECT_EQ(state, 127u);
}

TEST_F(GvMcTraining, PerfModesAndTheArbiterTotal)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0x801", 0x1000}}));
    const std::size_t mark = Mark();
    ASSERT_TRUE(GvMc().SelectPerfCounterEvent(9));
    EXPECT_TRUE(RegisterWrites(0x9F6, mark).empty());
    EXPECT_EQ(RegisterWrites(0xA77, mark), (std::vector<std::uint32_t>{0x80000000, 0}));
    ASSERT_TRUE(GvMc().SelectPerfCounterEvent(0));
    EXPECT_EQ(Reg(0x9F6), 0x01FFF000u);
    std::vector<std::uint32_t> record(26);
    ASSERT_TRUE(GvMc().ReadPerfCounters(1, record.data()));
    EXPECT_EQ(record[12], 99999999u);
    ASSERT_TRUE(GvMc().SelectPerfCounterEvent(4));
    EXPECT_EQ(Reg(0x9C6) & 0xFFFF, 0x1813u);
    ASSERT_TRUE(GvMc().ReadPerfCounters(1, record.data()));
    EXPECT_EQ(record[12], record[0] + record[1]);
}

TEST_F(GvMcTraining, ReplayAndDisplayRequests)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0x992", 0x040C0000}}));
    ASSERT_TRUE(GvMc().SetReplay(0));
    EXPECT_EQ(Reg(0x992), 0u);
    EXPECT_EQ(Reg(0x9F3) & 0x27, 0x24u);
    ASSERT_TRUE(GvMc().SetReplay(1));
    EXPECT_EQ(Reg(0x9F3) & 0x27, 0x7u);
    EXPECT_EQ(Reg(0xA99) & 0x04000000, 0x04000000u);
    GvMc().SetDisplayHold(0);
    EXPECT_EQ(Reg(0x4A9C) & 0x01000001, 0x01000000u);
    GvMc().SetDisplayHold(1);
    EXPECT_EQ(Reg(0x4A9C) & 0x01000001, 0x1u);
    EXPECT_EQ(Reg(0xCC) & 1, 1u);
    EXPECT_EQ(Reg(0xF8) & 1, 0u);
}

TEST_F(GvMcTraining, CloneKeepsTheIdentification)
{
    Start(GvMcBoard(kOstrelId, {{"0xA80", kGvDdr3Misc0}, {"0xA81", 0x54}}));
    const std::unique_ptr<CMcControl> clone = GvMc().Clone();
    auto* copy = dynamic_cast<CGVMcControl*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->Memory().memoryType, "DDR3");
    EXPECT_EQ(copy->Memory().dramCasLatency, 17u);
    std::uint32_t value = 0;
    SetReg(0xC00, 0x77);
    ASSERT_TRUE(copy->ReadReg(0x3000, &value));
    EXPECT_EQ(value, 0x77u);
}

}  // namespace
}  // namespace pravik::test
