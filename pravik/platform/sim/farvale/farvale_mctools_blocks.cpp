#include "pravik/platform/sim/farvale/farvale_mctools_blocks.h"

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {
namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr CopyEngine::Layout kDma = {Byte(0x2185), Byte(0x2187), Byte(0x2189), std::nullopt,
                                     Byte(0x2186), Byte(0x2188), 0x3FFFFF};
constexpr SettlingBits::Layout kDmaBusy = {Byte(0x21A0), 1u << 22, 0};
constexpr HandshakeDelay kDmaBusyDelay = {3, 0};
constexpr Gddr5ModeRegisterReadout::Layout kReadout = {Byte(0xA31), Byte(0xA7E)};
constexpr std::uint32_t kFrameBufferLocation = Byte(0x809);
constexpr std::uint32_t kMcConfig = Byte(0x800);
constexpr unsigned kLocationUnitShift = 24;

}  // namespace

FarvaleMcToolsBlocks::FarvaleMcToolsBlocks(FarvaleRegisterBlock& model, Machine& machine)
    : m_model(model)
{
    m_dma = &model.AddBlock<CopyEngine>(
        model, kDma, model.VideoMemory(),
        [this](std::uint64_t address) { return FrameBufferOffset(address); });
    m_dmaBusy = &model.AddBlock<SettlingBits>(model, machine.Clock(), kDmaBusy, kDmaBusyDelay);
    m_readout = &model.AddBlock<Gddr5ModeRegisterReadout>(
        model, kReadout, [&model] { return (model.Peek(kMcConfig) >> 4) & 0x3; });
}

std::optional<std::uint64_t> FarvaleMcToolsBlocks::FrameBufferOffset(std::uint64_t address)
{
    const std::uint32_t location = m_model.Peek(kFrameBufferLocation);
    const std::uint64_t start = std::uint64_t{location & 0xFFFF} << kLocationUnitShift;
    const std::uint64_t end = (std::uint64_t{location >> 16} + 1) << kLocationUnitShift;
    if (address < start || address >= end) {
        return std::nullopt;
    }
    return address - start;
}

}  // namespace pravik::sim
