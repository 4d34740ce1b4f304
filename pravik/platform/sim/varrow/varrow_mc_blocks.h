#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/latest_select.h"
#include "pravik/platform/sim/blocks/register_block_space.h"
#include "pravik/platform/sim/generations/tamsel_mc_banks.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;

// The IO-debug store of every MCD with its phase registers (0x100-0x13F) drifting: a read of a
// scripted register in the selected MCD moves each of its four 6-bit phases (bits 8k+5:8k) on
// by the script's next step, modulo 64, after the read; the script goes round. Other words read
// back what was written.
class DriftingPhases : public IndexedSpace {
public:
    static constexpr std::uint32_t kFirstPhase = 0x100;
    static constexpr std::uint32_t kLastPhase = 0x13F;

    DriftingPhases(BankedRegisters& words, std::uint32_t mcds,
                   std::function<std::uint32_t()> selection);

    // Steps of 0 to 63 (63 moves a phase back by one); an empty script stops the drift. Throws
    // std::invalid_argument for a register that is no phase register.
    void Script(std::uint32_t index, std::vector<std::uint32_t> steps);

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;

private:
    void Drift(std::uint32_t mcd, std::uint32_t address, std::uint32_t value);

    BankedRegisters& m_words;
    RegisterBlockSpace m_space;
    std::uint32_t m_mcds;
    std::function<std::uint32_t()> m_selection;
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_scripts;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> m_positions;
};

// The memory controller of a Varrow-family GPU. The model's six MCDs follow whichever of the
// select registers 0x800 (MC_CONFIG: a bit per tile that writes reach in bits 3:0, the tile
// reads see in bits 5:4) and 0x828 (bits 5:0 and 10:8) was written last; they bank the EDC
// enables, replay, sequencer counters and their event selects, injection 0xACB and the
// sequencer, FIFO and remap registers (McdRegisters). Beside them: the MCC crossbar, the SEQ
// counter restart and the channel map of up to four tiles (TamselMcBanks); the IO-debug pair
// 0xA91/0xA92 onto the model's training words with drifting phases (DriftingPhases; the
// board's "mc_phase_drift" gives {register: step}); the four performance counters of each MCD,
// which 0x7A6 reads by the counter that 0x7D4 names in bits 3:0 (their event selects
// 0x7BC-0x7BF are plain registers). The memory type (MC_SEQ_MISC0 0xA80), RAMCFG
// 0x9D8 and BANKMAP 0x9D7 are plain registers that the board gives.
class VarrowMcBlocks : public VarrowBlockGroup, public TamselMcBanks {
public:
    static constexpr std::uint32_t kMcds = 6;
    static constexpr std::uint32_t kMaximumTiles = 4;
    static constexpr std::uint32_t kPerformanceCounters = 4;

    static std::span<const LatestSelect::Encoding> McdSelects();
    static std::span<const RegisterRun> McdRegisters();

    VarrowMcBlocks(VarrowRegisterBlock& model, Machine& machine);

    DriftingPhases& Phases() { return *m_phases; }
    // Counter c of an MCD at byte offset 4c.
    BankedRegisters& PerformanceCounts() { return *m_performanceCounts; }

private:
    void AddIoDebugPair(VarrowRegisterBlock& model);
    void AddPerformanceCounters(VarrowRegisterBlock& model);

    std::unique_ptr<DriftingPhases> m_phases;
    std::unique_ptr<BankedRegisters> m_performanceCounts;
    std::unique_ptr<RegisterBlockSpace> m_performanceSpace;
};

}  // namespace pravik::sim
