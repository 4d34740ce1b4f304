#include "pravik/device/controls/glent_wattmode_clock_control.h"

#include <algorithm>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/driver_power_states.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"

namespace {

namespace driverstates = pravik::driverstates;

constexpr std::uint32_t kEngineLevels = 8;

}  // namespace

CGlentWattmodeClockControl::CGlentWattmodeClockControl(CGraphicsDevice* device)
    : CWattmodeClockControl(device)
{
}

CGlentWattmodeClockControl::~CGlentWattmodeClockControl() = default;

bool CGlentWattmodeClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                           std::uint32_t memoryClock,
                                           std::uint32_t* /*memoryClockOut*/, ClockFlags flags)
{
    LogSetClocks("CGlentWattmodeClockControl", ", flags = ", engineClock, memoryClock, flags);
    const bool result =
        RestoreOrSetClocks("CGlentWattmodeClockControl", engineClock, memoryClock, flags);
    *engineClockOut = engineClock;
    return result;
}

bool CGlentWattmodeClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                           ClockGetFlags flags)
{
    if (flags.IncludeDPMClocks != 0) {
        CClockControl* vbios = VbiosClockControl();
        return vbios != nullptr && vbios->GetClocks(engineClock, memoryClock, flags);
    }
    CWattmodeTable* table = nullptr;
    std::uint32_t mode = 0;
    if (!TableAndMode("CGlentWattmodeClockControl", &table, &mode)) {
        return false;
    }
    std::uint32_t highest = 0;
    for (std::uint32_t level = 0; level < kEngineLevels; ++level) {
        highest = std::max(highest, table->GetEngineClock(mode, level));
    }
    *engineClock = highest;
    return true;
}

bool CGlentWattmodeClockControl::SetWattmodeClocks(std::uint32_t engineClock,
                                                   std::uint32_t memoryClock, ClockFlags flags)
{
    Debug() << "CGlentWattmodeClockControl::SetWattmodeClocks() - Eng = " << engineClock
            << ", Mem = " << memoryClock << ", Flags = " << flags << std::endl;
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CGlentWattmodeClockControl::SetWattmodeClocks()");
    if (table == nullptr) {
        return false;
    }
    try {
        const std::unique_ptr<CWattmodeTable> boot =
            BootTable(*table,
                      "CGlentWattmodeClockControl::SetWattmodeClocks() - Failed to obtain "
                      "boot up wattmode table!");
        if (boot == nullptr) {
            return false;
        }
        if (flags.FamilyFlag2 == 0) {
            RaiseVoltagesToBoot(*table, *boot);
        }
        if (engineClock != 0) {
            table->SetEngineClockAll(engineClock);
        }
        driverstates::DumpTable(nullptr, *table);
        return driverstates::UploadTable(m_pDevice, *table);
    } catch (...) {
        Debug() << "CGlentWattmodeClockControl::SetWattmodeClocks() - exception while updating "
                   "wattmode table"
                << std::endl;
    }
    return false;
}

bool CGlentWattmodeClockControl::SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk)
{
    Debug() << "CGlentWattmodeClockControl::SetDriverQVXClocks() - VCLK = " << vclk
            << ", DCLK = " << dclk << std::endl;
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CGlentWattmodeClockControl::SetDriverQVXClocks()");
    if (table == nullptr) {
        return false;
    }
    try {
        for (std::uint32_t mode = 0; mode < table->GetNumWMModes(); ++mode) {
            const std::uint32_t currentVclk = table->GetVCLK(mode);
            const std::uint32_t currentDclk = table->GetDCLK(mode);
            if (currentVclk == 0 || currentDclk == 0) {
                continue;
            }
            Debug() << "CGlentWattmodeClockControl::SetDriverQVXClocks() - wmmode = " << mode
                    << ", cur_vclk = " << currentVclk << ", cur_dclk = " << currentDclk
                    << std::endl;
            if (vclk != 0) {
                table->SetVCLK(mode, vclk);
            }
            if (dclk != 0) {
                table->SetDCLK(mode, dclk);
            }
        }
        driverstates::DumpTable(nullptr, *table);
        if (!driverstates::UploadTable(m_pDevice, *table)) {
            return false;
        }
        if (!RestartWattmode()) {
            Error() << "CGlentWattmodeClockControl::SetDriverQVXClocks() failure while restarting "
                       "wattmode."
                    << std::endl;
            return false;
        }
        return true;
    } catch (...) {
        Debug() << "CGlentWattmodeClockControl::SetDriverQVXClocks() - exception while updating "
                   "wattmode table"
                << std::endl;
    }
    return false;
}
