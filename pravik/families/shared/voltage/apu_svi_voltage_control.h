#pragma once

#include <cstdint>
#include <functional>

#include "pravik/families/shared/voltage/apu_voltage_control.h"

// Where a later APU's voltage control finds its serial voltage interface: its class name for
// the lines, the SMU register whose bit 29 says SVI2, the last first-generation VID that still
// gives a voltage above the zero code, and whether a CNB voltage change reports the NB P-state
// walk's result (else only its lines show a failure); where the GNB voltage goes through an SMU
// service, that service and its argument's units per volt (0 and 0.0 where it does not); the
// bits of the NB P-state control (F5 0x170) that the walk clears.
struct ApuSviVoltageLayout {
    const char* owner;
    std::uint32_t sviModeRegister;
    std::uint32_t lastSvi1VoltVid;
    bool cnbChangeReportsWalk;
    std::uint32_t setVoltageService;
    double serviceUnitsPerVolt;
    std::uint32_t walkClearedControl;
};

// What the voltage controls of the later APUs share: the VID coding in the interface's mode
// (read once, when the control is built), VDDNB from the NB P-state status, the UNB's VID and
// its NB P-state walk, and the ids of the GNB voltages. The GNB voltage level apply is not the
// APU's: it throws as the board rails do.
class CApuSviVoltageControl : public CApuVoltageControl {
public:
    CApuSviVoltageControl(CGraphicsDevice* device, const ApuSviVoltageLayout& layout);

    bool ApplyGNBVoltageLevel(std::uint32_t level) override;
    // The VID the NB P-state status shows.
    double GetVDDNB(std::uint32_t flags) override;
    bool GetGNBVoltageFromCNB(double* volts) override;
    // The NB P-states walked to the volts' VID; volts that no VID gives are refused.
    bool SetGNBVoltageFromCNB(double volts) override;
    // 248 in SVI2 mode, else 125.
    bool GetGNBVoltageIDMax(std::uint32_t* highestVid) override;
    bool GetGNBVoltageFromID(std::uint32_t vid, double* volts) override;

    bool IsSVI2() const { return m_bSVI2; }
    double SVID2Volt(std::uint32_t vid) const;
    // Callers refuse negative volts first: they would wrap into the top VID.
    std::uint32_t Volt2SVID(double volts) const;
    // Volts that a VID of the mode gives: 0 V up to the top VID's 1.55 V.
    static bool VoltsInRange(double volts);
    std::uint32_t SVIDFromUNB();
    bool AdjustVDDNBFromUNB(std::uint32_t vid);

protected:
    // Refuses (Error line) volts that no VID gives.
    bool RefusedVolts(const char* operation, double volts) const;
    // The UNB's VID, with the lines "Obtain CNB Settings" and "svid_from_cnb = 0x..".
    std::uint32_t CnbVid();
    // Before a VDDNB change: the NB P-states walked to the target when the UNB runs higher (its
    // VID below the target); false, with its Error line, when the walk fails.
    bool LowerUnbTo(std::uint32_t target);
    // The requests of a control whose GNB voltage goes through an SMU service: id 6 the SMU's
    // VID (smuVid), 7 the UNB's, 8 VDDNB; ids 0-5 and 9 are no client, another id an Error line.
    bool GetServiceClientRequest(std::uint32_t id, const std::function<std::uint32_t()>& smuVid,
                                 std::uint32_t* vid, double* volts, bool* forced, bool* valid);
    // The VID of the volts, VID 0 above 1.55 V; no number and negative volts have none (Error
    // line naming GetGNBVoltageIDFromVoltage, false).
    bool VidOfVoltsFromZero(double volts, std::uint32_t* vid) const;
    // The VID's voltage through the layout's SMU service, in its units per volt (truncated),
    // whatever the id and the flag; the Debug line names SetGNBVoltageRequest.
    bool SendServiceVoltage(std::uint32_t id, std::uint32_t vid, std::uint32_t forced);
    // The volts through the layout's SMU service.
    bool RequestServiceVoltage(double volts);

    const ApuSviVoltageLayout m_layout;
    bool m_bSVI2 = false;
};
