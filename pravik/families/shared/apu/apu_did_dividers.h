#pragma once

#include <cstdint>

class CClockControl;
class CGraphicsDevice;

// The GNB dividers of the APUs from Tezlin on, in the SMU-indirect space: SCLK (DID control
// 0xC050008C, status 0xC0500090) and LCLK (0xC0500094, 0xC0500098) behind the main PLL, whose
// clock comes from the PLL fuses 0xC0500000 and is checked against its operating frequency
// 0xE0003020; the DIDs in force in 0xC05000B4 (LCLK 6:0, SCLK 14:8). The lines name the owner's
// class; the waits re-read the status back to back up to the poll limit.
namespace pravik::apu_did {

using DecodeFunction = bool (*)(std::uint32_t code, double* divisor);

// Status reads until bit 0 sets; false when the re-reads reach the limit (that last value is
// not looked at).
bool PollDivider(CGraphicsDevice& device, std::uint32_t status, std::uint32_t limit);
// The SCLK DID written: bit 8 cleared, a wait, the DID, a wait; false with the timeout line.
bool WriteSclkDid(CGraphicsDevice& device, const char* owner, std::uint32_t limit,
                  std::uint32_t did);
// The LCLK DID written between waits; a pending request (bit 8) is first taken back to the DID
// in force.
bool WriteLclkDid(CGraphicsDevice& device, const char* owner, std::uint32_t limit,
                  std::uint32_t did);
// The fuses' multiplier (16 + bits 6:1 while bit 0 is set, else 16) times the control's REFCLK.
bool MainPllClock(CGraphicsDevice& device, CClockControl& control, const char* owner,
                  std::uint32_t* clock);
// D18F5x174: (bits 8:3 + 4) x 100 MHz, halved while bit 9 is set.
std::uint32_t NorthbridgeClock(CGraphicsDevice& device);
// The DID in force at bit low of 0xC05000B4, stored also when it does not decode; then the
// owner's "Get<name>Divider() - failed to decode divider" line.
bool CurrentDid(CGraphicsDevice& device, const char* owner, const char* name, unsigned low,
                DecodeFunction decode, std::uint32_t* code, double* divisor);

}  // namespace pravik::apu_did
