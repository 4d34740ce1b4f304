#pragma once

#include <cstdint>

#include "pravik/families/shared/voltage/apu_voltage_control.h"

// The voltage control of Glent and Hobrin APUs: the north bridge's VDDNB through the first SVI
// generation's 7-bit VIDs (VID 0 is 1.55 V, 12.5 mV a step). Four SCLK VID levels sit in the bytes
// of D18F3x15C; the GNB voltage-request clients (CFG behind NBMISC 0x6A/0x6B, CG behind MM
// 0x1DC/0x1DD, DISP behind MM 0x1DE/0x1DF) ask for or force a level; the NB P-states' VIDs (CNB)
// lie in D18F3xDC and D18F6x90. The board rails are not the APU's.
class CGlentVoltageControl : public CApuVoltageControl {
public:
    static constexpr std::uint32_t kLevels = 4;
    // The highest VID GetGNBVoltageIDMax reports.
    static constexpr std::uint32_t kHighestVid = 125;

    explicit CGlentVoltageControl(CGraphicsDevice* device);

    // The higher of the CG client's level and the active NB P-state's voltage.
    double GetVDDNB(std::uint32_t flags) override;
    // Level 3 gets the target's VID (and the NB P-states when the target is lower), then flag
    // bit 1 requests level 3 through the CG client, bit 0 forces it; neither refuses before any
    // write. Volts that no VID gives (negative, NaN, above 1.55 V) are refused.
    bool SetVDDNB(double volts, std::uint32_t flags) override;
    std::uint32_t GetGNBVoltageInterface() override { return 0; }
    bool GetGNBVoltageRequest(std::uint32_t id, std::uint32_t* level, double* volts, bool* forced,
                              bool* valid) override;
    bool SetGNBVoltageRequest(std::uint32_t id, std::uint32_t level, std::uint32_t forced,
                              bool valid) override;
    bool GNBVoltage2BitVIDSupported() override { return true; }
    // Levels 0-3; a higher level is refused.
    bool GetGNBVoltageLevel(std::uint32_t level, double* volts) override;
    bool SetGNBVoltageLevel(std::uint32_t level, double volts) override;
    bool ApplyGNBVoltageLevel(std::uint32_t level) override;
    bool GetGNBVoltageFromCNB(double* volts) override;
    // Refused while the NB P-state lock is set.
    bool SetGNBVoltageFromCNB(double volts) override;
    bool GetGNBVoltageIDMax(std::uint32_t* highestVid) override;
    bool GetGNBVoltageFromID(std::uint32_t vid, double* volts) override;

    void WriteSCLKVid(std::uint32_t level, std::uint32_t vid);
    std::uint32_t ReadSCLKSVid(std::uint32_t level);
    static double SVID2Volt(std::uint32_t vid);
    static std::uint32_t Volt2SVID(double volts);
    // Volts that a VID can give: 0 to 1.55 V.
    static bool VoltsInRange(double volts);
    // The VID of the active NB P-state.
    std::uint32_t SVIDFromCNB();
    // Both NB P-states' VIDs, with the force controls toggled around each write; false (nothing
    // written) while the lock is set.
    bool AdjustVDDNBFromCNB(std::uint32_t vid);
    // One CG client request of the level, forced or valid.
    bool ForceVID(std::uint32_t level, bool force);
    // Forces the CG client away from the level and back to it.
    bool ApplySVIDChange(std::uint32_t level);

private:
    class ClientAccess;

    std::uint32_t ReadNBMISC(std::uint32_t index);
    void WriteNBMISC(std::uint32_t index, std::uint32_t value);
    std::uint32_t CurrentCGLevel();
    std::uint32_t ReadConfig(std::uint8_t devfn, std::uint32_t reg, bool extended,
                             const char* failure);
    void WriteConfig(std::uint8_t devfn, std::uint32_t reg, std::uint32_t value, bool extended,
                     const char* failure);
    bool ApplyLevelThree();
    bool RequestLevel(std::uint32_t id, std::uint32_t level, bool forced, bool valid);

    std::uint32_t m_pollLimit = 100;
    std::uint32_t m_pollDelay = 100;
};
