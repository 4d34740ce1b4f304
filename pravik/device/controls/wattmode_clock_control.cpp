#include "pravik/device/controls/wattmode_clock_control.h"

#include <algorithm>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/driver_power_states.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/environment/yadx_wrapper.h"

namespace {

namespace driverstates = pravik::driverstates;

constexpr std::uint32_t kEngineClockDomain = 0;
// The clock-info flag that is made the same in every state.
constexpr std::uint32_t kSharedClockInfoFlag = 1;
constexpr std::uint32_t kReportedLevels = 3;
constexpr const char* kBefore = "WattmodeTable before changes..";
constexpr const char* kAfter = "WattmodeTable after changes..";

bool IsLorvik(CGraphicsDevice* device)
{
    return pravik::IsLorvikDevice(device) || pravik::IsLorvikAltDevice(device);
}

bool NotSupported(const char* operation)
{
    Error() << "CWattmodeClockControl::" << operation << "() - Not supported." << std::endl;
    return false;
}

}  // namespace

CWattmodeClockControl::CWattmodeClockControl(CGraphicsDevice* device)
    : CClockControl(device), m_DriverID(pravik::toolroot::Environment()->GetDriverIDInfo(device))
{
    Debug() << "CWattmodeClockControl::CWattmodeClockControl() - Device Handle = "
            << device->GetDeviceIndex() << std::endl;
}

CWattmodeClockControl::~CWattmodeClockControl() = default;

bool CWattmodeClockControl::GetWMTableSize(std::uint32_t* size)
{
    CYadxWrapper* library = driverstates::DriverLibrary(m_DriverID);
    std::uint32_t reported = 0;
    if (library == nullptr || library->GetWMTableSize(m_DriverID.index, &reported) != 0) {
        return false;
    }
    *size = reported;
    return true;
}

bool CWattmodeClockControl::GetWMTable(std::uint8_t* buffer, std::uint32_t size)
{
    CYadxWrapper* library = driverstates::DriverLibrary(m_DriverID);
    return library != nullptr && library->GetWMTable(m_DriverID.index, buffer, size) == 0;
}

bool CWattmodeClockControl::GetCurrentWMState(std::uint32_t* state)
{
    CYadxWrapper* library = driverstates::DriverLibrary(m_DriverID);
    return library != nullptr && library->GetCurrentWMState(m_DriverID.index, state) == 0;
}

bool CWattmodeClockControl::RestartWattmode()
{
    CYadxWrapper* library = driverstates::DriverLibrary(m_DriverID);
    return library != nullptr && library->RestartWattmode(m_DriverID.index);
}

CClockControl* CWattmodeClockControl::VbiosClockControl()
{
    return m_pDevice->GetClockControl();
}

template <class Operation>
bool CWattmodeClockControl::AskVbios(Operation operation)
{
    CClockControl* vbios = VbiosClockControl();
    return vbios != nullptr && operation(*vbios);
}

bool CWattmodeClockControl::GetDefaultClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock)
{
    return AskVbios(
        [&](CClockControl& vbios) { return vbios.GetDefaultClocks(engineClock, memoryClock); });
}

bool CWattmodeClockControl::SetCGPerfMonitorControl(std::uint32_t a, std::uint32_t b)
{
    return AskVbios([&](CClockControl& vbios) { return vbios.SetCGPerfMonitorControl(a, b); });
}

bool CWattmodeClockControl::GetCGPerfMonitorStatus(std::uint32_t a, std::uint32_t* status)
{
    return AskVbios([&](CClockControl& vbios) { return vbios.GetCGPerfMonitorStatus(a, status); });
}

bool CWattmodeClockControl::SetDPMMonitorControl(std::uint32_t a, std::uint32_t b)
{
    return AskVbios([&](CClockControl& vbios) { return vbios.SetDPMMonitorControl(a, b); });
}

bool CWattmodeClockControl::GetDPMMonitorStatus(std::uint32_t a, std::uint32_t* status)
{
    return AskVbios([&](CClockControl& vbios) { return vbios.GetDPMMonitorStatus(a, status); });
}

