#include "pravik/platform/sim/gpu_register_model.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/bit_banged_i2c.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/spi/spi_flash.h"
#include "pravik/platform/sim/trace.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

const ModelRegistration<GpuRegisterModel> kRegistration("gpu_registers");

constexpr std::uint64_t kRegisterSpaceSize = std::uint64_t{1} << 32;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kNanosecondsPerTick = 1'000'000'000 / VirtualClock::kFrequency;

std::unique_ptr<RegisterFileModel> MakeRegisterSpace(const ModelSetup& setup, ModelParams& params)
{
    nlohmann::json own = nlohmann::json::object();
    if (const nlohmann::json* dwords = params.Take("dwords")) {
        own["dwords"] = *dwords;
    }
    return std::make_unique<RegisterFileModel>(
        ModelSetup{setup.machine, own, kRegisterSpaceSize, setup.where});
}

std::uint64_t AllOnes(unsigned width)
{
    return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
}

// A dword access to an offset of the register space, which the blocks may serve.
bool IsDwordAccess(std::uint64_t offset, unsigned width)
{
    return width == 4 && offset < kRegisterSpaceSize;
}

GpioPads::Layout PadsLayout(const nlohmann::json& description, const std::string& where)
{
    if (!description.contains("output") || !description.contains("input")) {
        throw MachineError(where + ": needs output and input");
    }
    const std::uint64_t output = NumberAt(description["output"], where + ".output", kU32);
    const std::uint64_t input = NumberAt(description["input"], where + ".input", kU32);
    if (output % 4 != 0 || input % 4 != 0 || output == input) {
        throw MachineError(where + ": output and input are two dword offsets");
    }
    return {static_cast<std::uint32_t>(output), static_cast<std::uint32_t>(input),
            static_cast<std::uint32_t>(NumberOr(description, "inverted", where, kU32, 0)),
            NumberOr(description, "access_ns", where, kU32, 1000) / kNanosecondsPerTick};
}

}  // namespace

GpuRegisterModel::GpuRegisterModel(const ModelSetup& setup)
    : m_name(setup.where),
      m_trace(setup.machine.GetTrace()),
      m_params(std::in_place, setup.params, setup.where + ".params")
{
    ModelParams& params = Params();
    m_registers = MakeRegisterSpace(setup, params);
    if (const nlohmann::json* dwords = params.Take("dwords")) {
        for (const auto& item : dwords->items()) {
            const std::string field = params.Field("dwords") + "." + item.key();
            m_givenDwords.emplace(NumberAt(item.key(), field, kU32), field);
        }
    }
    m_memoryDecode = params.Bool("memory_decode", true);
    m_lines = std::make_unique<DisplayI2CLines>(setup.machine, m_name, params.Object("i2c"),
                                                params.Field("i2c"));
    if (const nlohmann::json* description = params.Take("gpio")) {
        AddGpioPads(setup.machine, *description, params.Field("gpio"));
    }
}

void GpuRegisterModel::Preset(std::uint32_t offset, std::uint32_t value)
{
    if (!m_givenDwords.contains(offset)) {
        Poke(offset, value);
    }
}

void GpuRegisterModel::Start()
{
    Params().RefuseUntaken();
    m_params.reset();
    for (const Blocks* kind : {&m_overlays, &m_blocks}) {
        for (std::size_t i = 1; i < kind->size(); ++i) {
            RefuseSharedOffsets(*kind, i, *(*kind)[i]);
        }
    }
    RefuseHiddenDwords();
    m_givenDwords.clear();
    m_hidingBlocks.clear();
    m_started = true;
}

// A value the machine file gives where a block serves the registers would never be seen.
void GpuRegisterModel::RefuseHiddenDwords()
{
    for (const auto& [offset, field] : m_givenDwords) {
        for (const std::uint64_t dword :
             {offset & ~std::uint64_t{3}, (offset + 3) & ~std::uint64_t{3}}) {
            const auto at = static_cast<std::uint32_t>(dword);
            if (const RegisterBlock* block = HiderOf(at, Peek(at))) {
                throw MachineError(field + ": " +
                                   platform::TraceText()
                                       .Hex("offset", at)
                                       .Word("is served by the block")
                                       .Word(block->Name())
                                       .Word("and would hide the value")
                                       .Text());
            }
        }
    }
}

const RegisterBlock* GpuRegisterModel::HiderOf(std::uint32_t offset, std::uint32_t value) const
{
    for (const RegisterBlock* block : m_hidingBlocks) {
        for (const RegisterBlock::Run& run : block->Claims()) {
            if (offset >= run.first && offset <= run.last) {
                return block;
            }
        }
    }
    for (const Blocks* kind : {&m_overlays, &m_blocks}) {
        for (const std::unique_ptr<RegisterBlock>& block : *kind) {
            if ((block->HiddenBits(offset) & value) != 0) {
                return block.get();
            }
        }
    }
    return nullptr;
}

void GpuRegisterModel::Adopt(std::unique_ptr<RegisterBlock> block, Blocks& kind)
{
    if (m_started) {
        RefuseSharedOffsets(kind, kind.size(), *block);
    }
    kind.push_back(std::move(block));
    m_tableBuilt = false;
}

