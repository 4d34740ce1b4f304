#include "pravik/device/controls/multimedia_wattmode_clock_control.h"

#include "pravik/device/controls/driver_power_states.h"
#include "pravik/device/wattmode_table.h"

namespace driverstates = pravik::driverstates;

bool CMultiMediaWattmodeClockControl::SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk)
{
    return SetDriverMMClocks(vclk, dclk, 0, 0, 0);
}

bool CMultiMediaWattmodeClockControl::SetDriverEClock(std::uint32_t clock)
{
    return SetDriverMMClocks(0, 0, clock, 0, 0);
}

bool CMultiMediaWattmodeClockControl::SetDriverSAMClock(std::uint32_t clock)
{
    return SetDriverMMClocks(0, 0, 0, clock, 0);
}

bool CMultiMediaWattmodeClockControl::SetDriverACPClock(std::uint32_t clock)
{
    return SetDriverMMClocks(0, 0, 0, 0, clock);
}

bool CMultiMediaWattmodeClockControl::EditMultiMediaClocks(const char* caller, std::uint32_t vclk,
                                                           std::uint32_t dclk, std::uint32_t eclk,
                                                           std::uint32_t samclk, std::uint32_t aclk)
{
    CWattmodeTable* table = driverstates::DeviceTable(m_pDevice, caller);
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
