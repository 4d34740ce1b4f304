#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kNorthbridgeDevice = 0x18;
constexpr std::uint64_t kConfigRegisters = 0xFFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint32_t kDctSelect = 0x10C;
constexpr std::uint32_t kDramConfig = 0xE00;

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr LatestSelect::Encoding kMcSelects[] = {{Byte(0x800), {4, 0x3}, {0, 0xF}},
                                                 {Byte(0x828), {8, 0x7}, {0, 0x3F}}};

struct McRun {
    std::uint32_t first;
    std::uint32_t count;
};

constexpr McRun kMcRuns[] = {{0x801, 2}, {0x9D5, 0x30}, {0xC8B, 2}};

constexpr Handshake::Layout kOffsetSync = {0x69C, 1u << 14, 0xF9C, 1u << 22};
constexpr HandshakeDelay kOffsetSyncDelay = {2, 0};
constexpr SettlingBits::Layout kIdle = {Byte(0x394), 0x3F00, 0};
constexpr HandshakeDelay kIdleDelay = {2, 0};

// A value for every bank or copy: the array's entries, or the one value for all.
std::uint32_t ValueFor(const nlohmann::json& value, std::uint32_t copy, std::uint32_t copies,
                       const std::string& where)
{
    if (value.is_array() && value.size() != copies) {
        throw MachineError(where + ": expected " + std::to_string(copies) + " values");
    }
    return static_cast<std::uint32_t>(
        NumberAt(value.is_array() ? value[copy] : value, where, kU32));
}

}  // namespace

YarrelDramControllerBlocks::YarrelDramControllerBlocks(YarrelRegisterBlock& gpu, Machine& machine)
{
    auto function1 =
        std::make_unique<ConfigDwordFunction>(gpu.Params().Numbers("d18f1", kConfigRegisters));
    m_function1 = function1.get();
    machine.Pci().Attach({0, 0, kNorthbridgeDevice, 1}, std::move(function1));
    auto function2 = std::make_unique<DramControllerBanks>([this] { return SelectedBank(); });
    m_function2 = function2.get();
    machine.Pci().Attach({0, 0, kNorthbridgeDevice, 2}, std::move(function2));
    m_offsetSync =
        &m_function2->AddBlock<Handshake>(machine.Clock(), kOffsetSync, kOffsetSyncDelay);
    SeedFunction2(gpu.Params(), gpu.MemoryType());
    m_select = &gpu.AddBlock<LatestSelect>(
        gpu, std::vector<LatestSelect::Encoding>(std::begin(kMcSelects), std::end(kMcSelects)));
    const auto selection = [this] { return m_select->Selection(); };
    for (const McRun& run : kMcRuns) {
        m_mcRegisters.push_back(&gpu.AddBlock<BankedRegisters>(
            selection, BankedRegisters::Layout{0, Byte(run.first), run.count, kMcCopies,
                                               LatestSelect::kCopy, LatestSelect::kWrittenCopies}));
    }
    SeedMc(gpu.Params());
    m_idle = &gpu.AddBlock<SettlingBits>(gpu, machine.Clock(), kIdle, kIdleDelay);
}

std::uint32_t YarrelDramControllerBlocks::SelectedBank() const
{
    return (m_function1->Dword(kDctSelect) >> 1) & 3;
}

void YarrelDramControllerBlocks::SeedFunction2(ModelParams& params, std::uint32_t memoryType)
{
    for (std::uint32_t bank = 0; bank < DramControllerBanks::kBanks; ++bank) {
        m_function2->Poke(bank, kDramConfig, memoryType << 28);
    }
    const std::string where = params.Field("d18f2");
    for (const auto& [key, value] : params.Object("d18f2").items()) {
        const std::string field = where + "." + key;
        const auto reg = static_cast<std::uint32_t>(NumberAt(key, field, kConfigRegisters));
        for (std::uint32_t bank = 0; bank < DramControllerBanks::kBanks; ++bank) {
            m_function2->Poke(bank, reg, ValueFor(value, bank, DramControllerBanks::kBanks, field));
        }
    }
    const std::string indexedWhere = params.Field("d18f2_indexed");
    for (const auto& [key, value] : params.Object("d18f2_indexed").items()) {
        const std::string field = indexedWhere + "." + key;
        const auto index = static_cast<std::uint32_t>(
            NumberAt(key, field, DramControllerBanks::kIndexedWords - 1));
        for (std::uint32_t bank = 0; bank < DramControllerBanks::kBanks; ++bank) {
            m_function2->PokeIndexed(bank, index,
                                     ValueFor(value, bank, DramControllerBanks::kBanks, field));
        }
    }
}

void YarrelDramControllerBlocks::SeedMc(ModelParams& params)
{
    const std::string where = params.Field("mc_registers");
    for (const auto& [key, value] : params.Object("mc_registers").items()) {
        const std::string field = where + "." + key;
        const auto index = static_cast<std::uint32_t>(NumberAt(key, field, 0xFFFF));
        for (std::uint32_t copy = 0; copy < kMcCopies; ++copy) {
            PokeMc(copy, index, ValueFor(value, copy, kMcCopies, field));
        }
    }
}

BankedRegisters& YarrelDramControllerBlocks::McBankOf(std::uint32_t index)
{
    for (BankedRegisters* bank : m_mcRegisters) {
        if (bank->Serves(Byte(index))) {
            return *bank;
        }
    }
    throw MachineError("register " + std::to_string(index) + " has no copy per MCD");
}

std::uint32_t YarrelDramControllerBlocks::PeekMc(std::uint32_t copy, std::uint32_t index)
{
    return McBankOf(index).Peek(copy, Byte(index));
}

void YarrelDramControllerBlocks::PokeMc(std::uint32_t copy, std::uint32_t index,
                                        std::uint32_t value)
{
    McBankOf(index).Poke(copy, Byte(index), value);
}

}  // namespace pravik::sim
