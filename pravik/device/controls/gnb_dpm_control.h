#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/device_control.h"

// One setting of an LCLK DPM state: its getter and its setter.
#define PRAVIK_GNB_DPM_STATE_SETTING(NAME)                                      \
    virtual bool Get##NAME(std::uint32_t state, std::uint32_t* value) = 0; \
    virtual bool Set##NAME(std::uint32_t state, std::uint32_t value) = 0;

// The LCLK DPM table of an APU: the families keep the table that the Get and Set operations
// edit (one setting of one state each), and write it to or read it from the hardware whole.
// The order of the operations is fixed.
class CGNBDPMControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    PRAVIK_GNB_DPM_STATE_SETTING(FstateValidFlag)
    PRAVIK_GNB_DPM_STATE_SETTING(FstateLCLKDID)
    // LCLK in 10 kHz from the state's divider id.
    virtual bool GetFstateLCLK(std::uint32_t state, std::uint32_t* clock) = 0;
    PRAVIK_GNB_DPM_STATE_SETTING(FstateVID)
    virtual bool GetFstateVoltage(std::uint32_t state, double* volts) = 0;
    PRAVIK_GNB_DPM_STATE_SETTING(ActivityThresholdRaising)
    PRAVIK_GNB_DPM_STATE_SETTING(ActivityThresholdLowering)
    PRAVIK_GNB_DPM_STATE_SETTING(FstateScalingPeriod)
    PRAVIK_GNB_DPM_STATE_SETTING(FstateCACCredits)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateLCLKDID)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateVID)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateVIDAlt)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateVoltageTolerance)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateDownHysteresis)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateUpHysteresis)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateScalingPeriod)
    PRAVIK_GNB_DPM_STATE_SETTING(PcieFstateCACCredits)
    // Activity-monitor coefficients by index (0 to 14).
    PRAVIK_GNB_DPM_STATE_SETTING(ActMonUptrendCoeff)
    PRAVIK_GNB_DPM_STATE_SETTING(ActMonDowntrendCoeff)
    virtual bool GetAMTimePeriod(std::uint32_t* value) = 0;
    virtual bool SetAMTimePeriod(std::uint32_t value) = 0;
    virtual bool GetAMTimeUnit(std::uint32_t* value) = 0;
    virtual bool SetAMTimeUnit(std::uint32_t value) = 0;
    PRAVIK_GNB_DPM_STATE_SETTING(PCIELaneCounterThreshold)
    virtual bool WriteToHardware() = 0;
    virtual bool ReadFromHardware() = 0;
    virtual std::uint32_t GetLCLKDPMStatus() = 0;
    virtual std::uint32_t GetCurrentBifFstate() = 0;
    virtual bool SetDPMControl(std::uint32_t control) = 0;
    virtual bool IsLCLKDPMEnabled() = 0;
    virtual bool ForceLCLKDPMState(std::uint32_t /*state*/, bool /*force*/) { return false; }
    virtual std::uint32_t GetLCLKDPMMode() { return 0; }
    virtual bool SetLCLKDPMMode(std::uint32_t /*mode*/) { return false; }
    // The families' settings files: text whose first setting line is "SIG=GNBLCLKDPM00".
    virtual bool LoadConfiguration(std::string file) = 0;
    virtual bool SaveConfiguration(std::string file) = 0;
};

#undef PRAVIK_GNB_DPM_STATE_SETTING
