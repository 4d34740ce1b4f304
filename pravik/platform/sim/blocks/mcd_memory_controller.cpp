/*
 * Builds a four-MCD memory controller out of blocks added to the GPU model, then fills its banked
 * registers from the "mc" parameters. The banks take their MCD from one shared select block
 * through Selection(), so that block is added first. The register banks have to exist before the
 * performance control and the seeding, since both look registers up with BankOf(). Indices are in
 * dwords in the layout and parameters, and Byte() turns them into the byte offsets the blocks use.
 */
#include "pravik/platform/sim/blocks/mcd_memory_controller.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/counter_restart.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kMaximumVramMb = 65536;

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

// first is a byte offset while count is a number of registers, so callers convert only the first.
BankedRegisters::Layout McdLayout(std::uint32_t first, std::uint32_t count)
{
    return {0,
            first,
            count,
            McdMemoryController::kMcdCount,
            LatestSelect::kCopy,
            LatestSelect::kWrittenCopies};
}

}  // namespace

McdMemoryController::McdMemoryController(GpuRegisterModel& model, const Layout& layout)
    : m_ioDebugWords(layout.ioDebugWords)
{
    const nlohmann::json& params = model.Params().Object("mc");
    const std::string where = model.Params().Field("mc");
    CheckObject(params, where, {"vram_mb", "mcd_registers", "training_words"});
    m_select = &model.AddBlock<LatestSelect>(model, layout.selects);
    for (const RegisterRun& run : layout.mcdRegisters) {
        m_mcdRegisters.push_back(
            &model.AddBlock<BankedRegisters>(Selection(), McdLayout(Byte(run.first), run.count)));
    }
    std::vector<std::uint32_t> counts;
    for (const std::uint32_t count : layout.perfCounts) {
        counts.push_back(Byte(count));
    }
    // One bank is passed for the counts, found from the first of them, so the layout must name at
    // least one count and that count must lie in an MCD register run.
    model.AddBlock<CounterRestart>(model, Byte(layout.perfControl), BankOf(layout.perfCounts[0]),
                                   std::move(counts));
    // This bank is not added to the model as a block; its offsets start at 0 and are reached
    // through the index/data pair.
    m_ioDebug = std::make_unique<BankedRegisters>(Selection(), McdLayout(0, m_ioDebugWords));
    m_ioDebugSpace = std::make_unique<RegisterBlockSpace>(*m_ioDebug);
    model.AddBlock<IndexDataPair>(layout.ioDebugPair).AddSpace(0, *m_ioDebugSpace);
    // Megabytes become bytes by the shift, 256 giving 0x10000000; the maximum of 65536 gives 2^36,
    // which needs the 64-bit type.
    const std::uint64_t vramMb = NumberOr(params, "vram_mb", where, kMaximumVramMb, 256);
    m_videoMemory =
        &model.AddBlock<FrameBufferWindow>(model, Byte(layout.frameBufferUpperIndex), vramMb << 20);
    Seed(ObjectOr(params, "mcd_registers", where), where + ".mcd_registers", false);
    Seed(ObjectOr(params, "training_words", where), where + ".training_words", true);
}

// The function captures this, so the controller must stay at its address while a bank can still
// call it.
std::function<std::uint32_t()> McdMemoryController::Selection()
{
    return [this] { return m_select->Selection(); };
}

// {index: value} for every MCD, or {index: [one value per MCD]}.
void McdMemoryController::Seed(const nlohmann::json& values, const std::string& where,
                               bool ioDebugWords)
{
    for (const auto& [key, value] : values.items()) {
        const std::string field = where + "." + key;
        const auto index = static_cast<std::uint32_t>(
            NumberAt(key, field, ioDebugWords ? m_ioDebugWords - 1 : 0xFFFF));
        // Called only for its throw: an index outside the runs fails before its values are looked
        // at.
        if (!ioDebugWords) {
            BankOf(index);
        }
        if (value.is_array() && value.size() != kMcdCount) {
            throw MachineError(field + ": expected one value for every MCD");
        }
        // A single value goes to all four MCDs, while [1, 2, 3, 4] gives MCD 0 the 1 and MCD 3 the
        // 4.
        for (std::uint32_t mcd = 0; mcd < kMcdCount; ++mcd) {
            const auto word = static_cast<std::uint32_t>(
                NumberAt(value.is_array() ? value[mcd] : value, field, kU32));
            if (ioDebugWords) {
                PokeIoDebugWord(mcd, index, word);
            } else {
                PokeMcdRegister(mcd, index, word);
            }
        }
    }
}

BankedRegisters& McdMemoryController::BankOf(std::uint32_t index)
{
    for (BankedRegisters* bank : m_mcdRegisters) {
        if (bank->Serves(Byte(index))) {
            return *bank;
        }
    }
    throw MachineError("register " + std::to_string(index) + " is no per-MCD register");
}

std::uint32_t McdMemoryController::PeekMcdRegister(std::uint32_t mcd, std::uint32_t index)
{
    return BankOf(index).Peek(mcd, Byte(index));
}

void McdMemoryController::PokeMcdRegister(std::uint32_t mcd, std::uint32_t index,
                                          std::uint32_t value)
{
    BankOf(index).Poke(mcd, Byte(index), value);
}

std::uint32_t McdMemoryController::PeekIoDebugWord(std::uint32_t mcd, std::uint32_t word)
{
    return m_ioDebug->Peek(mcd, Byte(word));
}

void McdMemoryController::PokeIoDebugWord(std::uint32_t mcd, std::uint32_t word,
                                          std::uint32_t value)
{
    m_ioDebug->Poke(mcd, Byte(word), value);
}

}  // namespace pravik::sim
