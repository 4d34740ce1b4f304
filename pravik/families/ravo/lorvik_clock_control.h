#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/ravo/lorvik_spmclk_control.h"
#include "pravik/families/ravo/ulmar_clock_control.h"

// The clock control of the Lorvik parts (GPUs in the northbridge): the engine clock is set and
// read through the video BIOS, and read from the Gearlift (power-shifting) registers when DPM
// clocks are asked for while Gearlift is on; the memory clock is the side-port memory's.
// Without a side-port control (its creation failed) both clocks are the video BIOS's.
class CLorvikClockControl : public CUlmarClockControl {
public:
    explicit CLorvikClockControl(CGraphicsDevice* device);
    // With the side-port control given (none: the one whose creation failed).
    CLorvikClockControl(CGraphicsDevice* device,
                        std::unique_ptr<CLorvikSPMclkControl> spmclkControl);

    // The memory clock is changed only when the engine clock change (if any) succeeded; the out
    // clocks are read back either way.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;

    CLorvikSPMclkControl* GetSPMclkControl() const { return m_pSPMclkControl.get(); }

private:
    bool IsGearliftEnabled();
    bool GetGearliftEngineClock(std::uint32_t* clock);

    std::unique_ptr<CLorvikSPMclkControl> m_pSPMclkControl;
};
