/*
 * Attaches a DMA copy engine, its busy bit and a DRAM mode-register readout to a GPU model that is
 * already built. The engine works on the model's video memory, so the model's memory controller
 * blocks must exist first. Addresses reach that memory through a callback that subtracts the frame
 * buffer's start.
 */
#include "pravik/platform/sim/generations/mc_tool_blocks.h"

#include <utility>

#include "pravik/platform/sim/generations/tamsel_generation_model.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {
namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr SettlingBits::Layout kDmaBusy = {Byte(0x21A0), 1u << 22, 0};
constexpr HandshakeDelay kDmaBusyDelay = {3, 0};
constexpr Gddr5ModeRegisterReadout::Layout kReadout = {Byte(0xA31), Byte(0xA7E)};
constexpr std::uint32_t kFrameBufferLocation = Byte(0x809);
constexpr unsigned kLocationUnitShift = 24;

}  // namespace

// Source, its bits 39:32, destination, its bits 39:32, command.
CopyEngine::Layout McToolBlocks::DmaLayout(std::uint32_t source)
{
    // The high address halves come after the command here, so the offsets run 0, 2, 4, 1, 3; from
    // 0x2185 the command is 0x2189.
    return {Byte(source),     Byte(source + 2), Byte(source + 4), std::nullopt, Byte(source + 1),
            Byte(source + 3), 0x3FFFFF,         1u << 28,         1u << 29,     1u << 26};
}

SettlingBits& McToolBlocks::AddDmaBusy(GpuRegisterModel& model, Machine& machine)
{
    return model.AddBlock<SettlingBits>(model, machine.Clock(), kDmaBusy, kDmaBusyDelay);
}

McToolBlocks::McToolBlocks(TamselGenerationModel& model, Machine& machine,
                           Gddr5ModeRegisterReadout::ReadMcd readMcd, std::uint32_t dmaSource)
    : m_model(model)
{
    m_dma = &model.AddBlock<CopyEngine>(
        model, DmaLayout(dmaSource), model.VideoMemory(),
        [this](std::uint64_t address) { return FrameBufferOffset(address); });
    m_dmaBusy = &AddDmaBusy(model, machine);
    m_readout = &model.AddBlock<Gddr5ModeRegisterReadout>(model, kReadout, std::move(readMcd));
}

std::optional<std::uint64_t> McToolBlocks::FrameBufferOffset(std::uint64_t address)
{
    // Read on every call, so a moved frame buffer takes effect at once. A location of 0x00F500F4
    // spans 0xF4000000 up to but excluding 0xF6000000, and address 0xF5000010 gives offset
    // 0x1000010.
    const std::uint32_t location = m_model.Peek(kFrameBufferLocation);
    const std::uint64_t start = std::uint64_t{location & 0xFFFF} << kLocationUnitShift;
    const std::uint64_t end = (std::uint64_t{location >> 16} + 1) << kLocationUnitShift;
    if (address < start || address >= end) {
        return std::nullopt;
    }
    return address - start;
}

}  // namespace pravik::sim
