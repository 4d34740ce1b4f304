#pragma once

#include <cstdint>

#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"

class CGVGraphicsDevice;

// The video PLLs of Gorvale-family GPUs: the video-decoder UPLL (role 0, registers 0x18D-0x195)
// and the video-encoder PLL (role 1, the same set in CG registers 0x600-0x607). Both run the
// Tamsel request/acknowledge sequence with a 2750 MHz VCO ceiling, 1000 polls for the first
// bypass acknowledge, a sleeping PLL woken with its reset held, and spread spectrum enabled by
// bits 1:0 of 0x194 reading 01. The register trace names every register by its role-0 index.
class CGVQVXPLLControl : public CTamselQVXPLLControl {
public:
    static constexpr std::uint8_t kDecoderRole = 0;
    static constexpr std::uint8_t kEncoderRole = 1;

    CGVQVXPLLControl(CGVGraphicsDevice* device, std::uint8_t role);

protected:
    void LogUpdate(std::uint32_t updateAsic) override;
    std::uint32_t ReadPLL(std::uint32_t reg) override;
    // A register outside the PLL's set is refused with an Error line.
    void WritePLL(std::uint32_t reg, std::uint32_t value) override;

private:
    // The CG register of a role-0 register; 0 outside the set.
    static std::uint32_t CGRegisterOf(std::uint32_t reg);
    void LogIdentity();

    CGVGraphicsDevice* m_gvDevice;
    std::uint8_t m_role;
};
