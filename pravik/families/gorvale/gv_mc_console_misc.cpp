// The console tools' miscellaneous functions: the frame-buffer save and load, scrambling, the FA
// status, the tuning menu, the pattern test and single register fields; GECC and the DMA copy.
#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mc_misc_functions.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Appendf;

namespace {

const char kControl[] = "CGVMcControl";

constexpr std::uint32_t kDisplayControllers[] = {0x1ACA, 0x1DCA, 0x40CA, 0x43CA, 0x46CA, 0x49CA};
constexpr std::uint32_t kPulseMicroseconds = 300000;
constexpr std::uint32_t kTwoChannels = 0xC8C;

constexpr std::uint32_t kGeccState = 0x9C9;
constexpr std::uint32_t kGeccControl = 0x9C3;
constexpr std::uint32_t kGeccArbiter = 0x9D6;
constexpr std::uint32_t kGeccRead = 0x9F1;
constexpr std::uint32_t kGeccWide = 0x9D0;
constexpr std::uint32_t kFillPattern = 0x5C9;
constexpr std::uint64_t kFillPatternAddress = 0x1724;
constexpr std::uint32_t kFixedSource = 0x14000000;
constexpr std::uint32_t kMostChunkBytes = 0x200000;

// The device ids whose configuration field is in register 0x5F5.
bool ConfigurationInSecondField(std::uint32_t id)
{
    return (id >= 0x6600 && id <= 0x6607) || (id >= 0x6620 && id <= 0x6623) || id == 0x6660 ||
           id == 0x6663 || id == 0x6667 || id == 0x666F || (id >= 0x6820 && id <= 0x6823);
}

}  // namespace

bool CGVMcConsole::MiscFunctions(std::uint32_t code, std::uint32_t* out, const char* text)
{
    const pravik::mc::MiscFunctionHost host = {
        m_host,
        FrameBuffer(),
        kControl,
        [this] { PulseDisplayControllers(); },
        [this](bool enable) { m_host.EnableDisplayControllers(enable); },
        [this] { return PrintFaStatus(); },
        [this](const char* program) {
            return pravik::mc::RunTuningMenu(
                m_menuSeams, {IsGddr5() && m_memory.strobeMode == 0, m_host.ToolChannelCount()},
                program, kControl);
        },
        [this] { return ConfigurationField(); }};
    return pravik::mc::RunMiscFunction(host, code, out, text);
}

std::uint32_t CGVMcConsole::ConfigurationField()
{
    return ConfigurationInSecondField(m_memory.deviceId) ? (Read(0x5F5) >> 19) & 7
                                                         : Read(0x194B) & 0xF;
}

FrameBufferAccess CGVMcConsole::FrameBuffer()
{
    return {[this](std::uint64_t address) {
                return m_host.ReadFB32(static_cast<std::uint32_t>(address));
            },
            [this](std::uint64_t address, std::uint32_t word) {
                m_host.WriteFB32(static_cast<std::uint32_t>(address), word);
            }};
}

// "mcl0ad.txt" is opened only to load it; a bad file writes nothing.
bool CGVMcConsole::SaveRestoreFrameBuffer(std::int8_t op)
{
    return SaveRestoreFrameBufferStart(
        op, FrameBuffer(), kControl,
        {[this] { m_host.SaveFrameBufferStart(); }, [this] { m_host.RestoreFrameBufferStart(); },
         [this] { PulseDisplayControllers(); }});
}

void CGVMcConsole::PulseDisplayControllers()
{
    for (const std::uint32_t reg : kDisplayControllers) {
        Write(reg, 1);
    }
    m_host.ToolDelay(kPulseMicroseconds);
    for (const std::uint32_t reg : kDisplayControllers) {
        Write(reg, 0);
    }
}

bool CGVMcConsole::PrintFaStatus()
{
    const std::uint32_t n = m_host.ToolChannelCount();
    const bool pairs = Bits(Read(kTwoChannels), 0, 0) != 0;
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
    *state = Bits(Read(kGeccState), 0, 0);
    return true;
}

