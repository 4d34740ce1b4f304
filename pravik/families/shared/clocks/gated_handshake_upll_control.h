#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/handshake_upll_control.h"

// The decoder PLL control of the Lorvik integrated parts: the Ulmar control with the decoder's
// clock gating, a mode in 15660 bits 1:0 and six gating fields in 15658.
//
// Flags: 0x2 mode 01, 0x4 mode 00 (before 0x2); 0x8 the value the selected fields take (all
// ones, else all zeros); 0x10 all of bits 13:0 at that value, after the single fields; fields
// 0x20 bits 2:0, 0x40 bits 13:12, 0x80 bit 11, 0x100 bits 5:3, 0x200 bits 8:6, 0x400 bits 10:9.
class CLorvikQVXPLLControl : public CUlmarQVXPLLControl {
public:
    using CUlmarQVXPLLControl::CUlmarQVXPLLControl;

    bool SetQVXClockGating(std::uint32_t flags) override;
    // The mode flag and the fields that are not all zero; 0x8 and 0x10 are never reported.
    bool GetQVXClockGating(std::uint32_t* flags) override;
};
