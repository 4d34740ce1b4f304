// The memory controller's console tools over the shared reports: the FA status check, the
// channel offsets, the EDC counter line, the training logs, the tuning menu and the GDDR5 DRAM
// temperature log.
#include <string>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_dram_temperature.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace pravik::mc::sorlen_regs;

using namespace orlin_mc;
using pravik::mc::Appendf;
using pravik::mc::PrintConsole;

namespace {

const char kControl[] = "COrlinMcControl";

}  // namespace

std::uint32_t COrlinMcControl::ToolRead(std::uint32_t reg)
{
    return m_pDevice->MMRegRead32(reg);
}

void COrlinMcControl::ToolWrite(std::uint32_t reg, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(reg, value);
}

std::uint32_t COrlinMcControl::ToolReadIoDebug(std::uint32_t index)
{
    return ReadIoDebug(index);
}

void COrlinMcControl::ToolWriteIoDebug(std::uint32_t index, std::uint32_t value)
{
    WriteIoDebug(index, value);
}

void COrlinMcControl::ToolSelectMcd(std::uint32_t mcd)
{
    SelectReportMcd(mcd);
}

void COrlinMcControl::ToolSelectAllMcds()
{
    SelectAllMcds();
    m_pDevice->MMRegRead32(kMcTileSelect);
}

void COrlinMcControl::ToolSaveSelection()
{
    SaveSelection();
}

void COrlinMcControl::ToolRestoreSelection()
{
    RestoreSelection();
}

std::uint32_t COrlinMcControl::ToolChannelCount()
{
    return GetChannelCount();
}

void COrlinMcControl::ToolDelay(std::uint32_t microseconds)
{
    m_pDevice->MicroSecondDelay(microseconds);
}

void COrlinMcControl::SelectReportMcd(std::uint32_t mcd)
{
    SelectMcd(mcd);
    m_pDevice->MMRegRead32(kMcTileSelect);
}

bool COrlinMcControl::ReportFAStatus()
{
    bool ok = true;
    PrintConsole(pravik::mc::FaStatusReport(*this, &ok));
    return ok;
}

void COrlinMcControl::ReportEDCCounters(const std::uint32_t* header)
{
    const std::uint32_t channels = GetChannelCount();
    std::string text;
    if (header != nullptr && *header == 0) {
        text = pravik::mc::EdcLineHeader(channels, "edcerrcnt");
    }
    const CMcToolSelection selection(*this);
    ToolSelectAllMcds();
    text += pravik::mc::EdcOffsetFields(pravik::mc::ReadChannelOffsets(*this));
    if (CClockControl* clocks = m_pDevice->GetClockControl()) {
        clocks->GetClocks(&m_engineClock, &m_memoryClock, ClockGetFlags{1});
    }
    Appendf(text, "%.0fm(%.0fe),", m_memoryClock / 100.0, m_engineClock / 100.0);
    const TestLogCounts counts = pravik::mc::ReadTestToolLog();
    Appendf(text, "%u,%u,", counts.fails, counts.underflows);
    const std::uint32_t remap = m_pDevice->MMRegRead32(kMcSharedChremap);
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < channels; ++i) {
        const std::uint32_t entry =
            pravik::mc::FieldOf(remap, pravik::mc::Nth(kMcSharedChremapSlot0, i));
        SelectReportMcd(entry >> 1);
        const std::uint32_t reg =
            (entry & 1) != 0 ? kMcArbPerfMonitorCount1 : kMcArbPerfMonitorCount0;
        Appendf(text, "%u,", m_pDevice->MMRegRead32(reg));
        total += m_pDevice->MMRegRead32(reg);
    }
    Appendf(text, "%u\n", total);
    PrintConsole(text);
}

bool COrlinMcControl::ShowChannelOffsets()
{
    PrintConsole(pravik::mc::ChannelOffsetTable(*this));
    return true;
}

bool COrlinMcControl::LogFrameRegisters()
{
    return pravik::mc::WriteFrameLog(*this, kControl);
}

bool COrlinMcControl::LogPhaseRegisters()
{
    return pravik::mc::WritePhaseLog(*this, kControl);
}

bool COrlinMcControl::LogTrainingRegisters()
{
    return pravik::mc::WriteTrainingLog(*this, kControl);
}

void COrlinMcControl::SetTuningMenuSeams(MenuInput input, ProgramRunner runner)
{
    m_tuningMenuSeams = {std::move(input), std::move(runner)};
}

bool COrlinMcControl::TuningMenu(const char* programName)
{
    return pravik::mc::RunTuningMenu(
        m_tuningMenuSeams, {IsType("GDDR5") && m_memory.strobeMode == 0, GetChannelCount()},
        programName, kControl);
}

bool COrlinMcControl::LogDRAMTemperature()
{
    if (!IsType("GDDR5")) {
        return false;
    }
    MiscFunctions(1, nullptr, nullptr);
    Gddr5Functions(1, nullptr, nullptr);
    MiscFunctions(2, nullptr, nullptr);
    return pravik::mc::LogDramTemperatures(*this, kControl);
}
