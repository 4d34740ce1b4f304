#pragma once

#include <cstdint>

class CGraphicsDevice;

// An LCLK change of the APUs while LCLK DPM runs: DPM is switched off through the device's GNB
// DPM control, the DID goes into all eight LCLK F-states, DPM is switched on again. False
// without the control, or with "<owner>::SetLCLK() - ..." on the Error stream at the first step
// that fails (DPM then stays off).
bool SetLclkDidOfAllFstates(CGraphicsDevice& device, std::uint32_t did, const char* owner);