void GpuRegisterModel::RefuseSharedOffsets(const Blocks& kind, std::size_t count,
                                           const RegisterBlock& block) const
{
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::optional<std::uint32_t> shared = kind[i]->SharedOffset(block)) {
            throw MachineError(m_name + ": " +
                               platform::TraceText()
                                   .Word(kind[i]->Name())
                                   .Word("and")
                                   .Word(block.Name())
                                   .Word("both serve")
                                   .Hex("offset", *shared)
                                   .Dec("dword", *shared / 4)
                                   .Text());
        }
    }
}

void GpuRegisterModel::AddGpioPads(Machine& machine, const nlohmann::json& description,
                                   const std::string& where)
{
    CheckObject(description, where,
                {"output", "input", "inverted", "access_ns", "spi_flash", "i2c"});
    m_gpio = &AddBlock<GpioPads>(PadsLayout(description, where), machine.Clock());
    if (description.contains("spi_flash")) {
        m_gpio->Attach(SpiFlash::FromDescription(description["spi_flash"], where + ".spi_flash",
                                                 machine.Clock(), machine.GetTrace(), m_name));
    }
    if (description.contains("i2c")) {
        m_gpio->Attach(
            BitBangedI2C::FromDescription(machine, description["i2c"], where + ".i2c", m_name));
    }
}

std::uint64_t GpuRegisterModel::Read(std::uint64_t offset, unsigned width)
{
    if (!m_memoryDecode) {
        return AllOnes(width);
    }
    if (offset == kDataOffset && width == 4) {
        return ReadRegister(Peek(kIndexOffset), "mm_pair");
    }
    if (IsDwordAccess(offset, width)) {
        return ReadRegister(static_cast<std::uint32_t>(offset), "direct");
    }
    const std::uint64_t value = m_registers->Read(offset, width);
    Note("READ", "direct", static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(value));
    return value;
}

void GpuRegisterModel::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    if (!m_memoryDecode) {
        return;
    }
    if (offset == kDataOffset && width == 4) {
        WriteRegister(Peek(kIndexOffset), static_cast<std::uint32_t>(value), "mm_pair");
        return;
    }
    if (IsDwordAccess(offset, width)) {
        WriteRegister(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(value),
                      "direct");
        return;
    }
    m_registers->Write(offset, width, value);
    Note("WRITE", "direct", static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(value));
}

// The one hook of every path: the block that serves the offset, or the register file.
std::uint32_t GpuRegisterModel::ReadRegister(std::uint32_t offset, const char* path)
{
    RegisterBlock* block = BlockFor(offset);
    const std::uint32_t value = block != nullptr ? block->Read(offset) : Peek(offset);
    Note("READ", path, offset, value);
    return value;
}

void GpuRegisterModel::WriteRegister(std::uint32_t offset, std::uint32_t value, const char* path)
{
    if (RegisterBlock* block = BlockFor(offset)) {
        block->Write(offset, value);
    } else {
        Poke(offset, value);
    }
    Note("WRITE", path, offset, value);
}

RegisterBlock* GpuRegisterModel::BlockFor(std::uint32_t offset)
{
    if (offset % 4 != 0) {
        return nullptr;
    }
    if (!m_tableBuilt) {
        BuildTable();
    }
    if (!m_wideOverlays.empty()) {
        if (RegisterBlock* overlay = FirstServing(m_wideOverlays, offset)) {
            return overlay;
        }
    }
    RegisterBlock* claimed = m_table.Find(offset);
    return claimed != nullptr || m_wideBlocks.empty() ? claimed
                                                      : FirstServing(m_wideBlocks, offset);
}

RegisterBlock* GpuRegisterModel::FirstServing(const std::vector<RegisterBlock*>& blocks,
                                              std::uint32_t offset)
{
    for (RegisterBlock* block : blocks) {
        if (block->ServesUnclaimed(offset)) {
            return block;
        }
    }
    return nullptr;
}

void GpuRegisterModel::BuildTable()
{
    m_wideOverlays = AnsweringUnclaimed(m_overlays);
    m_wideBlocks = AnsweringUnclaimed(m_blocks);
    m_table.Build(m_overlays, m_blocks);
    m_tableBuilt = true;
}

std::vector<RegisterBlock*> GpuRegisterModel::AnsweringUnclaimed(const Blocks& kind)
{
    std::vector<RegisterBlock*> wide;
    for (const auto& block : kind) {
        if (block->AnswersUnclaimed()) {
            wide.push_back(block.get());
        }
    }
    return wide;
}

std::uint32_t GpuRegisterModel::Peek(std::uint32_t offset)
{
    return static_cast<std::uint32_t>(m_registers->Read(offset, 4));
}

void GpuRegisterModel::Poke(std::uint32_t offset, std::uint32_t value)
{
    m_registers->Write(offset, 4, value);
}

void GpuRegisterModel::NoteLine(const char* access, const char* path, std::uint32_t offset,
                                std::uint32_t value)
{
    m_trace.Append(platform::TraceText()
                       .Word("gpu")
                       .Word(m_name)
                       .Word(access)
                       .Word(path)
                       .Hex("offset", offset)
                       .Hex("value", value)
                       .Text());
}

GpuRegisterModel* FindGpuRegisters(Machine& machine, std::uint64_t address)
{
    return FindModel<GpuRegisterModel>(machine, address);
}

}  // namespace pravik::sim
