// The Varrow memory controller at its registers: six MCDs behind whichever of 0x800 and 0x828
// was written last, the MCCs behind 0x800, the drifting IO-debug store, the counter restart and
// the performance counters, the memory type and channel map, the sequencer's done bits, the
// busy bits and the DMA engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/varrow/varrow_mc_blocks.h"
#include "pravik/platform/sim/varrow/varrow_mc_config_blocks.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::MachineError;
using pravik::sim::VarrowMcBlocks;
using pravik::sim::VarrowMcConfigBlocks;
using pravik::sim::VarrowRegisterBlock;

constexpr std::uint32_t kVarrowMcBlocksMcConfig = 0x800;
constexpr std::uint32_t kVarrowMcBlocksMcdSelect = 0x828;
constexpr std::uint32_t kVarrowMcBlocksIoDebugIndex = 0xA91;
constexpr std::uint32_t kVarrowMcBlocksIoDebugData = 0xA92;
constexpr std::uint32_t kInjection = 0xACB;

using pravik::test::SimGpu;

// The chip's whole register BAR of 256 KB, which holds the DMA engine's registers.
nlohmann::json VarrowBar(const nlohmann::json& params)
{
    nlohmann::json bar = nlohmann::json::object({{"index", 2},
                                                 {"kind", "mem32"},
                                                 {"address", SimGpu::kBar},
                                                 {"size", "0x40000"},
                                                 {"model", "varrow_registers"},
                                                 {"params", params}});
    nlohmann::json gpu = nlohmann::json::object({{"bus", 1},
                                                 {"vendor_id", "0x1002"},
                                                 {"device_id", "0x6640"},
                                                 {"class_code", "0x030000"},
                                                 {"bars", nlohmann::json::array({bar})}});
    return nlohmann::json::object({{"pci", nlohmann::json::array({gpu})}});
}

struct VarrowMcBar {
    explicit VarrowMcBar(const nlohmann::json& params = nlohmann::json::object())
        : machine(pravik::sim::Machine::FromJson(VarrowBar(params))),
          model(*pravik::sim::FindModel<VarrowRegisterBlock>(*machine, SimGpu::kBar))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }
    void SelectMcd(std::uint32_t mcd, std::uint32_t mask)
    {
        Write(kVarrowMcBlocksMcdSelect, (mcd << 8) | mask);
    }
    void SelectTile(std::uint32_t tile, std::uint32_t mask)
    {
        Write(kVarrowMcBlocksMcConfig, (tile << 4) | mask);
    }
    std::uint32_t IoDebug(std::uint32_t index)
    {
        Write(kVarrowMcBlocksIoDebugIndex, index);
        return Read(kVarrowMcBlocksIoDebugData);
    }
    VarrowMcBlocks& Mc() { return model.Blocks<VarrowMcBlocks>(); }
    VarrowMcConfigBlocks& McConfig() { return model.Blocks<VarrowMcConfigBlocks>(); }

    std::unique_ptr<pravik::sim::Machine> machine;
    VarrowRegisterBlock& model;
};

// Either select register steers the six MCDs, the one written last in force: MC_CONFIG reaches
// MCDs 0-3 (mask 3:0, read 5:4), the MCD select all six (mask 5:0, read 10:8).
TEST(VarrowMcBlocks, TheLatestSelectSteersSixMcds)
{
    VarrowMcBar bar;
    EXPECT_EQ(bar.model.McdCount(), 6u);
    bar.SelectMcd(0, 0x3F);
    bar.Write(kInjection, 0x11);
    bar.SelectTile(2, 1u << 2);
    bar.Write(kInjection, 0x22);
    bar.SelectMcd(5, 1u << 5);
    bar.Write(kInjection, 0x55);
    EXPECT_EQ(bar.Read(kInjection), 0x55u);
    bar.SelectTile(2, 0);
    EXPECT_EQ(bar.Read(kInjection), 0x22u);
    bar.SelectMcd(3, 0);
    EXPECT_EQ(bar.Read(kInjection), 0x11u);
    bar.SelectTile(0xF >> 2, 0xF);
    bar.Write(kInjection, 0x77);
    const std::uint32_t expected[] = {0x77, 0x77, 0x77, 0x77, 0x11, 0x55};
    for (std::uint32_t mcd = 0; mcd < 6; ++mcd) {
        EXPECT_EQ(bar.model.PeekMcdRegister(mcd, kInjection), expected[mcd]) << mcd;
    }
    EXPECT_EQ(bar.Read(kVarrowMcBlocksMcConfig), 0x3Fu) << "both read back what was written";
    EXPECT_EQ(bar.Read(kVarrowMcBlocksMcdSelect), 0x300u);
}

