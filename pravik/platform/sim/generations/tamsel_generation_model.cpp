/*
 * Builds the register model of one GPU generation by stacking blocks onto the common discrete GPU:
 * power-off overlay, handshakes, thermal sensors and fan, efuses, shader engine masks and the
 * memory controller. The constructor runs these steps in a fixed order and keeps pointers to the
 * blocks for the accessors. The memory controller part centres on one selection, the MCD chosen by
 * the select registers, which the banked registers and the training words share. Values from the
 * machine file seed those banks last, through the same poke methods that callers use.
 */
#include "pravik/platform/sim/generations/tamsel_generation_model.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/counter_restart.h"
#include "pravik/platform/sim/blocks/handshake_group.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU32 = 0xFFFFFFFF;

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

// Bus-active-chip-off: the control register and what stays powered while the chip is off.
constexpr std::uint32_t kBacoControl = 5349;
constexpr std::uint32_t kBacoPowerOff = 1u << 3;
constexpr std::uint32_t kBacoMode = 1u << 6;
// Both ends of a range are inclusive byte offsets, hence the + 3 that takes in the last dword's
// remaining bytes: dwords 0 to 15 are bytes 0 to 63.
const std::vector<Baco::Range> kPoweredInBaco = {{Byte(0), Byte(15) + 3},
                                                 {Byte(5344), Byte(5407) + 3}};

// Request and acknowledge bits; each acknowledge shows on the first read after its request.
const Handshake::Layout kUpllControl = {Byte(454), 1u << 3, Byte(454), 0xC0000000};
const Handshake::Layout kUpllFeedback = {Byte(454), 1u << 6, Byte(534), 1u << 2};
const Handshake::Layout kSpll = {Byte(385), 1u << 26, Byte(387), 1u << 1};
// The acknowledge 0x900 is the value 9 in bits 11:8, so bits 11 and 8 are both part of it.
const Handshake::Layout kDisplayBlock = {Byte(6498), 1u << 0, Byte(6499), 0x900};
// The MC sequencer's microcode load: the run write (bit 0 of 2610) completes it (2676 bit 8).
const Handshake::Layout kMcUcodeLoad = {Byte(2610), 1u << 0, Byte(2676), 1u << 8};
constexpr HandshakeDelay kFirstRead = {0, 0};

// Thermal sensors in counts of 0.5 degrees: the combined reading, then the five sensors whose
// readings carry the trim of 459.
constexpr double kHalfDegree = 0.5;
const TemperatureSensors::Field kTrim = {Byte(459), 4, 10};
const std::uint32_t kSensorRegisters[] = {472, 473, 474, 543, 544};
constexpr std::uint32_t kCombinedTemperature = 464;
const TemperatureSensors::Capture kTemperatureCapture = {
    0, Byte(463), 1u << 9, {Byte(465), 16, 11}, {Byte(465), 0, 11}, kHalfDegree};
constexpr std::uint32_t kTachometerPeriod = 483;

const IndexDataPair::Layout kLatencyPair = {Byte(786), Byte(787)};

// Efuses: fuse word w at index 512 + w of the pair 64/65.
const IndexDataPair::Layout kEfusePair = {Byte(64), Byte(65)};
// With 256 words, the fuses take indices 512 to 767 of the pair; word 3 is read at index 515.
constexpr std::uint32_t kFirstFuseIndex = 512;
constexpr std::uint32_t kFuseWords = 256;
const BankedRegisters::Layout kShaderEngineMasks = {Byte(8203), Byte(8788), 2, 2, {16, 0xFF}};

// The memory controller's MCD selection, per-MCD registers and training words, video memory.
// A write of the performance monitor's control restarts the selected MCD's two counts.
constexpr std::uint32_t kPerfMonitorControl = 2550;
// The first count also picks the bank that the restart works on, so one register run of the layout
// has to hold both.
constexpr std::uint32_t kPerfCounts[] = {2552, 2553};
constexpr std::uint32_t kTrainingWords = 512;
const IndexDataPair::Layout kTrainingPair = {Byte(2705), Byte(2706)};
constexpr std::uint32_t kFrameBufferUpperIndex = 6;
constexpr std::uint64_t kMaximumVramMb = 65536;