void CWattmodeClockControl::LogSetClocks(const char* className, const char* flagsLabel,
                                         std::uint32_t engineClock, std::uint32_t memoryClock,
                                         ClockFlags flags)
{
    Debug() << className << "::SetClocks(): device BN = " << unsigned{m_pDevice->GetBusNumber()}
            << ", DN = " << unsigned{m_pDevice->GetDevFn()} << std::endl;
    Debug() << className << "::SetClocks(): eng = " << engineClock << ", mem = " << memoryClock
            << flagsLabel << flags << std::endl;
}

bool CWattmodeClockControl::SetAndRestart(const char* className, LogStream (*failures)(),
                                          std::uint32_t engineClock, std::uint32_t memoryClock,
                                          ClockFlags flags)
{
    auto failure = failures();
    bool result = true;
    if (!SetWattmodeClocks(engineClock, memoryClock, flags)) {
        failure << className << "::SetClocks() FAIL while setting wattmode clocks." << std::endl;
        result = false;
    }
    if (!RestartWattmode()) {
        failure << className << "::SetClocks() FAIL while restarting wattmode." << std::endl;
        result = false;
    }
    return result;
}

bool CWattmodeClockControl::RestoreOrSetClocks(const char* className, std::uint32_t engineClock,
                                               std::uint32_t memoryClock, ClockFlags flags)
{
    if (flags.RestoreClocks != 0) {
        return RestoreBootClocks(className);
    }
    Debug() << className << "::SetClocks() setting clocks." << std::endl;
    return SetAndRestart(className, &Error, engineClock, memoryClock, flags);
}

bool CWattmodeClockControl::SetClockAndRestart(const char* caller, std::uint32_t engineClock,
                                               std::uint32_t memoryClock, ClockFlags flags)
{
    bool result = true;
    if (!SetWattmodeClocks(engineClock, memoryClock, flags)) {
        Error() << caller << " - Failed while setting wattmode clocks." << std::endl;
        result = false;
    }
    if (!RestartWattmode()) {
        Error() << caller << " - Failed while restarting wattmode." << std::endl;
        return false;
    }
    return result;
}

bool CWattmodeClockControl::TableAndMode(const char* className, CWattmodeTable** table,
                                         std::uint32_t* mode)
{
    *table = driverstates::DeviceTable(m_pDevice, (std::string(className) + "::GetClocks").c_str());
    if (*table == nullptr) {
        return false;
    }
    if (!GetCurrentWMState(mode)) {
        Debug() << className << "::GetClocks() - Failed to obtain current wattmode mode!"
                << std::endl;
        return false;
    }
    return true;
}

bool CWattmodeClockControl::RestoreBootClocks(const char* className)
{
    Debug() << className << "::SetClocks() restoring clocks." << std::endl;
    bool result = true;
    if (!ResetClocks()) {
        Debug() << className << "::SetClocks() FAIL while resetting to boot clocks." << std::endl;
        result = false;
    }
    if (!RestartWattmode()) {
        Debug() << className << "::SetClocks() FAIL while restarting wattmode." << std::endl;
        result = false;
    }
    return result;
}

// A device without a power-state control cannot tell whether the driver's DPM runs: the video
// BIOS method then sets the clocks without switching DPM off and on around it.
void CWattmodeClockControl::SetVbiosClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                           std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                           ClockFlags flags)
{
    CWattmodeControl* powerStates = m_pDevice->GetWattmodeControl();
    if (powerStates == nullptr) {
        Warning() << "CWattmodeClockControl::SetClocks() - no power-state control, DPM taken as off"
                  << std::endl;
    }
    const bool dpm = powerStates != nullptr && powerStates->IsDPMEnabled(kEngineClockDomain);
    if (flags.FamilyFlag4 == 0 && dpm) {
        return;
    }
    Debug() << "CWattmodeClockControl::SetClocks() - using VANTABIOS clock method" << std::endl;
    if (powerStates != nullptr) {
        powerStates->EnableDPM(kEngineClockDomain, false);
    }
    if (CClockControl* vbios = VbiosClockControl(); vbios != nullptr) {
        vbios->SetClocks(engineClock, engineClockOut, memoryClock, memoryClockOut, flags);
    }
    if (dpm) {
        powerStates->EnableDPM(kEngineClockDomain, true);
    }
}

