// The console tools' miscellaneous functions that are Farvale's own: the FA status report, the
// status register's configuration field and the frame buffer's save area.
#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

bool CFVMcConsole::PrintFaStatus()
{
    bool ok = true;
    pravik::mc::PrintConsole(pravik::mc::FaStatusReport(m_host, &ok));
    return ok;
}

std::uint32_t CFVMcConsole::ConfigurationField()
{
    return pravik::mc::FieldOf(Read(kBoardConfigurationA), kBoardConfigurationAValue);
}

void CFVMcConsole::SaveFrameBufferArea()
{
    std::vector<std::uint32_t>& scratch = m_host.ScratchBuffer();
    scratch.resize(kFrameBufferSaveDwords);
    for (std::uint32_t k = 0; k < kFrameBufferSaveDwords; ++k) {
        scratch[k] = m_host.ReadFB32(4 * k);
    }
}

void CFVMcConsole::RestoreFrameBufferArea()
{
    const std::vector<std::uint32_t>& scratch = m_host.ScratchBuffer();
    for (std::uint32_t k = 0; k < scratch.size(); ++k) {
        m_host.WriteFB32(4 * k, scratch[k]);
    }
}