constexpr std::uint32_t kScratch = 6219;
const DisplayI2CEngineLayout kGenericLayout = {
    "GENERIC", 6196, 0x2, 6198, 6201, 0xF, 6202, 16, 0x10, 0x400, 0x40, 6203,
};
const DisplayI2CEngineLayout kDcLayout = {
    "DC", 6169, 0, 6172, 6191, 0xFF, 6195, 256, 0x4, 0x1000, 0x20, 0,
};

// Display controllers' status registers (underflow, scaler, DIG) and the common counters'.
const std::uint32_t kUnderflowStatus[] = {6896, 7664, 16624, 17392, 18160, 18928};
const std::uint32_t kScalerStatus[] = {6994, 7762, 16722, 17490, 18258, 19026};
const std::uint32_t kDigStatus[] = {7178, 7946, 16906, 17674, 18442, 19210};
constexpr std::uint32_t kCommonCounterControl = 759;
constexpr std::uint32_t kFbcStatus = 5872;

// Each pair gives the status bits and then the bits that clear them. A DIG's bit 0 is cleared by
// bit 8 and the two FBC bits by bit 16, while the common counters' bit 28 is cleared through the
// same bit.
std::vector<StickyStatus::Register> DisplayStatusRegisters()
{
    std::vector<StickyStatus::Register> status =
        DisplayUnderflowStatus(kUnderflowStatus, kScalerStatus);
    for (const std::uint32_t dig : kDigStatus) {
        status.push_back({Byte(dig), {{0x1, 1u << 8}}});
    }
    status.push_back({Byte(kCommonCounterControl), {{1u << 28, 1u << 28}}});
    status.push_back({Byte(kFbcStatus), {{0x3, 1u << 16}}});
    return status;
}

}  // namespace

// The member initialisers set the MCD count before the body runs, because McdLayout reads it for
// every bank that AddMemoryController creates. The layout's spans are read only during
// construction.
TamselGenerationModel::TamselGenerationModel(const ModelSetup& setup,
                                             const TamselGenerationLayout& layout)
    : DiscreteGpuModel(setup), m_efuses(kFirstFuseIndex, kFuseWords), m_mcdCount(layout.mcdCount)
{
    // Before the common blocks' overlays, so that a chip that is off answers nothing else.
    m_baco = layout.addBaco != nullptr
                 ? &layout.addBaco(*this, setup.machine.Clock(), kPoweredInBaco)
                 : &AddOverlay<Baco>(
                       *this, setup.machine.Clock(),
                       Baco::Layout{Byte(kBacoControl), kBacoPowerOff, kBacoMode, kPoweredInBaco},
                       kFirstRead);
    DiscreteGpuLayout common =
        SorlenCommonLayout(kScratch, {kGenericLayout, kDcLayout, DisplayStatusRegisters(), {}});
    // Dropping the SMC from the common layout leaves its registers free for the family, which then
    // adds its own; the base class's Smc() throws on such a model.
    if (layout.ownSmc) {
        common.smc.reset();
    }
    AddDiscreteGpuCommonBlocks(setup.machine, common);
    AddHandshakes(setup.machine);
    AddThermalBlock();
    AddBlock<IndexDataPair>(kLatencyPair).AddSpace(0, m_displayLatency);
    AddEfusesAndShaderEngines();
    AddMemoryController(layout);
}