// The registers the EDC, sequencer, FA status and remap tools use are per MCD; 0xA77 is not.
TEST(VarrowMcBlocks, TileRegistersArePerMcd)
{
    VarrowMcBar bar;
    for (const std::uint32_t index :
         {0x9F3u, 0xA25u, 0xA27u, 0xA2Bu, 0xA57u, 0xA78u, 0xA79u, 0xA7Cu, 0xA93u, 0xA94u, 0xAA3u,
          0xAAAu, 0xACBu, 0xAD9u, 0xADCu, 0xAFDu}) {
        bar.model.PokeMcdRegister(4, index, index);
        bar.SelectMcd(4, 0);
        EXPECT_EQ(bar.Read(index), index) << std::hex << index;
        bar.SelectMcd(3, 0);
        EXPECT_EQ(bar.Read(index), 0u) << std::hex << index;
    }
    EXPECT_THROW(bar.model.PeekMcdRegister(0, 0xA77), MachineError);
}

// The crossbar registers follow MC_CONFIG only.
TEST(VarrowMcBlocks, McConfigBanksFourMccs)
{
    VarrowMcBar bar;
    bar.SelectTile(0, 0xF);
    bar.Write(0xC8B, 1);
    bar.SelectTile(3, 1u << 3);
    bar.Write(0xC8B, 9);
    bar.SelectMcd(0, 0x3F);
    EXPECT_EQ(bar.Read(0xC8B), 9u);
    EXPECT_EQ(bar.Mc().Mccs().Peek(0, 0xC8B * 4), 1u);
    EXPECT_EQ(bar.Mc().Mccs().Peek(3, 0xC8B * 4), 9u);
}

// A pulse of 0xA77 zeroes the eight SEQ counts of the selected tile only.
TEST(VarrowMcBlocks, CounterPulseRestartsTheSelectedTilesCounts)
{
    VarrowMcBar bar;
    const std::uint32_t counts[] = {0xA79, 0xA7A, 0xA7B, 0xA7C, 0xAD9, 0xADA, 0xADB, 0xADC};
    for (std::uint32_t mcd = 0; mcd < 2; ++mcd) {
        for (const std::uint32_t count : counts) {
            bar.model.PokeMcdRegister(mcd, count, 0xC0000000);
        }
    }
    bar.SelectTile(1, 1u << 1);
    bar.Write(0xA77, 0x80000000);
    bar.Write(0xA77, 0);
    for (const std::uint32_t count : counts) {
        EXPECT_EQ(bar.model.PeekMcdRegister(1, count), 0u) << std::hex << count;
        EXPECT_EQ(bar.model.PeekMcdRegister(0, count), 0xC0000000u) << std::hex << count;
    }
}

// Each MCD has its own IO-debug store; a scripted phase register moves its four phases on after
// every read in that MCD, round the 64 steps, keeping bits 7:6 of each byte; other MCDs and
// registers keep still.
TEST(VarrowMcBlocks, PhaseRegistersDriftByTheirScript)
{
    VarrowMcBar bar;
    bar.model.PokeTrainingWord(1, 0x12A, 0xC0143E3D);
    bar.model.PokeTrainingWord(2, 0x12A, 0x05);
    bar.Mc().Phases().Script(0x12A, {2, 63});
    bar.SelectMcd(1, 1u << 1);
    const std::vector<std::uint32_t> reads = {bar.IoDebug(0x12A), bar.IoDebug(0x12A),
                                              bar.IoDebug(0x12A)};
    EXPECT_EQ(reads, (std::vector<std::uint32_t>{0xC0143E3D, 0xC216003F, 0xC1153F3E}));
    EXPECT_EQ(bar.IoDebug(0x12B), 0u);
    bar.SelectMcd(2, 1u << 2);
    EXPECT_EQ(bar.IoDebug(0x12A), 0x05u);
    EXPECT_EQ(bar.IoDebug(0x12A), 0x02020207u);
    bar.Write(kVarrowMcBlocksIoDebugIndex, 0x0B);
    bar.Write(kVarrowMcBlocksIoDebugData, 0xABCD);
    EXPECT_EQ(bar.model.PeekTrainingWord(2, 0x0B), 0xABCDu);
    EXPECT_THROW(bar.Mc().Phases().Script(0x140, {1}), std::invalid_argument);
}

TEST(VarrowMcBlocks, TheBoardScriptsTheDrift)
{
    VarrowMcBar bar(nlohmann::json{{"mc_phase_drift", {{"0x100", 1}, {"0x13F", 63}}}});
    bar.SelectMcd(0, 1);
    bar.IoDebug(0x100);
    bar.IoDebug(0x13F);
    EXPECT_EQ(bar.IoDebug(0x100), 0x01010101u);
    EXPECT_EQ(bar.IoDebug(0x13F), 0x3F3F3F3Fu);
    EXPECT_THROW(VarrowMcBar(nlohmann::json{{"mc_phase_drift", {{"0xFF", 1}}}}), MachineError);
    EXPECT_THROW(VarrowMcBar(nlohmann::json{{"mc_phase_drift", {{"0x100", 64}}}}), MachineError);
    EXPECT_THROW(VarrowMcBar(nlohmann::json{{"mc_phase_drift", {{"0x140", 1}}}}), MachineError);
}

