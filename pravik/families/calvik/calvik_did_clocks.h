#pragma once

#include "pravik/families/glent/glent_did_clocks.h"

// Where the GNB divider clocks of the Calvik APU keep their DIDs: the Glent registers with the
// current DIDs in MM 0x18A, the display clocks in MM 0x124 and ECLK in MM 0x188/0x189.
namespace calvik {

inline constexpr std::uint32_t kCurrentDids = 0x18A;
inline constexpr std::uint32_t kDisplayClocks = 0x124;
inline constexpr std::uint32_t kDisplayControlKept = 0xFFF1C0F0;
inline constexpr const char* kOwner = "CCalvikClockControl";

inline constexpr GlentDidClock kSclk = {
    "SCLK", "SetSCLKDivider", 0x180, 0, 0x181, 1u << 0, kCurrentDids, 8, 0x180, 0, false};
inline constexpr GlentDidClock kLclk = {
    "LCLK", "SetLCLKDivider", 0x182, 0, 0x183, 1u << 0, kCurrentDids, 0, 0x182, 0, false, kOwner};
inline constexpr GlentDidClock kDclk = {
    "DCLK", "SetDCLKDivider", 0x184, 0, 0x185, 1u << 0, kCurrentDids, 16, 0x184, 0, false};
inline constexpr GlentDidClock kVclk = {
    "VCLK", "SetVCLKDivider", 0x186, 0, 0x187, 1u << 0, kCurrentDids, 24, 0x186, 0, false};
inline constexpr GlentDidClock kEclk = {
    "ECLK", "SetECLKDivider", 0x188, 0, 0x189, 1u << 0, 0x188, 0, 0x188, 0, false};
inline constexpr GlentDidClock kDispclk =
    GlentDisplayDidClock("DISPCLK", "SetDISPCLKDivider", kDisplayClocks, 0, 1u << 19, 8,
                         kGlentDidOwner, kDisplayControlKept);
inline constexpr GlentDidClock kDprefclk = GlentDisplayDidClock(
    "DPREFCLK", "SetDPREFCLK", kDisplayClocks, 24, 1u << 20, 24, kOwner, kDisplayControlKept);

}  // namespace calvik
