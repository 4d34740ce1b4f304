#include "pravik/families/varrow/varrow_wattmode_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/controls/driver_power_states.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

namespace {

namespace driverstates = pravik::driverstates;

constexpr const char* kClassName = "CVarrowWattmodeClockControlWin";

}  // namespace

bool CVarrowWattmodeClockControlWin::SetClocks(std::uint32_t engineClock,
                                               std::uint32_t* engineClockOut,
                                               std::uint32_t memoryClock,
                                               std::uint32_t* memoryClockOut, ClockFlags flags)
{
    LogSetClocks(kClassName, ", flags = ", engineClock, memoryClock, flags);
    bool result = false;
    if (flags.RestoreClocks != 0) {
        result = RestoreBootClocks(kClassName);
    } else {
        Debug() << kClassName << "::SetClocks() setting clocks." << std::endl;
        result = SetAndRestart(kClassName, &CToolLog::Error, engineClock, memoryClock, flags);
    }
    if (!result) {
        return false;
    }
    if (engineClockOut != nullptr) {
        *engineClockOut = engineClock;
    }
    if (memoryClockOut != nullptr) {
        *memoryClockOut = memoryClock;
    }
    return true;
}

bool CVarrowWattmodeClockControlWin::GetClocks(std::uint32_t* /*engineClock*/,
                                               std::uint32_t* /*memoryClock*/, ClockGetFlags flags)
{
    Debug() << kClassName << "::GetClocks() - Not supported. Flags = " << flags << std::endl;
    return false;
}

bool CVarrowWattmodeClockControlWin::SetOneClock(std::uint32_t engineClock,
                                                 std::uint32_t memoryClock, ClockFlags flags)
{
    bool result = true;
    if (!SetWattmodeClocks(engineClock, memoryClock, flags)) {
        Error() << kClassName << "::SetClocks() - Failed while setting wattmode clocks."
                << std::endl;
        result = false;
    }
    if (!RestartWattmode()) {
        Error() << kClassName << "::SetClocks() - Failed while restarting wattmode." << std::endl;
        return false;
    }
    return result;
}

bool CVarrowWattmodeClockControlWin::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetOneClock(clock, 0, flags);
}

bool CVarrowWattmodeClockControlWin::SetMCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetOneClock(0, clock, flags);
}

bool CVarrowWattmodeClockControlWin::SetWattmodeClocks(std::uint32_t engineClock,
                                                       std::uint32_t memoryClock,
                                                       ClockFlags /*flags*/)
{
    auto* table = dynamic_cast<CVarrowWattmodeTable*>(driverstates::DeviceTable(
        m_pDevice, "CVarrowWattmodeClockControlWin::SetWattmodeClocks()"));
    if (table == nullptr) {
        return false;
    }
    driverstates::DumpTable("WattmodeTable before changes..", *table);
    if (!table->CollapseToSingleLevel()) {
        return false;
    }
    if (engineClock != 0) {
        table->SetEngineClockAll(engineClock);
    }
    if (memoryClock != 0) {
        table->SetMemoryClockAll(memoryClock);
    }
    driverstates::DumpTable("WattmodeTable after changes..", *table);
    return driverstates::UploadTable(m_pDevice, *table);
}

bool CVarrowWattmodeClockControlWin::SetDriverMMClocks(std::uint32_t vclk, std::uint32_t dclk,
                                                       std::uint32_t eclk, std::uint32_t samclk,
                                                       std::uint32_t aclk)
{
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CVarrowWattmodeClockControlWin::SetDriverMMClocks()");
    if (table == nullptr) {
        return false;
    }
    driverstates::DumpTable("Wattmode table before changes", *table);
    using Setter = bool (CWattmodeTable::*)(std::uint32_t);
    const struct {
        std::uint32_t clock;
        Setter set;
    } clocks[] = {{vclk, &CWattmodeTable::SetVCLKAll},
                  {dclk, &CWattmodeTable::SetDCLKAll},
                  {eclk, &CWattmodeTable::SetECLKAll},
                  {samclk, &CWattmodeTable::SetSAMCLKAll},
                  {aclk, &CWattmodeTable::SetACLKAll}};
    for (const auto& [clock, set] : clocks) {
        if (clock != 0) {
            (table->*set)(clock);
        }
    }
    driverstates::DumpTable("Wattmode table after changes", *table);
    return driverstates::UploadTable(m_pDevice, *table);
}

bool CVarrowWattmodeClockControlWin::SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk)
{
    return SetDriverMMClocks(vclk, dclk, 0, 0, 0);
}

bool CVarrowWattmodeClockControlWin::SetDriverEClock(std::uint32_t clock)
{
    return SetDriverMMClocks(0, 0, clock, 0, 0);
}

bool CVarrowWattmodeClockControlWin::SetDriverSAMClock(std::uint32_t clock)
{
    return SetDriverMMClocks(0, 0, 0, clock, 0);
}

bool CVarrowWattmodeClockControlWin::SetDriverACPClock(std::uint32_t clock)
{
    return SetDriverMMClocks(0, 0, 0, 0, clock);
}