bool CWattmodeClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                      std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                      ClockFlags flags)
{
    LogSetClocks("CWattmodeClockControl", ", flag = 0x", engineClock, memoryClock, flags);
    bool result = true;
    if (flags.RestoreClocks != 0) {
        result = RestoreBootClocks("CWattmodeClockControl");
    } else {
        Debug() << "CWattmodeClockControl::SetClocks() setting clocks." << std::endl;
        SetVbiosClocks(engineClock, engineClockOut, memoryClock, memoryClockOut, flags);
        result = SetAndRestart("CWattmodeClockControl", &Debug, engineClock, memoryClock, flags);
        if (IsLorvik(m_pDevice)) {
            Debug() << "CWattmodeClockControl::SetClocks() - setting SPMCLK" << std::endl;
            if (CClockControl* vbios = VbiosClockControl(); vbios != nullptr) {
                vbios->SetClocks(0, engineClockOut, memoryClock, memoryClockOut, flags);
            }
        }
    }
    if (engineClock != 0) {
        *engineClockOut = engineClock;
    }
    if (memoryClock != 0) {
        *memoryClockOut = memoryClock;
    }
    return result;
}

bool CWattmodeClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                      ClockGetFlags flags)
{
    Debug() << "CWattmodeClockControl::GetClocks(), flags = 0x" << flags << std::endl;
    if (flags.IncludeDPMClocks != 0) {
        return AskVbios(
            [&](CClockControl& vbios) { return vbios.GetClocks(engineClock, memoryClock, flags); });
    }
    CWattmodeTable* table = nullptr;
    std::uint32_t mode = 0;
    if (!TableAndMode("CWattmodeClockControl", &table, &mode)) {
        return false;
    }
    Debug() << "CWattmodeClockControl::GetClocks() - current wmmode = " << mode << std::endl;
    *engineClock = table->GetEngineClock(mode, 0);
    *memoryClock = table->GetMemoryClock(mode, 0);
    for (std::uint32_t level = 1; level < kReportedLevels; ++level) {
        *engineClock = std::max(*engineClock, table->GetEngineClock(mode, level));
        *memoryClock = std::max(*memoryClock, table->GetMemoryClock(mode, level));
    }
    if (IsLorvik(m_pDevice)) {
        Debug() << "CWattmodeClockControl::GetClocks() - getting SPMCLK" << std::endl;
        if (CClockControl* vbios = VbiosClockControl(); vbios != nullptr) {
            std::uint32_t scratch = 0;
            ClockGetFlags withDPM = flags;
            withDPM.IncludeDPMClocks = 1;
            vbios->GetClocks(&scratch, memoryClock, withDPM);
        }
    }
    return true;
}

std::unique_ptr<CWattmodeTable> CWattmodeClockControl::BootTable(CWattmodeTable& table,
                                                                 const char* failure)
{
    std::unique_ptr<CWattmodeTable> boot = table.Clone();
    if (boot == nullptr || !boot->Initialize()) {
        Error() << failure << std::endl;
        return nullptr;
    }
    return boot;
}

void CWattmodeClockControl::RaiseVoltagesToBoot(CWattmodeTable& table, CWattmodeTable& boot)
{
    table.SetVDDCAll(static_cast<std::uint16_t>(boot.GetMaxVDDC(false)));
    table.SetVDDCIAll(static_cast<std::uint16_t>(boot.GetMaxVDDCI(false)));
}

bool CWattmodeClockControl::SetWattmodeClocks(std::uint32_t engineClock, std::uint32_t memoryClock,
                                              ClockFlags flags)
{
    Debug() << "CWattmodeClockControl::SetWattmodeClocks() - Eng = " << engineClock
            << ", Mem = " << memoryClock << ", Flags = 0x" << flags << std::endl;
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CWattmodeClockControl::SetWattmodeClocks()");
    if (table == nullptr) {
        return false;
    }
    try {
        return EditWattmodeClocks(*table, engineClock, memoryClock, flags);
    } catch (...) {
        Debug() << "CWattmodeClockControl::SetWattmodeClocks() - exception while updating wattmode "
                   "table"
                << std::endl;
    }
    return false;
}

