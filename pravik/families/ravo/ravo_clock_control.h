#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/vantabios_clock_control.h"

// The engine and memory clock control of the Ravo family's discrete chips: clocks are set and
// read through the video BIOS (the base), and while the chip's DPM runs a clock change is
// bracketed by switching DPM off, writing the new PLL settings into the DPM step and level the
// current profile uses, and switching DPM on again with a PLL re-latch. The clocks can also be
// read from the DPM registers of the current profile.
class CRavoClockControl : public CVANTABIOSClockControl {
public:
    explicit CRavoClockControl(CGraphicsDevice* device);

    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    // With IncludeDPMClocks while DPM runs, the clocks of the current DPM profile.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;

    // A text dump of the DPM registers; nothing when the file cannot be written.
    virtual void DumpDPMRegisters(const std::string& fileName);
    // False, DPM left on, when the current step is not in use.
    virtual bool SuspendDPM();
    virtual void UpdateDPMStep();
    // False when the chip does not confirm the restart or a re-latch in time.
    virtual bool ResumeDPM();
    virtual bool GetDPMEngineClock(std::uint32_t* clock);
    virtual bool GetDPMMemoryClock(std::uint32_t* clock);
    // The last valid profile register of 448, 449, 450 becomes the DPM index register; the
    // number of valid ones.
    std::uint32_t FindDPMIndexRegister();

    std::uint32_t GetDPMIndexRegister() const { return m_dpmIndexRegister; }

protected:
    bool IsDPMRunning();
    // The profile register that register 451's current profile names.
    std::uint32_t CurrentProfileRegister();
    // The DPM step the index register names; steps past the last are refused.
    bool CurrentStep(std::uint32_t* step, std::uint32_t* level);
    // Bounded; the Error line names the caller.
    bool WaitForBits(std::uint32_t reg, std::uint32_t bits,
                     const char* caller = "CRavoClockControl::ResumeDPM()");

    std::uint32_t m_dpmIndexRegister = 449;
    std::uint32_t m_referenceClock;
};
