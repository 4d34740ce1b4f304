#pragma once

#include <cstdint>

inline constexpr const char* kGlentDidOwner = "CGlentClockControl";
inline constexpr std::uint32_t kGlentDisplayControlKept = 0xFE01C0F0;

// Where a GNB divider clock of the Glent APU keeps its DID (dword indices): the register a change
// writes (the code at bits codeShift), its done bit, the field that reads the DID now in use and
// the field its status word tests.
struct GlentDidClock {
    const char* name;
    // The operation whose wait texts name it ("SetSCLKDivider").
    const char* setter;
    std::uint32_t control;
    unsigned codeShift;
    std::uint32_t done;
    std::uint32_t doneBit;
    std::uint32_t current;
    unsigned currentShift;
    std::uint32_t statusDid;
    unsigned statusDidShift;
    // The display clocks wait 1 us after each re-read of the done bit.
    bool display;
    // The class the wait texts name.
    const char* timeoutOwner = kGlentDidOwner;
    // The display clocks' control register bits their change keeps (the rest are cleared, then
    // bits 7:4 and 16 set).
    std::uint32_t displayControlKept = kGlentDisplayControlKept;
};

// A display clock: one register holds its code, its done bit and its DIDs.
constexpr GlentDidClock GlentDisplayDidClock(const char* name, const char* setter,
                                             std::uint32_t reg, unsigned codeShift,
                                             std::uint32_t doneBit, unsigned didShift,
                                             const char* owner = kGlentDidOwner,
                                             std::uint32_t kept = kGlentDisplayControlKept)
{
    return {name,     setter, reg,      codeShift, reg,   doneBit, reg,
            didShift, reg,    didShift, true,      owner, kept};
}

namespace glent {

inline constexpr std::uint32_t kDidBits = 0x7F;
inline constexpr std::uint32_t kCurrentDids = 0x188;
inline constexpr std::uint32_t kDisplayClocks = 0x127;

inline constexpr GlentDidClock kSclk = {
    "SCLK", "SetSCLKDivider", 0x180, 0, 0x181, 1u << 0, kCurrentDids, 8, 0x180, 0, false};
inline constexpr GlentDidClock kLclk = {
    "LCLK", "SetLCLKDivider", 0x182, 0, 0x183, 1u << 0, kCurrentDids, 0, 0x182, 0, false};
inline constexpr GlentDidClock kDclk = {
    "DCLK", "SetDCLKDivider", 0x184, 0, 0x185, 1u << 0, kCurrentDids, 16, 0x184, 0, false};
inline constexpr GlentDidClock kVclk = {
    "VCLK", "SetVCLKDivider", 0x186, 0, 0x187, 1u << 0, kCurrentDids, 24, 0x186, 0, false};
inline constexpr GlentDidClock kDispclk =
    GlentDisplayDidClock("DISPCLK", "SetDISPCLKDivider", kDisplayClocks, 0, 1u << 19, 8);
inline constexpr GlentDidClock kDprefclk =
    GlentDisplayDidClock("DPREFCLK", "SetDPREFCLK", kDisplayClocks, 24, 1u << 20, 24);

}  // namespace glent