// 0x7A6 reads the selected MCD's counter that 0x7D4 names in bits 3:0; 0x7D4 keeps its other
// bits.
TEST(VarrowMcBlocks, PerformanceCountersReadByTheirSelect)
{
    VarrowMcBar bar;
    for (std::uint32_t mcd = 0; mcd < 2; ++mcd) {
        for (std::uint32_t counter = 0; counter < VarrowMcBlocks::kPerformanceCounters; ++counter) {
            bar.Mc().PerformanceCounts().Poke(mcd, counter * 4, 10 * mcd + counter);
        }
    }
    bar.Write(0x7D4, 1u << 24 | 3);
    bar.SelectMcd(1, 1u << 1);
    EXPECT_EQ(bar.Read(0x7A6), 13u);
    EXPECT_EQ(bar.Read(0x7D4), 1u << 24 | 3);
    bar.SelectTile(0, 1);
    bar.Write(0x7D4, 1u << 24 | 1);
    EXPECT_EQ(bar.Read(0x7A6), 1u);
}

// GDDR5 unless the board says otherwise; the channel code of up to four tiles, four by
// default.
TEST(VarrowMcBlocks, MemoryTypeAndChannelMapByTheBoard)
{
    struct Case {
        nlohmann::json params;
        std::uint32_t misc0;
        std::uint32_t code;
    };
    const Case cases[] = {
        {nlohmann::json::object(), 0x50000000, 3},
        {{{"mc_tiles", 1}}, 0x50000000, 1},
        {{{"mc_tiles", 3}}, 0x50000000, 5},
        {{{"dwords", {{"0x2A00", "0x30000000"}, {"0x2004", "0x2000"}}}}, 0x30000000, 2}};
    for (const Case& c : cases) {
        VarrowMcBar bar(c.params);
        EXPECT_EQ(bar.Read(0xA80), c.misc0) << c.params.dump();
        EXPECT_EQ((bar.Read(0x801) >> 12) & 0xF, c.code) << c.params.dump();
        EXPECT_EQ(bar.Read(0x802), 0xFAC688u);
    }
    EXPECT_THROW(VarrowMcBar(nlohmann::json{{"mc_tiles", 5}}), MachineError);
}

// A start on 0xA32 bit 0 (the last write of a microcode load, or a training run) makes each
// MCD's done bits show on its second read with that MCD selected; the words of the load stay in
// 0xA33.
TEST(VarrowMcConfigBlocks, SequencerDoneShowsPerMcd)
{
    VarrowMcBar bar;
    bar.McConfig().TrainingDone().Copy(5).SetFault(pravik::sim::Handshake::Fault::kNever);
    bar.Write(0xA32, 0x10);
    bar.Write(0xA33, 0x1234);
    bar.Write(0xA32, 0x1);
    for (std::uint32_t mcd = 0; mcd < 6; ++mcd) {
        bar.SelectTile(mcd & 3, 0);
        bar.SelectMcd(mcd, 1u << mcd);
        bar.Read(0xA3A);
        EXPECT_EQ(bar.Read(0xA3A) & 0xC0000000, mcd == 5 ? 0u : 0xC0000000u) << mcd;
    }
    EXPECT_EQ(bar.Read(0xA33), 0x1234u);
}

// The busy bits of 0x394 settle after the board's reads; the DMA engine at 0xC085-0xC089
// copies video memory and its busy bit 0x21A0 bit 22 settles, or never with the knob.
TEST(VarrowMcConfigBlocks, BusyBitsAndTheDmaEngine)
{
    VarrowMcBar bar(nlohmann::json{{"mc_busy_reads", 3}, {"mc", {{"vram_mb", 64}}}});
    bar.Write(0x394, 0x1);
    for (int read = 0; read < 3; ++read) {
        EXPECT_NE(bar.Read(0x394) & 0x3F00, 0u);
    }
    EXPECT_EQ(bar.Read(0x394), 0x1u);

    bar.Write(0x809, 0x00030000);
    bar.model.VideoMemory().Poke(0x1000, 0xCAFE);
    bar.Write(0xC085, 0x1000);
    bar.Write(0xC086, 0);
    bar.Write(0xC087, 0x2000);
    bar.Write(0xC088, 0);
    bar.Write(0xC089, 0xC0000000 | 8);
    EXPECT_EQ(bar.model.VideoMemory().Peek(0x2000), 0xCAFEu);
    EXPECT_EQ(bar.McConfig().Dma().Copies(), 1u);
    int busy = 0;
    while ((bar.Read(0x21A0) & (1u << 22)) != 0 && busy < 10) {
        ++busy;
    }
    EXPECT_LT(busy, 10);
    bar.McConfig().DmaBusy().SetNever(true);
    bar.Write(0xC089, 0xC0000000 | 8);
    for (int read = 0; read < 10; ++read) {
        EXPECT_NE(bar.Read(0x21A0) & (1u << 22), 0u);
    }
}

}  // namespace
