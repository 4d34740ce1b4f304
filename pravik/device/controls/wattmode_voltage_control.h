#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/voltage_control.h"
#include "pravik/hwaccess/environment/driver_id_info.h"

// VDDC and VDDCI of a device whose power states the display driver runs: a voltage is edited
// into every state of the device's power-state table, which is uploaded to the driver before
// its power-state handling restarts. Voltages are read from the device's video BIOS VID voltage
// control; the selectable ones are those of the video BIOS copy of the table (millivolts).
class CWattmodeVoltageControl : public CVoltageControl {
public:
    explicit CWattmodeVoltageControl(CGraphicsDevice* device);
    ~CWattmodeVoltageControl() override;

    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    bool SetVDDCI(double volts) override;
    // Rail 0 the VDDC list, rail 1 the VDDCI list, whole.
    bool GetVoltageList(std::uint32_t* list, std::uint32_t* count, std::uint32_t rail) override;

    bool SetWattmodeVDDC(std::uint32_t millivolts);
    bool SetWattmodeVDDCI(std::uint32_t millivolts);

private:
    bool initHDC();
    bool initVoltageList();
    // Sets every state's voltage of the rail (VDDC or VDDCI) and uploads the table.
    bool SetWattmodeVoltage(Rail rail, std::uint32_t millivolts);
    // The set through the table, then the driver's restart.
    bool SetVoltage(Rail rail, double volts);

    std::vector<std::uint32_t> m_VDDCList;
    std::vector<std::uint32_t> m_VDDCIList;
    sDriverIDInfo m_DriverID{};
    CVoltageControl* m_pVIDControl = nullptr;
};
