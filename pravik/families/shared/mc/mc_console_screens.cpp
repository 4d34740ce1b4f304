#include "pravik/families/shared/mc/mc_console_screens.h"

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_console_text.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/mc_training_logs.h"

CMcConsoleScreens::CMcConsoleScreens(CMcConsolePort& port,
                                     std::span<const HelpSection> helpSections)
    : m_port(port), m_helpSections(helpSections)
{
}

bool CMcConsoleScreens::Help(bool internal)
{
    using namespace pravik::mc;
    PrintMcPadHelpLines();
    for (const HelpSection section : m_helpSections) {
        PrintMcHelpLines(section);
    }
    if (internal) {
        PrintMcHelpLines(kMcHelpInternal);
    }
    FlushConsole();
    return true;
}

bool CMcConsoleScreens::DisplaySettings()
{
    pravik::mc::PrintSettingsDisplay(
        {[this] { PrintHeadLines(); }, [this] { PrintPads(); }, [this] { PrintYclkEdges(); },
         [this] { PrintDelays(); }, [this] { PrintStrengths(); }, [this] { PrintVrefs(); },
         [this] { PrintDramPads(); }, [this] { PrintDramVref(); }},
        IsGddr5());
    return true;
}

void CMcConsoleScreens::PrintHeadLines()
{
    std::uint32_t scrambling = 0;
    MiscFunctions(6, &scrambling, nullptr);
    const McConsoleFacts& facts = Facts();
    pravik::mc::PrintSettingsHead(facts.chipName, facts.typeName, facts.modeRegister1,
                                  scrambling != 0, facts.powerState);
    if (IsGddr5()) {
        PrintGddr5HeadLine();
    }
    pravik::mc::PrintSettingsColumns(IsGddr5());
}

bool CMcConsoleScreens::AppendEdcSummaryCounts(std::string& text)
{
    m_port.ToolSelectAllMcds();
    text += pravik::mc::EdcOffsetFields(pravik::mc::ReadChannelOffsets(m_port));
    RefreshClocks();
    if (!pravik::mc::AppendEdcLineCounts(m_port, text, m_memoryClock, m_engineClock)) {
        pravik::mc::PrintConsole(text);
        return false;
    }
    return true;
}

bool CMcConsoleScreens::IsType(const char* name) const
{
    return Facts().typeName == name;
}

bool CMcConsoleScreens::IsGddr5() const
{
    return IsType("GDDR5");
}

std::uint32_t CMcConsoleScreens::Read(std::uint32_t reg)
{
    return m_port.ToolRead(reg);
}

void CMcConsoleScreens::Write(std::uint32_t reg, std::uint32_t value)
{
    m_port.ToolWrite(reg, value);
}

void CMcConsoleScreens::WriteBits(std::uint32_t reg, unsigned high, unsigned low,
                                  std::uint32_t value)
{
    Write(reg, WithBits(Read(reg), high, low, value));
}

void CMcConsoleScreens::RefreshClocks()
{
    CGraphicsDevice* device = m_port.ToolDevice();
    if (CClockControl* clocks = device != nullptr ? device->GetClockControl() : nullptr) {
        clocks->GetClocks(&m_engineClock, &m_memoryClock, ClockGetFlags{1});
    }
    m_port.StoreClocks(m_engineClock, m_memoryClock);
}
