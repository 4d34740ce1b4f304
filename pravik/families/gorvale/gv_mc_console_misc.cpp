// The console tools' miscellaneous functions that are Gorvale's own: the configuration field and
// the FA status; GECC and the DMA copy.
#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr std::uint64_t kFillPatternAddress = 0x1724;
constexpr std::uint32_t kFixedSource = 0x14000000;
constexpr std::uint32_t kMostChunkBytes = 0x200000;

// The device ids whose configuration field is in the strap register.
bool ConfigurationInSecondField(std::uint32_t id)
{
    return (id >= 0x6600 && id <= 0x6607) || (id >= 0x6620 && id <= 0x6623) || id == 0x6660 ||
           id == 0x6663 || id == 0x6667 || id == 0x666F || (id >= 0x6820 && id <= 0x6823);
}

}  // namespace

std::uint32_t CGVMcConsole::ConfigurationField()
{
    return ConfigurationInSecondField(m_memory.deviceId) ? (Read(kConfigurationStrap) >> 19) & 7
                                                         : Read(kBoardConfigurationB) & 0xF;
}

bool CGVMcConsole::PrintFaStatus()
{
    const std::uint32_t n = m_host.ToolChannelCount();
    const bool pairs = pravik::mc::IsSet(Read(kMcXbarTwochan), kMcXbarTwochanPairs);
    std::string text =
        pravik::mc::FaStatusHead({m_host.MccCount(), pairs ? n / 2 : n / 3, !pairs, n / 2});
    bool ok = true;
    text += "\n" + pravik::mc::FaStatusChecks(m_host, m_host.McdCount(), &ok);
    pravik::mc::PrintConsole(text);
    return ok;
}

bool CGVMcConsole::GetGECC(std::uint32_t* state)
{
    if (!m_memory.borrak) {
        *state = 0;
        return false;
    }
    *state = pravik::mc::FieldOf(Read(kMcGeccState), kMcGeccStateOn);
    return true;
}

bool CGVMcConsole::SetGECC(std::uint32_t state)
{
    if (!m_memory.borrak) {
        return false;
    }
    const std::uint32_t on = pravik::mc::FieldOf(Read(kMcGeccState), kMcGeccStateOn);
    const bool wide = (Read(kMcSeqCntl) & 3) == 2;
    if (state > 1 || state == on) {
        return true;
    }
    SaveRestoreFrameBuffer(0);
    if (state == 1) {
        TurnGeccOn(wide);
    } else {
        TurnGeccOff(wide);
    }
    FillMemory(Read(kMcMemorySize));
    SaveRestoreFrameBuffer(1);
    return true;
}

std::uint32_t CGVMcConsole::FrameBufferBase()
{
    return pravik::mc::FieldOf(Read(kMcFrameBufferLocation), kMcFrameBufferLocationStart);
}

void CGVMcConsole::SetFrameBufferTop(std::uint32_t sizeMb)
{
    const std::uint32_t base = FrameBufferBase();
    const std::uint64_t top = ((std::uint64_t{base} * 16 + sizeMb) * 0x100000 - 1) >> 24;
    Write(kMcFrameBufferLocation,
          pravik::mc::InField(kMcFrameBufferLocationEnd, static_cast<std::uint32_t>(top)) |
              pravik::mc::InField(kMcFrameBufferLocationStart, base));
}

void CGVMcConsole::TurnGeccOn(bool wide)
{
    Write(kMcArbMisc2, (Read(kMcArbMisc2) & ~0x20000u) | 0x1C000);
    const std::uint32_t size =
        static_cast<std::uint32_t>((std::uint64_t{Read(kMcMemorySize)} * 15) >> 4);
    Write(kMcMemorySize, size);
    SetFrameBufferTop(size);
    Write(kMcGeccControl, 4);
    Write(kMcArbMisc2, (Read(kMcArbMisc2) & 0x0E1FFFFF) | 0x01E00000);
    Write(kMcSeqCntl, (Read(kMcSeqCntl) & 0x0FFFFFFF) | 0x10000000);
    Write(kMcGeccArbiter, (Read(kMcGeccArbiter) & ~0x80000u) | 0x80000000);
    Write(kMcGeccRead, Read(kMcGeccRead) & ~0x20000u);
    Write(kMcGeccState, Read(kMcGeccState) | 1);
    if (wide) {
        const std::uint32_t ram = Read(kMcArbRamcfg);
        Write(kMcArbRamcfg, (ram & 0xFFFFFF47) | ((ram & 0x38) + 8) | 0x40);
        Write(kMcGeccWide, Read(kMcGeccWide) | 0x100000);
    }
}

void CGVMcConsole::TurnGeccOff(bool wide)
{
    const std::uint32_t size =
        static_cast<std::uint32_t>(std::uint64_t{Read(kMcMemorySize)} * 16 / 15);
    Write(kMcMemorySize, size);
    SetFrameBufferTop(size);
    Write(kMcGeccState, Read(kMcGeccState) & ~1u);
    if (wide) {
        const std::uint32_t ram = Read(kMcArbRamcfg);
        Write(kMcArbRamcfg, (ram & 0xFFFFFF87) | ((ram & 0x38) - 8) | 0x80);
        Write(kMcGeccWide, Read(kMcGeccWide) & ~0x100000u);
    }
}

// The pattern register fills the first chunk; each later chunk copies what the chunks before
// it wrote, so the pattern spreads to the end of memory.
void CGVMcConsole::FillMemory(std::uint32_t sizeMb)
{
    const std::uint32_t saved = Read(kDmaFillPattern);
    Write(kDmaFillPattern, 0x55555555);
    const std::uint64_t base = std::uint64_t{FrameBufferBase()} << 24;
    pravik::mc::CopyMemoryDma(m_host, kFillPatternAddress, base, 0xFFFF0, kFixedSource, 0xFFFF0);
    pravik::mc::CopyMemoryDma(m_host, base, base + 0xFFF00, 0xFFF00, 0, 0xFFF00);
    const std::uint64_t bytes = std::uint64_t{sizeMb} * 0x100000;
    if (bytes > 0x1FFE00) {
        pravik::mc::CopyMemoryDma(m_host, base, base + 0x1FFE00,
                                  static_cast<std::uint32_t>(bytes - 0x1FFE00), 0, 0x1FFE00);
    }
    Write(kDmaFillPattern, saved);
}

// A chunk of 0 would never end; a wait that timed out fails the copy.
bool CGVMcConsole::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunk,
                                 std::uint32_t destination, std::uint32_t count)
{
    if (chunk == 0 || chunk > kMostChunkBytes) {
        return false;
    }
    const std::uint64_t base = std::uint64_t{FrameBufferBase()} << 24;
    const pravik::mc::DmaResult result =
        pravik::mc::CopyMemoryDma(m_host, base + source, base + destination, count, 0, chunk);
    return result.issued == count && !result.expired;
}
