#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pravik/device/controls/clock_control.h"

// The clock control of every device whose video BIOS carries the clock command tables: it sets
// and reads the engine and memory clocks by running those tables and takes the default clocks
// from the image's firmware information. The base getter of a device whose image is valid
// creates it; family clock controls derive from it. It also writes two text reports.
class CVANTABIOSClockControl : public CClockControl {
public:
    static constexpr std::size_t kInfoTextSize = 2048;

    using CClockControl::CClockControl;

    // Every step runs even when one before failed; each failure makes the result false.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    bool GetDefaultClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock) override;

    // The device's identity and apertures; the text stays until the next call.
    virtual const char* GetDeviceInfoText();
    // The default, current and PLL clocks of the image; the text stays until the next call.
    virtual const char* GetClockInfoText();

    // The GPU PLL's output frequency, from firmware information of revision 2.2 on.
    bool GetGPUPLLFreq(std::uint32_t* frequency);

private:
    // Runs the memory-clock table with the displays handled around it; false on any failure.
    bool ChangeMemoryClock(std::uint32_t memoryClockWord, ClockFlags flags);

    std::array<char, kInfoTextSize> m_szDeviceInfo{};
    std::array<char, kInfoTextSize> m_szClockInfo{};
};
