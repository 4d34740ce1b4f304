#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pravik/device/controls/gnb_dpm_control.h"

namespace pravik::gnbdpm {
struct FileLayout;
}

class CGlentGraphicsDevice;

// The LCLK DPM of a Glent APU: the SMU moves the LCLK between eight F-states on ORB/IOC
// activity or ten PCIe F-states on PCIe/BIF activity. The control keeps an image of the 60 table
// words (RCU 0x438-0x4E0, SMU configuration 0x33-0x5D, and the PCIe CAC credits in memory only)
// and of the control word, RCU 0x434 (bit 0 LCLK DPM on, bit 1 set: ORB/IOC activity). The
// accessors change the image only; ReadFromHardware and WriteToHardware move it whole, and LCLK
// DPM is switched through RCU 0x434 and SMU service 8. An index out of range gives an Error
// line "...() - unexpected exception : invalid state" and false (the activity-monitor and lane
// counter accessors say nothing).
class CGlentGNBDPMControl : public CGNBDPMControl {
public:
    static constexpr std::uint32_t kImageWords = 60;
    static constexpr std::uint32_t kLclkStates = 8;
    static constexpr std::uint32_t kPcieStates = 10;
    static constexpr std::uint32_t kActivityMonitorEntries = 15;
    static constexpr std::uint32_t kControlRegister = 0x434;
    static constexpr std::uint32_t kApplyService = 8;

    explicit CGlentGNBDPMControl(CGlentGraphicsDevice* device);

