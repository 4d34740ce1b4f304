#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/calvik/calvik_gnb_dpm_control.h"

class CTezlinGraphicsDevice;

// The LCLK DPM of a Tezlin APU: eight LCLK F-states in SMU words 0x3FD00 + 20n (bits 15:8 the
// VID, 23:16 the DID, 31:24 valid when 1) and the control word 0x3FDC8 (bits 31:24 the enable
// byte). The SMU runs LCLK DPM on service 0x1E and stops it on 0x1F; 0x3F818 bit 2 tells it
// runs. A state is forced as on Calvik (0x3FDF0, services 0x1C and 0x1D).
class CTezlinGNBDPMControl : public CCalvikGNBDPMControl {
public:
    static constexpr std::uint32_t kFirstState = 0x3FD00;
    static constexpr std::uint32_t kStateStride = 20;
    static constexpr std::uint32_t kControl = 0x3FDC8;
    static constexpr std::uint32_t kCurrentState = 0x3FDCC;
    static constexpr std::uint32_t kForcedState = 0x3FDF0;
    static constexpr std::uint32_t kStatus = 0x3F818;
    static constexpr std::uint32_t kEnableService = 0x1E;
    static constexpr std::uint32_t kDisableService = 0x1F;

    explicit CTezlinGNBDPMControl(CTezlinGraphicsDevice* device);

    // Bit 2 of 0x3F818, read afresh.
    bool IsLCLKDPMEnabled() override;
    // The settings file of the Calvik keys, 31 lines.
    bool LoadConfiguration(std::string file) override;
    bool SaveConfiguration(std::string file) override;
    static const pravik::gnbdpm::FileLayout& FileLayout();

protected:
    std::uint32_t ApplyService(bool on) const override;
    // Through the Tezlin clock control and the DID codec.
    bool DividedMainPll(std::uint32_t did, std::uint32_t* clock) override;

private:
    CTezlinGraphicsDevice* m_pTezlinDevice;
};