bool CGVMcConsole::SetGECC(std::uint32_t state)
{
    if (!m_memory.borrak) {
        return false;
    }
    const std::uint32_t on = Bits(Read(kGeccState), 0, 0);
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

void CGVMcConsole::SetFrameBufferTop(std::uint32_t sizeMb)
{
    const std::uint32_t base = Read(kMcFrameBufferLocation) & 0xFFFF;
    const std::uint64_t top = ((std::uint64_t{base} * 16 + sizeMb) * 0x100000 - 1) >> 24;
    Write(kMcFrameBufferLocation, ((static_cast<std::uint32_t>(top) & 0xFFFF) << 16) | base);
}

void CGVMcConsole::TurnGeccOn(bool wide)
{
    Write(kMcArbMisc2, (Read(kMcArbMisc2) & ~0x20000u) | 0x1C000);
    const std::uint32_t size =
        static_cast<std::uint32_t>((std::uint64_t{Read(kMcMemorySize)} * 15) >> 4);
    Write(kMcMemorySize, size);
    SetFrameBufferTop(size);
    Write(kGeccControl, 4);
    Write(kMcArbMisc2, (Read(kMcArbMisc2) & 0x0E1FFFFF) | 0x01E00000);
    Write(kMcSeqCntl, (Read(kMcSeqCntl) & 0x0FFFFFFF) | 0x10000000);
    Write(kGeccArbiter, (Read(kGeccArbiter) & ~0x80000u) | 0x80000000);
    Write(kGeccRead, Read(kGeccRead) & ~0x20000u);
    Write(kGeccState, Read(kGeccState) | 1);
    if (wide) {
        const std::uint32_t ram = Read(kMcArbRamcfg);
        Write(kMcArbRamcfg, (ram & 0xFFFFFF47) | ((ram & 0x38) + 8) | 0x40);
        Write(kGeccWide, Read(kGeccWide) | 0x100000);
    }
}

void CGVMcConsole::TurnGeccOff(bool wide)
{
    const std::uint32_t size =
        static_cast<std::uint32_t>(std::uint64_t{Read(kMcMemorySize)} * 16 / 15);
    Write(kMcMemorySize, size);
    SetFrameBufferTop(size);
    Write(kGeccState, Read(kGeccState) & ~1u);
    if (wide) {
        const std::uint32_t ram = Read(kMcArbRamcfg);
        Write(kMcArbRamcfg, (ram & 0xFFFFFF87) | ((ram & 0x38) - 8) | 0x80);
        Write(kGeccWide, Read(kGeccWide) & ~0x100000u);
    }
}

// The pattern register fills the first chunk; each later chunk copies what the chunks before
// it wrote, so the pattern spreads to the end of memory.
void CGVMcConsole::FillMemory(std::uint32_t sizeMb)
{
    const std::uint32_t saved = Read(kFillPattern);
    Write(kFillPattern, 0x55555555);
    const std::uint64_t base = std::uint64_t{Read(kMcFrameBufferLocation) & 0xFFFF} << 24;
    pravik::mc::CopyMemoryDma(m_host, kFillPatternAddress, base, 0xFFFF0, kFixedSource, 0xFFFF0);
    pravik::mc::CopyMemoryDma(m_host, base, base + 0xFFF00, 0xFFF00, 0, 0xFFF00);
    const std::uint64_t bytes = std::uint64_t{sizeMb} * 0x100000;
    if (bytes > 0x1FFE00) {
        pravik::mc::CopyMemoryDma(m_host, base, base + 0x1FFE00,
                                  static_cast<std::uint32_t>(bytes - 0x1FFE00), 0, 0x1FFE00);
    }
    Write(kFillPattern, saved);
}

// A chunk of 0 would never end; a wait that timed out fails the copy.
bool CGVMcConsole::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunk,
                                 std::uint32_t destination, std::uint32_t count)
{
    if (chunk == 0 || chunk > kMostChunkBytes) {
        return false;
    }
    const std::uint64_t base = std::uint64_t{Read(kMcFrameBufferLocation) & 0xFFFF} << 24;
    const pravik::mc::DmaResult result =
        pravik::mc::CopyMemoryDma(m_host, base + source, base + destination, count, 0, chunk);
    return result.issued == count && !result.expired;
}
