#pragma once

#include <cstdint>

#include "pravik/families/glent/glent_wattmode_control.h"

class CCalvikSMCControl;

// The power-state (DPM) control of a Calvik APU: the Glent control's mode handling over the
// power-state manager, with the Calvik DPM registers (0x19C enable and features, 0x19E engine
// clock management, 0x1A1 current and target state; active states in the SMU words 0x1F000 +
// 0x20 x state), states forced through the SMC (the option in SMU 0xE000302C, then message
// 0x104; 0x41 releases it) and a 1536-word RLC image loaded without lowering the engine clock.
class CCalvikWattmodeControl : public CGlentWattmodeControl {
public:
    static constexpr std::uint32_t kRLCImageWords = 1536;

    explicit CCalvikWattmodeControl(CGraphicsDevice* device);
    ~CCalvikWattmodeControl() override;

    // Any state below 8, active or not; 1 when the SMC is not running or the message fails.
    std::uint32_t ForceDPMState(std::uint32_t controller, std::uint32_t state) override;
    std::uint32_t UnForceDPMState(std::uint32_t controller) override;
    // 3 (not forced) while the SMC runs: the SMC does not tell.
    std::uint32_t IsForcedDPMState(std::uint32_t controller) override;
    // Bit 0 of 0x19C.
    bool IsDPMEnabled(std::uint32_t controller) override;
    bool EnableDPM(std::uint32_t controller, bool enable) override;
    // Bits 7:4 of 0x1A1.
    std::uint32_t GetCurrentDPMState(std::uint32_t controller) override;
    // The low byte of the state's SMU word reads 1.
    bool IsDpmStateActive(std::uint32_t controller, std::uint32_t state) override;
    bool LoadRLCMicroCode(bool force) override;
    // The engine clock stays as it is around the RLC load.
    bool SaveSCLK() override { return true; }
    void RestoreSCLK() override {}

protected:
    DPMReportSources ReadDPMReportSources() override;

private:
    // The device's SMC control while the SMC runs; else a Debug line naming the operation.
    CCalvikSMCControl* RunningSMC(const char* operation);
};