    // Indices 8 and up read as 0 and set nothing, with success.
    bool GetFstateValidFlag(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateValidFlag(std::uint32_t state, std::uint32_t value) override;
    bool GetFstateLCLKDID(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateLCLKDID(std::uint32_t state, std::uint32_t value) override;
    // The main PLL clock over the divisor of the state's DID (10 kHz units).
    bool GetFstateLCLK(std::uint32_t state, std::uint32_t* clock) override;
    bool GetFstateVID(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateVID(std::uint32_t state, std::uint32_t value) override;
    // The voltage control's GNB level of the state's VID byte.
    bool GetFstateVoltage(std::uint32_t state, double* volts) override;
    bool GetActivityThresholdRaising(std::uint32_t state, std::uint32_t* value) override;
    bool SetActivityThresholdRaising(std::uint32_t state, std::uint32_t value) override;
    bool GetActivityThresholdLowering(std::uint32_t state, std::uint32_t* value) override;
    bool SetActivityThresholdLowering(std::uint32_t state, std::uint32_t value) override;
    bool GetFstateScalingPeriod(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateScalingPeriod(std::uint32_t state, std::uint32_t value) override;
    bool GetFstateCACCredits(std::uint32_t state, std::uint32_t* value) override;
    bool SetFstateCACCredits(std::uint32_t state, std::uint32_t value) override;
    bool GetPcieFstateLCLKDID(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateLCLKDID(std::uint32_t state, std::uint32_t value) override;
    // The VID bytes of GetFstateVID.
    bool GetPcieFstateVID(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateVID(std::uint32_t state, std::uint32_t value) override;
    // Bits 3:2 of the state's VID byte.
    bool GetPcieFstateVIDAlt(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateVIDAlt(std::uint32_t state, std::uint32_t value) override;
    bool GetPcieFstateVoltageTolerance(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateVoltageTolerance(std::uint32_t state, std::uint32_t value) override;
    // States 8 and 9 share the first tolerance word (RCU 0x4CC).
    bool GetPcieFstateDownHysteresis(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateDownHysteresis(std::uint32_t state, std::uint32_t value) override;
    bool GetPcieFstateUpHysteresis(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateUpHysteresis(std::uint32_t state, std::uint32_t value) override;
    // The periods of GetFstateScalingPeriod.
    bool GetPcieFstateScalingPeriod(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateScalingPeriod(std::uint32_t state, std::uint32_t value) override;
    bool GetPcieFstateCACCredits(std::uint32_t state, std::uint32_t* value) override;
    bool SetPcieFstateCACCredits(std::uint32_t state, std::uint32_t value) override;
    bool GetActMonUptrendCoeff(std::uint32_t entry, std::uint32_t* value) override;
    bool SetActMonUptrendCoeff(std::uint32_t entry, std::uint32_t value) override;
    bool GetActMonDowntrendCoeff(std::uint32_t entry, std::uint32_t* value) override;
    bool SetActMonDowntrendCoeff(std::uint32_t entry, std::uint32_t value) override;
    bool GetAMTimePeriod(std::uint32_t* value) override;
    bool SetAMTimePeriod(std::uint32_t value) override;
    bool GetAMTimeUnit(std::uint32_t* value) override;
    bool SetAMTimeUnit(std::uint32_t value) override;
    bool GetPCIELaneCounterThreshold(std::uint32_t index, std::uint32_t* value) override;
    bool SetPCIELaneCounterThreshold(std::uint32_t index, std::uint32_t value) override;

    // False, nothing written, until ReadFromHardware has filled the image once.
    bool WriteToHardware() override;
    bool ReadFromHardware() override;
    // The current LCLK F-state (RCU 0x27C bits 7:0).
    std::uint32_t GetLCLKDPMStatus() override;
    // The current PCIe F-state (RCU 0x304 bits 23:16).
    std::uint32_t GetCurrentBifFstate() override;
    // Non-zero: the image to the hardware, bit 0 set, service 8; zero: bit 0 cleared, service 8,
    // the image read back. False, nothing written, when LCLK DPM is already as asked.
    bool SetDPMControl(std::uint32_t control) override;
    // RCU 0x434 bit 0, read afresh.
    bool IsLCLKDPMEnabled() override;
    // 1 (ORB/IOC activity) while the cached control word has bit 1, else 2 (PCIe/BIF activity).
    std::uint32_t GetLCLKDPMMode() override;
    // Modes 1 and 2 go into bit 1 of RCU 0x434; another mode is refused with an Error line.
    bool SetLCLKDPMMode(std::uint32_t mode) override;
    // The settings file of FileLayout's 15 keys, 165 lines.
    bool LoadConfiguration(std::string file) override;
    bool SaveConfiguration(std::string file) override;
    static const pravik::gnbdpm::FileLayout& FileLayout();

    // RCU 0x434 into the cached control word.
    virtual std::uint32_t ReadLCLKDPMControl();

    // Where a field lies in the image.
    struct Field {
        std::uint32_t word;
        std::uint32_t shift;
        std::uint32_t width;
    };

protected:
    // The control word with LCLK DPM on or off (the cached image keeps its bit).
    virtual void WriteLCLKDPMEnable(bool on);
    // The SMU service that takes the table and the control word switching LCLK DPM on or off.
    virtual std::uint32_t ApplyService(bool on) const;
    // The main PLL clock over the divisor of the DID (10 kHz units).
    virtual bool DividedMainPll(std::uint32_t did, std::uint32_t* clock);

    bool GetField(const char* operation, std::optional<Field> field, std::uint32_t* value);
    bool SetField(const char* operation, std::optional<Field> field, std::uint32_t value);
    // The same without the Error line.
    bool GetFieldQuietly(std::optional<Field> field, std::uint32_t* value);
    bool SetFieldQuietly(std::optional<Field> field, std::uint32_t value);

    CGlentGraphicsDevice* m_pGlentDevice;
    bool m_controlCached = false;
    bool m_tablesRead = false;
    std::uint32_t m_controlImage = 0;
    std::array<std::uint32_t, kImageWords> m_image{};

private:
    // The RCU register read with the operation's Error line on an exception, which goes on.
    std::uint32_t ReadRcuLogged(const char* operation, std::uint32_t offset);
    static void LogInvalidState(const char* operation);
};
