/*
 * Builds the memory controller's parts that go beyond the shared banks: the drifting training
 * phases and the performance counters, each behind an index/data pair. Both follow the MCD
 * selection, asked for at each access, so a new select takes effect at once. A phase read returns
 * the stored word and then moves it on for the next reader. The spaces behind the pairs belong to
 * the group, which must therefore live as long as the pairs are used.
 */
#include "pravik/platform/sim/varrow/varrow_mc_blocks.h"

#include <stdexcept>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

// Each entry gives the register, the field of the copy that reads see and the mask of copies that
// writes reach. In 0x800 the value 0x21 reads copy 2 and writes copy 0.
constexpr LatestSelect::Encoding kMcdSelects[] = {{Byte(0x800), {4, 0x3}, {0, 0xF}},
                                                  {Byte(0x828), {8, 0x7}, {0, 0x3F}}};
// The arbiter's replay enables, the performance monitor's counts, the sequencer's control, EDC
// enables, write-EDC training result (MISC_TIMING2), FIFO control, event selects and counters,
// byte and bit remaps, the EDC injection and the counters' event bit 4.
constexpr RegisterRun kMcdRegisters[] = {{0x9F3, 1}, {0x9F7, 3}, {0xA25, 1}, {0xA27, 1},
                                         {0xA2B, 1}, {0xA57, 1}, {0xA78, 5}, {0xA93, 2},
                                         {0xAA3, 8}, {0xACB, 1}, {0xAD9, 4}, {0xAFD, 1}};

constexpr IndexDataPair::Layout kIoDebugPair = {Byte(0xA91), Byte(0xA92)};
constexpr IndexDataPair::Layout kPerformancePair = {Byte(0x7D4), Byte(0x7A6), 0xF};

constexpr std::uint32_t kSeqMisc0 = 0xA80;
constexpr std::uint32_t kGddr5 = 0x50000000;

constexpr std::uint32_t kPhaseMask = 0x3F;
constexpr std::uint32_t kPhaseSteps = 64;

// The four phases of the word, each moved on by step.
std::uint32_t Moved(std::uint32_t word, std::uint32_t step)
{
    for (unsigned shift = 0; shift < 32; shift += 8) {
        // The mask drops the carry, so no phase spills into the next, and bits 6 and 7 of each
        // byte stay. With step 2, 0x3F3F0001 becomes 0x01010302.
        const std::uint32_t phase = ((word >> shift) + step) & kPhaseMask;
        word = (word & ~(kPhaseMask << shift)) | (phase << shift);
    }
    return word;
}

}  // namespace

DriftingPhases::DriftingPhases(BankedRegisters& words, std::uint32_t mcds,
                               std::function<std::uint32_t()> selection)
    : m_words(words), m_space(words), m_mcds(mcds), m_selection(std::move(selection))
{
}

void DriftingPhases::Script(std::uint32_t index, std::vector<std::uint32_t> steps)
{
    if (index < kFirstPhase || index > kLastPhase) {
        throw std::invalid_argument("phase drift: no phase register");
    }
    for (std::uint32_t& step : steps) {
        // Reduced to one turn of a phase: 64 becomes 0, which leaves the phase where it is.
        step %= kPhaseSteps;
    }
    m_scripts[index] = std::move(steps);
    // Forgets how far each MCD had come in the old script of this register, so the new one begins
    // at its first step.
    std::erase_if(m_positions, [index](const auto& entry) { return entry.first.second == index; });
}

std::uint32_t DriftingPhases::Read(std::uint32_t address)
{
    // Read before the drift: with the script {1, 2} a word of 0 reads 0, then 0x01010101,
    // 0x03030303 and 0x04040404.
    const std::uint32_t value = m_space.Read(address);
    const std::uint32_t mcd =
        (m_selection() >> LatestSelect::kCopy.shift) & LatestSelect::kCopy.mask;
    // A selection past the last MCD still returns the value but moves nothing, as there is no such
    // copy to poke.
    if (mcd < m_mcds) {
        Drift(mcd, address, value);
    }
    return value;
}

void DriftingPhases::Drift(std::uint32_t mcd, std::uint32_t address, std::uint32_t value)
{
    const auto script = m_scripts.find(address);
    // The check for an empty script also keeps the modulo below from dividing by zero.
    if (script == m_scripts.end() || script->second.empty()) {
        return;
    }
    // A first read creates the position at 0. Each MCD has its own, so reads in one do not advance
    // the script in another.
    std::size_t& position = m_positions[{mcd, address}];
    const std::uint32_t step = script->second[position++ % script->second.size()];
    // Scripts go by register index, the banked words by byte offset.
    m_words.Poke(mcd, Byte(address), Moved(value, step));
}

void DriftingPhases::Write(std::uint32_t address, std::uint32_t value)
{
    m_space.Write(address, value);
}

std::span<const LatestSelect::Encoding> VarrowMcBlocks::McdSelects()
{
    // The view is of a constant table, so it stays valid for the whole run and needs no object.
    return kMcdSelects;
}

std::span<const RegisterRun> VarrowMcBlocks::McdRegisters()
{
    return kMcdRegisters;
}

VarrowMcBlocks::VarrowMcBlocks(VarrowRegisterBlock& model, Machine& /*machine*/)
    : TamselMcBanks(model, kMaximumTiles)
{
    model.Preset(Byte(kSeqMisc0), kGddr5);
    AddIoDebugPair(model);
    AddPerformanceCounters(model);
}

// Over the model's own pair onto the same words.
void VarrowMcBlocks::AddIoDebugPair(VarrowRegisterBlock& model)
{
    // Must exist before the pair below is given a reference to it.
    m_phases = std::make_unique<DriftingPhases>(model.TrainingWords(), model.McdCount(),
                                                [&model] { return model.McdSelection(); });
    for (const auto& [index, step] :
         model.Params().Numbers("mc_phase_drift", DriftingPhases::kLastPhase)) {
        // Checked here although Script would take a larger step, because it would quietly turn 64
        // into 0.
        if (index < DriftingPhases::kFirstPhase || step >= kPhaseSteps) {
            throw MachineError(model.Params().Field("mc_phase_drift") +
                               ": a step of 0 to 63 for a phase register 0x100 to 0x13F");
        }
        // A script of one step repeats at every read, in each MCD.
        m_phases->Script(index, {step});
    }
    model.AddOverlay<IndexDataPair>(kIoDebugPair).AddSpace(0, *m_phases);
}

void VarrowMcBlocks::AddPerformanceCounters(VarrowRegisterBlock& model)
{
    // Four counters for each MCD from byte offset 0, so counter 3 is at byte 12.
    const BankedRegisters::Layout counts = {0,
                                            0,
                                            kPerformanceCounters,
                                            model.McdCount(),
                                            LatestSelect::kCopy,
                                            LatestSelect::kWrittenCopies};
    m_performanceCounts =
        std::make_unique<BankedRegisters>([&model] { return model.McdSelection(); }, counts);
    m_performanceSpace = std::make_unique<RegisterBlockSpace>(*m_performanceCounts);
    model.AddBlock<IndexDataPair>(kPerformancePair).AddSpace(0, *m_performanceSpace);
}

}  // namespace pravik::sim
