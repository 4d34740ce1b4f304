#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "pravik/device/controls/clock_control.h"
#include "pravik/hwaccess/environment/driver_id_info.h"

class LogStream;
class CWattmodeTable;

// Engine and memory clocks of a device whose power states the display driver runs: the clocks
// are edited into the device's power-state table (the driver's copy), which is uploaded to the
// driver before its power-state handling restarts. Where the driver's DPM is off, or the caller
// asks for it (FamilyFlag4), the video BIOS clock control sets the clocks first. The family
// bytes of ClockFlags: FamilyFlag2 keeps the states' voltages, FamilyFlag3 the PCIe generation.
class CWattmodeClockControl : public CClockControl {
public:
    // Takes the device's driver-id record as the environment holds it now.
    explicit CWattmodeClockControl(CGraphicsDevice* device);
    ~CWattmodeClockControl() override;

    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    bool GetDefaultClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock) override;
    bool SetCGPerfMonitorControl(std::uint32_t a, std::uint32_t b) override;
    bool GetCGPerfMonitorStatus(std::uint32_t a, std::uint32_t* status) override;
    bool SetDPMMonitorControl(std::uint32_t a, std::uint32_t b) override;
    bool GetDPMMonitorStatus(std::uint32_t a, std::uint32_t* status) override;
    // The video-decoder clocks of every mode that has them.
    bool SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk) override;
    bool SetDriverQVNClocks(std::uint32_t first, std::uint32_t second) override;

    virtual bool SetDriverEClock(std::uint32_t clock);
    virtual bool SetDriverSAMClock(std::uint32_t clock);
    virtual bool SetDriverACPClock(std::uint32_t clock);
    // Edits the clocks into the table and uploads it (no restart).
    virtual bool SetWattmodeClocks(std::uint32_t engineClock, std::uint32_t memoryClock,
                                   ClockFlags flags);
    // Rebuilds the table from the video BIOS and uploads it.
    virtual bool ResetClocks();
    // Restarts the driver's power-state handling.
    virtual bool RestartWattmode();

    // The driver's copy of the table and its current mode, through the display library.
    bool GetWMTableSize(std::uint32_t* size);
    bool GetWMTable(std::uint8_t* buffer, std::uint32_t size);
    bool GetCurrentWMState(std::uint32_t* state);

protected:
    // The two Debug lines that open SetClocks, under the caller's class name.
    void LogSetClocks(const char* className, const char* flagsLabel, std::uint32_t engineClock,
                      std::uint32_t memoryClock, ClockFlags flags);
    // The restore branch of SetClocks: the boot table uploaded and the driver restarted; the
    // Debug lines begin with the caller's class name.
    bool RestoreBootClocks(const char* className);
    // The edit branch's upload and restart; a failure is a line on the failures stream.
    bool SetAndRestart(const char* className, LogStream (*failures)(), std::uint32_t engineClock,
                       std::uint32_t memoryClock, ClockFlags flags);
    // The restore branch with RestoreClocks set, else the edit branch with its failures on the
    // Error stream; whether both steps of the branch succeeded.
    bool RestoreOrSetClocks(const char* className, std::uint32_t engineClock,
                            std::uint32_t memoryClock, ClockFlags flags);
    // One clock edited into the table and uploaded, then the driver restarted (also after a
    // failed edit); each failure is the Error line "<caller> - Failed while ...".
    bool SetClockAndRestart(const char* caller, std::uint32_t engineClock,
                            std::uint32_t memoryClock, ClockFlags flags);
    // The device's table and the driver's current mode for GetClocks; false with the Error
    // (no table) or Debug (no mode) line under the caller's class name.
    bool TableAndMode(const char* className, CWattmodeTable** table, std::uint32_t* mode);
    // The video BIOS clock control of the device, or null.
    CClockControl* VbiosClockControl();
    // The boot-up table of the video BIOS beside the device's table; null with the Error line
    // text when it cannot be had.
    std::unique_ptr<CWattmodeTable> BootTable(CWattmodeTable& table, const char* failure);
    // Every state at the boot table's highest VDDC and VDDCI.
    static void RaiseVoltagesToBoot(CWattmodeTable& table, CWattmodeTable& boot);

    sDriverIDInfo m_DriverID;

private:
    // The video BIOS clock control's answer to the operation, false without that control.
    template <class Operation>
    bool AskVbios(Operation operation);
    // The video BIOS clock method of SetClocks, around which DPM is switched off.
    void SetVbiosClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                        std::uint32_t memoryClock, std::uint32_t* memoryClockOut, ClockFlags flags);
    bool EditWattmodeClocks(CWattmodeTable& table, std::uint32_t engineClock,
                            std::uint32_t memoryClock, ClockFlags flags);
};