bool CWattmodeClockControl::EditWattmodeClocks(CWattmodeTable& table, std::uint32_t engineClock,
                                               std::uint32_t memoryClock, ClockFlags flags)
{
    const std::unique_ptr<CWattmodeTable> boot =
        BootTable(table,
                  "CWattmodeClockControl::SetWattmodeClocks() - Failed to obtain boot up "
                  "Wattmode table!");
    if (boot == nullptr) {
        return false;
    }
    driverstates::DumpTable(kBefore, table);
    std::uint32_t mode = 0;
    if (!GetCurrentWMState(&mode)) {
        Error() << "CWattmodeClockControl::SetWattmodeClocks() - Failed to obtain current "
                   "wattmode mode!"
                << std::endl;
        return false;
    }
    if (flags.FamilyFlag2 == 0) {
        RaiseVoltagesToBoot(table, *boot);
    }
    bool found = false;
    if (table.GetFlagSetInAnyClockInfo(kSharedClockInfoFlag, &found)) {
        table.SetFlagInAllClockInfo(kSharedClockInfoFlag, found);
    }
    if (engineClock != 0) {
        table.SetEngineClockAll(engineClock);
    }
    if (memoryClock != 0) {
        table.SetMemoryClockAll(memoryClock);
    }
    if (flags.FamilyFlag3 == 0) {
        std::uint8_t generation = 0;
        if (!boot->GetMaxPCIEGen(mode, &generation)) {
            Error() << "CWattmodeClockControl::SetWattmodeClocks() - Failed to set PCIE Gen to the "
                       "max!"
                    << std::endl;
            return false;
        }
        table.SetPCIEGen(mode, generation);
    }
    driverstates::DumpTable(kAfter, table);
    return driverstates::UploadTable(m_pDevice, table);
}

bool CWattmodeClockControl::ResetClocks()
{
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CWattmodeClockControl::ResetClocks()");
    if (table == nullptr) {
        return false;
    }
    try {
        Debug() << "CWattmodeClockControl::ResetClocks()" << std::endl;
        driverstates::DumpTable(kBefore, *table);
        if (!table->Initialize()) {
            Error() << "CWattmodeClockControl::ResetClocks() - Failed to reinitialize Wattmode "
                       "table instance to boot up default."
                    << std::endl;
            return false;
        }
        driverstates::DumpTable(kAfter, *table);
        if (!driverstates::UploadTable(m_pDevice, *table)) {
            Error() << "CWattmodeClockControl::ResetClocks() - failed to upload WM table to the "
                       "driver."
                    << std::endl;
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        Error() << "CWattmodeClockControl::ResetClocks() - Error : " << error.what() << std::endl;
    }
    return false;
}

bool CWattmodeClockControl::SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk)
{
    CWattmodeTable* table =
        driverstates::DeviceTable(m_pDevice, "CWattmodeClockControl::SetDriverQVXClocks");
    if (table == nullptr) {
        return false;
    }
    try {
        if (table->GetNonClockInfoVer() != 2) {
            Warning() << "CWattmodeClockControl::SetDriverQVXClocks() - QVX "
                         "clock entries not available in Wattmode table"
                      << std::endl;
            return false;
        }
        driverstates::DumpTable(kBefore, *table);
        for (std::uint32_t mode = 0; mode < table->GetNumWMModes(); ++mode) {
            if (table->GetVCLK(mode) != 0 && table->GetDCLK(mode) != 0) {
                table->SetVCLK(mode, vclk);
                table->SetDCLK(mode, dclk);
            }
        }
        driverstates::DumpTable(kAfter, *table);
        return driverstates::UploadTable(m_pDevice, *table);
    } catch (const std::exception& error) {
        Warning() << "CWattmodeClockControl::SetDriverQVXClocks() - Error : " << error.what()
                  << std::endl;
    }
    return false;
}

bool CWattmodeClockControl::SetDriverQVNClocks(std::uint32_t /*first*/, std::uint32_t /*second*/)
{
    return NotSupported("SetDriverQVNClocks");
}

bool CWattmodeClockControl::SetDriverEClock(std::uint32_t /*clock*/)
{
    return NotSupported("SetDriverEClock");
}

bool CWattmodeClockControl::SetDriverSAMClock(std::uint32_t /*clock*/)
{
    return NotSupported("SetDriverSAMClock");
}

bool CWattmodeClockControl::SetDriverACPClock(std::uint32_t /*clock*/)
{
    return NotSupported("SetDriverACPClock");
}
