// The console tools' miscellaneous functions: the frame-buffer save file, scrambling, the FA
// status report, the tuning menu, the stress patterns and the display-controller pulse.
#include <cstdio>

#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_frame_buffer_stress.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

const char kControl[] = "CFVMcControl";

constexpr std::uint32_t kDisplayControllers[] = {0x1ACA, 0x1DCA, 0x40CA, 0x43CA, 0x46CA, 0x49CA};
constexpr std::uint32_t kPulseMicroseconds = 300000;
constexpr std::uint32_t kStatus = 0x190B;

}  // namespace

bool CFVMcConsole::MiscFunctions(std::uint32_t command, std::uint32_t* value, const char* text)
{
    switch (command) {
    case 1:
        return SaveFrameBufferFile();
    case 2:
        PulseDisplayControllers();
        return LoadFrameBufferFile();
    case 3:
        return ChangeScrambling(0x5, 0);
    case 4:
        return ChangeScrambling(0x1, 0x4);
    case 5:
        return ChangeScrambling(0, 0x1);
    case 6:
        if (value == nullptr) {
            return false;
        }
        *value = Bits(Read(kMcArbDebug), 0, 0);
        return true;
    case 7:
        return ShowFaStatus();
    case 8:
        return pravik::mc::RunTuningMenu(
            m_menuSeams, {IsGddr5() && !StrobeMode(), m_host.ToolChannelCount()}, text, kControl);
    case 9:
    case 10:
        if (value == nullptr) {
            return false;
        }
        StressFramebuffer(command == 9 ? 0 : 1, *value);
        return true;
    case 14:
        PulseDisplayControllers();
        return true;
    case 20:
        if (value == nullptr) {
            return false;
        }
        *value = Bits(Read(kStatus), 3, 0);
        return true;
    default:
        return false;
    }
}

FrameBufferAccess CFVMcConsole::FrameBuffer()
{
    return {[this](std::uint64_t address) {
                return m_host.ReadFB32(static_cast<std::uint32_t>(address));
            },
            [this](std::uint64_t address, std::uint32_t word) {
                m_host.WriteFB32(static_cast<std::uint32_t>(address), word);
            }};
}

bool CFVMcConsole::SaveFrameBufferFile()
{
    return SaveFrameBufferStart(FrameBuffer(), kControl);
}

// Every line is checked before the first dword is written: a bad file writes nothing.
bool CFVMcConsole::LoadFrameBufferFile()
{
    return RestoreCheckedFrameBufferStart(FrameBuffer(), kControl);
}

// The scrambling changes only when the frame buffer was saved first, and the save is loaded
// back after it; a failed load is not reported.
bool CFVMcConsole::ChangeScrambling(std::uint32_t set, std::uint32_t clear)
{
    if (!SaveFrameBufferFile()) {
        return false;
    }
    Write(kMcArbDebug, (Read(kMcArbDebug) & ~clear) | set);
    PulseDisplayControllers();
    LoadFrameBufferFile();
    return true;
}

void CFVMcConsole::PulseDisplayControllers()
{
    for (const std::uint32_t reg : kDisplayControllers) {
        Write(reg, 1);
    }
    m_pDevice->MicroSecondDelay(kPulseMicroseconds);
    for (const std::uint32_t reg : kDisplayControllers) {
        Write(reg, 0);
    }
}

bool CFVMcConsole::SaveRestoreFramebuffer(std::int8_t mode)
{
    std::vector<std::uint32_t>& scratch = m_host.ScratchBuffer();
    switch (mode) {
    case 0:
        scratch.resize(kFrameBufferSaveDwords);
        for (std::uint32_t k = 0; k < kFrameBufferSaveDwords; ++k) {
            scratch[k] = m_host.ReadFB32(4 * k);
        }
        return true;
    case 1:
        for (std::uint32_t k = 0; k < scratch.size(); ++k) {
            m_host.WriteFB32(4 * k, scratch[k]);
        }
        return true;
    case 2:
        return SaveFrameBufferFile();
    case 3:
        return LoadFrameBufferFile();
    default:
        PulseDisplayControllers();
        return true;
    }
}

bool CFVMcConsole::ShowFaStatus()
{
    bool ok = true;
    pravik::mc::PrintConsole(pravik::mc::FaStatusReport(m_host, &ok));
    return ok;
}

void CFVMcConsole::StressFramebuffer(std::uint32_t mode, std::uint32_t repetitions)
{
    m_host.SetDisplayFetch(false);
    MiscFunctions(1, nullptr, nullptr);
    pravik::mc::StressFrameBuffer(FrameBuffer(), mode, repetitions);
    MiscFunctions(2, nullptr, nullptr);
    m_host.SetDisplayFetch(true);
}