// The five handshakes live in one group, and the model keeps only pointers into it. All of them
// use the same delay, so an acknowledge needs no extra polling unless a handshake's knobs are
// changed.
void TamselGenerationModel::AddHandshakes(Machine& machine)
{
    HandshakeGroup& group = AddBlock<HandshakeGroup>(*this, machine.Clock());
    m_upllControlAck = &group.Add(kUpllControl, kFirstRead);
    m_upllFeedbackAck = &group.Add(kUpllFeedback, kFirstRead);
    m_spllStatus = &group.Add(kSpll, kFirstRead);
    m_displayIdle = &group.Add(kDisplayBlock, kFirstRead);
    m_mcUcodeLoad = &group.Add(kMcUcodeLoad, kFirstRead);
}

void TamselGenerationModel::AddThermalBlock()
{
    ModelParams& params = Params();
    TemperatureSensors::Layout layout{
        kHalfDegree, {{{Byte(kCombinedTemperature), 16, 10}, std::nullopt}}, kTemperatureCapture};
    // The order of this list fixes the sensor numbers: the combined reading is already entry 0, so
    // these become 1 to 5. Only these five take the trim; the combined entry has none.
    for (const std::uint32_t sensor : kSensorRegisters) {
        layout.sensors.push_back({{Byte(sensor), 0, 10}, kTrim});
    }
    m_temperatures =
        &AddBlock<TemperatureSensors>(*this, std::move(layout), params.Real("temperature_c", 30.0));
    // The tachometer takes its clock in Hz, so the default of 100 MHz becomes 100,000,000. The
    // upper limit of 10000 MHz gives 10,000,000,000, which no longer fits 32 bits.
    const std::uint64_t xclkHz = params.Number("xclk_mhz", 10000, 100) * 1'000'000;
    m_fan =
        &AddBlock<FanTachometer>(Byte(kTachometerPeriod), xclkHz,
                                 static_cast<std::uint32_t>(params.Number("fan_rpm", 100000, 0)));
}

void TamselGenerationModel::AddEfusesAndShaderEngines()
{
    // Fuse words are programmed by their plain number, 0 to 255; the offset of 512 matters only
    // for accesses through the pair.
    for (const auto& [word, value] : Params().Numbers("efuses", kFuseWords - 1)) {
        m_efuses.Program(word, value);
    }
    AddBlock<IndexDataPair>(kEfusePair).AddSpace(0, m_efuses);
    m_shaderEngines = &AddBlock<BankedRegisters>(*this, kShaderEngineMasks);
}

// The order matters: the select block comes first because the banks ask it for the selection, the
// register banks come before the counter restart because McdBankOf searches them, and seeding
// comes last because it writes to both the banks and the training words. A layout without register
// 2552 in its runs makes construction fail with a MachineError.
void TamselGenerationModel::AddMemoryController(const TamselGenerationLayout& layout)
{
    const nlohmann::json& params = Params().Object("mc");
    const std::string where = Params().Field("mc");
    CheckObject(params, where, {"vram_mb", "mcd_registers", "training_words"});
    m_mcdSelect = &AddBlock<LatestSelect>(
        *this,
        std::vector<LatestSelect::Encoding>(layout.mcdSelects.begin(), layout.mcdSelects.end()));
    // Passed as a callable and not as a value, so that the banks follow later writes of the select
    // registers.
    const auto selection = [this] { return m_mcdSelect->Selection(); };
    for (const RegisterRun& run : layout.mcdRegisters) {
        m_mcdRegisters.push_back(
            &AddBlock<BankedRegisters>(selection, McdLayout(Byte(run.first), run.count)));
    }
    AddBlock<CounterRestart>(
        *this, Byte(kPerfMonitorControl), McdBankOf(kPerfCounts[0]),
        std::vector<std::uint32_t>{Byte(kPerfCounts[0]), Byte(kPerfCounts[1])});
    // The training words are not added as a block of the register BAR, since their byte offsets 0
    // to 2047 would overlap real registers there. They are reached through the index/data pair,
    // and the model owns both the words and the space that wraps them.
    m_trainingWords = std::make_unique<BankedRegisters>(selection, McdLayout(0, kTrainingWords));
    m_trainingSpace = std::make_unique<RegisterBlockSpace>(*m_trainingWords);
    AddBlock<IndexDataPair>(kTrainingPair).AddSpace(0, *m_trainingSpace);
    // The size is given in MB and shifted to bytes: the default 256 becomes 0x10000000. The
    // largest, 65536 MB, is 2 to the power of 36 and needs the 64-bit type.
    const std::uint64_t vramMb = PowerOfTwoOr(params, "vram_mb", where, kMaximumVramMb, 256);
    m_videoMemory = &AddBlock<FrameBufferWindow>(*this, Byte(kFrameBufferUpperIndex), vramMb << 20);
    SeedMcd(ObjectOr(params, "mcd_registers", where), where + ".mcd_registers", false);
    SeedMcd(ObjectOr(params, "training_words", where), where + ".training_words", true);
}

