// The console tools' frame: the control's facts, register access and the clocks.
#include "pravik/families/farvale/fv_mc_console.h"

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"

CFVMcConsole::CFVMcConsole(CFVMcConsoleHost& host)
    : m_host(host), m_pDevice(host.ToolDevice()), m_memory(host.MemoryFacts())
{
}

bool CFVMcConsole::IsType(const char* name) const
{
    return m_memory.typeName == name;
}

bool CFVMcConsole::IsGddr5() const
{
    return IsType("GDDR5");
}

bool CFVMcConsole::StrobeMode() const
{
    return m_memory.vrefMiscSelect != 0;
}

std::uint32_t CFVMcConsole::Read(std::uint32_t reg)
{
    return m_host.ToolRead(reg);
}

void CFVMcConsole::Write(std::uint32_t reg, std::uint32_t value)
{
    m_host.ToolWrite(reg, value);
}

void CFVMcConsole::WriteBits(std::uint32_t reg, unsigned high, unsigned low, std::uint32_t value)
{
    Write(reg, WithBits(Read(reg), high, low, value));
}

// Without a clock control the clocks stay as they were.
void CFVMcConsole::RefreshClocks()
{
    if (CClockControl* clocks = m_pDevice->GetClockControl()) {
        clocks->GetClocks(&m_engineClock, &m_memoryClock, ClockGetFlags{1});
    }
    m_host.StoreClocks(m_engineClock, m_memoryClock);
}
