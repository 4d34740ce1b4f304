/*
 * Changes the clocks by editing the driver's power-state table in memory and uploading it.
 * SetWattmodeClocks obtains the device's table and EditEngineClock changes it, taking the voltage
 * from a boot table; SetDriverMMClocks leaves the multimedia clocks to the inherited
 * EditMultiMediaClocks. SetClocks and SetSCLK go through inherited helpers that also handle the
 * restart.
 */
#include "pravik/families/tezlin/tezlin_wattmode_clock_control.h"

#include <exception>
#include <ios>
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/driver_power_states.h"
#include "pravik/device/wattmode_table.h"

namespace {

namespace driverstates = pravik::driverstates;

constexpr const char* kClassName = "CTezlinWattmodeClockControl";

}  // namespace

CTezlinWattmodeClockControl::CTezlinWattmodeClockControl(CGraphicsDevice* device)
    : CMultiMediaWattmodeClockControl(device)
{
}

CTezlinWattmodeClockControl::~CTezlinWattmodeClockControl() = default;

bool CTezlinWattmodeClockControl::SetClocks(std::uint32_t engineClock,
                                            std::uint32_t* engineClockOut,
                                            std::uint32_t memoryClock,
                                            std::uint32_t* /*memoryClockOut*/, ClockFlags flags)
{
    LogSetClocks(kClassName, ", flags = ", engineClock, memoryClock, flags);
    if (!RestoreOrSetClocks(kClassName, engineClock, memoryClock, flags)) {
        return false;
    }
    *engineClockOut = engineClock;
    return true;
}

bool CTezlinWattmodeClockControl::GetClocks(std::uint32_t* /*engineClock*/,
                                            std::uint32_t* /*memoryClock*/, ClockGetFlags flags)
{
    Debug() << kClassName << "::GetClocks() - Not supported. Flags = " << std::hex << flags
            << std::dec << std::endl;
    return false;
}

bool CTezlinWattmodeClockControl::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    return SetClockAndRestart("CTezlinWattmodeClockControl::SetSCLK()", clock, 0, flags);
}

bool CTezlinWattmodeClockControl::SetWattmodeClocks(std::uint32_t engineClock,
                                                    std::uint32_t memoryClock, ClockFlags flags)
{
    Debug() << kClassName << "::SetWattmodeClocks() - Eng = " << engineClock
            << ", Mem = " << memoryClock << ", Flags = " << std::hex << flags << std::dec
            << std::endl;
    // This lookup stands before the try block, so only exceptions from the edit and upload are
    // turned into false.
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CTezlinWattmodeClockControl::SetWattmodeClocks()");
    if (table == nullptr) {
        return false;
    }
    try {
        return EditEngineClock(*table, engineClock, flags);
    } catch (...) {
        // The edits are made in place and nothing here rolls them back: after an exception the
        // table object may hold some of them.
        Debug() << kClassName << "::SetWattmodeClocks() - exception while updating wattmode table"
                << std::endl;
    }
    return false;
}

bool CTezlinWattmodeClockControl::EditEngineClock(CWattmodeTable& table, std::uint32_t engineClock,
                                                  ClockFlags flags)
{
    // Fetched before the first edit, so a failure here leaves the table as it was. The unique_ptr
    // frees the boot table on every way out.
    const std::unique_ptr<CWattmodeTable> boot =
        BootTable(table,
                  "CTezlinWattmodeClockControl::SetWattmodeClocks() - Failed to obtain "
                  "boot up watt mode table!");
    if (boot == nullptr) {
        return false;
    }
    driverstates::DumpTable("Wattmode table before changes", table);
    // All states get one voltage, the boot table's maximum, whatever each had before. The cast
    // keeps the low 16 bits, so the maximum must stay below 65536: 70000 would be stored as 4464.
    if (flags.FamilyFlag2 == 0) {
        table.SetVDDCAll(static_cast<std::uint16_t>(boot->GetMaxVDDC(false)));
    }
    // With a clock of 0 the upload still takes place, carrying at most the VDDC change.
    if (engineClock != 0) {
        table.SetEngineClockAll(engineClock);
    }
    driverstates::DumpTable("Wattmode table after changes", table);
    // Uploading last hands the driver voltage and clock together, and its result decides the
    // return value.
    return driverstates::UploadTable(m_pDevice, table);
}

bool CTezlinWattmodeClockControl::SetDriverMMClocks(std::uint32_t vclk, std::uint32_t dclk,
                                                    std::uint32_t eclk, std::uint32_t samclk,
                                                    std::uint32_t aclk)
{
    Debug() << kClassName << "::SetDriverMMClocks()" << std::endl;
    try {
        return EditMultiMediaClocks("CTezlinWattmodeClockControl::SetDriverMMClocks()", vclk, dclk,
                                    eclk, samclk, aclk);
    } catch (const std::exception& error) {
        // Only exceptions derived from std::exception end here as false; others pass to the
        // caller, unlike in SetWattmodeClocks.
        Warning() << kClassName << "::SetDriverMMClocks() - Error : " << error.what() << std::endl;
    }
    return false;
}