// The first register is a byte offset but the count is in registers, so a run of 2 from dword 2552
// is passed as 10208 and 2.
BankedRegisters::Layout TamselGenerationModel::McdLayout(std::uint32_t first,
                                                         std::uint32_t count) const
{
    return {0, first, count, m_mcdCount, LatestSelect::kCopy, LatestSelect::kWrittenCopies};
}

// {index: value} for every MCD, or {index: [one value per MCD]}.
void TamselGenerationModel::SeedMcd(const nlohmann::json& values, const std::string& where,
                                    bool trainingWords)
{
    for (const auto& [key, value] : values.items()) {
        const std::string field = where + "." + key;
        const auto index = static_cast<std::uint32_t>(
            NumberAt(key, field, trainingWords ? kTrainingWords - 1 : 0xFFFF));
        // Called only for its exception: an index outside the per-MCD registers is reported before
        // its values are looked at.
        if (!trainingWords) {
            McdBankOf(index);
        }
        // The length must match exactly, because the loop below indexes the array once per MCD and
        // reading a const JSON array past its end is undefined.
        if (value.is_array() && value.size() != m_mcdCount) {
            throw MachineError(field + ": expected one value for every MCD");
        }
        // With four MCDs, a plain 7 is written four times, while [1, 2, 3, 4] gives MCD 2 the
        // value 3.
        for (std::uint32_t mcd = 0; mcd < m_mcdCount; ++mcd) {
            const auto word = static_cast<std::uint32_t>(
                NumberAt(value.is_array() ? value[mcd] : value, field, kU32));
            if (trainingWords) {
                PokeTrainingWord(mcd, index, word);
            } else {
                PokeMcdRegister(mcd, index, word);
            }
        }
    }
}

// Searches the runs in layout order, so the first one wins if two overlap. It never returns an
// empty result; a register in none of them throws.
BankedRegisters& TamselGenerationModel::McdBankOf(std::uint32_t index)
{
    for (BankedRegisters* bank : m_mcdRegisters) {
        if (bank->Serves(Byte(index))) {
            return *bank;
        }
    }
    throw MachineError("register " + std::to_string(index) + " is no per-MCD register");
}

// The MCD is named by the caller, so the selection in force is neither used nor changed.
std::uint32_t TamselGenerationModel::PeekMcdRegister(std::uint32_t mcd, std::uint32_t index)
{
    return McdBankOf(index).Peek(mcd, Byte(index));
}

void TamselGenerationModel::PokeMcdRegister(std::uint32_t mcd, std::uint32_t index,
                                            std::uint32_t value)
{
    McdBankOf(index).Poke(mcd, Byte(index), value);
}

// Goes straight to the bank, past the index/data pair, and so leaves the pair's index alone; word
// 5 is byte offset 20.
std::uint32_t TamselGenerationModel::PeekTrainingWord(std::uint32_t mcd, std::uint32_t word)
{
    return m_trainingWords->Peek(mcd, Byte(word));
}

void TamselGenerationModel::PokeTrainingWord(std::uint32_t mcd, std::uint32_t word,
                                             std::uint32_t value)
{
    m_trainingWords->Poke(mcd, Byte(word), value);
}

}  // namespace pravik::sim
