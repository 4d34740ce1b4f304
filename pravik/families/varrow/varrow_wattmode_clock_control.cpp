#include "pravik/families/varrow/varrow_wattmode_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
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
    const bool result = RestoreOrSetClocks(kClassName, engineClock, memoryClock, flags);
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

bool CVarrowWattmodeClockControlWin::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetClockAndRestart("CVarrowWattmodeClockControlWin::SetClocks()", clock, 0, flags);
}

bool CVarrowWattmodeClockControlWin::SetMCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetClockAndRestart("CVarrowWattmodeClockControlWin::SetClocks()", 0, clock, flags);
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
    return EditMultiMediaClocks("CVarrowWattmodeClockControlWin::SetDriverMMClocks()", vclk, dclk,
                                eclk, samclk, aclk);
}
