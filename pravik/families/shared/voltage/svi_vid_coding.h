#pragma once

#include <cstdint>

// The VID coding of the APUs' serial voltage interface: VID 0 is 1.55 V in both modes; SVI2
// steps 6.25 mV over 8-bit VIDs (248 and above 0 V), the first generation 12.5 mV over 7-bit
// VIDs. The lines name "<owner>::SVID2Volt()" and "<owner>::Volt2SVID()".
namespace pravik::svi {

inline constexpr std::uint32_t kSvi2ZeroVid = 248;

// The volts of the VID, masked to the mode's width; SVI1 VIDs above lastSvi1Vid read 0 V (the
// families differ in where the first generation's scale ends).
double VoltsOfVid(const char* owner, bool svi2, std::uint32_t vid, std::uint32_t lastSvi1Vid);
// The VID nearest the volts, truncated to 10 uV (SVI2) or 100 uV units: 0 V gives the mode's
// zero VID (248, 0x7F), 1.55 V and above VID 0.
std::uint32_t VidOfVolts(const char* owner, bool svi2, double volts);

}  // namespace pravik::svi
