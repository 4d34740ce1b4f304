#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/families/shared/apu/apu_did_dividers.h"
#include "pravik/families/shared/clocks/apu_clock_set.h"
#include "pravik/families/shared/clocks/no_dpm_monitor.h"

class CGraphicsDevice;

// A clock control of an APU whose SCLK and LCLK are DIDs behind the main PLL (TClockControl the
// Varrow design, TFamily the family's class with its DID codec), its lines under the family's
// class name: the PLL from its fuses, the DIDs read from 0xC05000B4 and written between waits,
// NCLK from the host bridge. SetClocks and GetClocks change and read SCLK alone.
template <class TFamily, class TClockControl>
class CApuMainPllClockControl : public CNoDPMMonitor<CApuClockSet<TClockControl>> {
public:
    // Byte 4 sets SCLK through the video BIOS, else SetSCLK; SCLK is read back at the end. The
    // memory clock is not used.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t /*memoryClock*/, std::uint32_t* /*memoryClockOut*/,
                   ClockFlags flags) override
    {
        const bool set = flags.FamilyFlag4 != 0
                             ? Noted(SetSCLKDirect(engineClock, flags), "SetSCLKDirect() failed.")
                             : Noted(this->SetSCLK(engineClock, flags), "SetSCLK() failed.");
        return ReadBackSCLK(engineClockOut) && set;
    }
    // SCLK into the engine clock; the memory clock is left as it is.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* /*memoryClock*/,
                   ClockGetFlags /*flags*/) override
    {
        if (!this->GetSCLK(engineClock)) {
            Error() << m_owner << ":GetClocks - GetSCLK() failed." << std::endl;
            return false;
        }
        return true;
    }

    // The DID is given back also when it does not decode.
    bool GetSCLKDivider(std::uint32_t* code, double* divisor) override
    {
        return pravik::apu_did::CurrentDid(*this->m_pDevice, m_owner, "SCLK", 8,
                                           &TFamily::DecodeDivider, code, divisor);
    }
    bool SetSCLKDivider(double divisor, bool roundToNearest) override
    {
        std::uint32_t did = 0;
        return TFamily::FindDivider(divisor, &did, roundToNearest) &&
               pravik::apu_did::WriteSclkDid(*this->m_pDevice, m_owner, this->m_statusPollLimit,
                                             did);
    }
    bool GetLCLKDivider(std::uint32_t* code, double* divisor) override
    {
        return pravik::apu_did::CurrentDid(*this->m_pDevice, m_owner, "LCLK", 0,
                                           &TFamily::DecodeDivider, code, divisor);
    }
    bool SetLCLKDivider(double divisor, bool roundToNearest) override
    {
        std::uint32_t did = 0;
        return TFamily::FindDivider(divisor, &did, roundToNearest) &&
               pravik::apu_did::WriteLclkDid(*this->m_pDevice, m_owner, this->m_statusPollLimit,
                                             did);
    }
    // D18F5x174: (bits 8:3 + 4) x 100 MHz, halved while bit 9 is set.
    bool GetNCLK(std::uint32_t* clock) override
    {
        *clock = pravik::apu_did::NorthbridgeClock(*this->m_pDevice);
        return true;
    }
    bool GetMAINPLLCLK(std::uint32_t* clock) override
    {
        return pravik::apu_did::MainPllClock(*this->m_pDevice, *this, m_owner, clock);
    }

    // The video BIOS engine clock.
    virtual bool SetSCLKDirect(std::uint32_t clock, ClockFlags flags)
    {
        std::uint32_t engine = 0;
        std::uint32_t memory = 0;
        return CVANTABIOSClockControl::SetClocks(clock, &engine, 0, &memory, flags);
    }

protected:
    CApuMainPllClockControl(CGraphicsDevice* device, const char* owner)
        : CNoDPMMonitor<CApuClockSet<TClockControl>>(device, owner, false), m_owner(owner)
    {
    }

    // A step of SetClocks: its Error line when it failed; done.
    bool Noted(bool done, const char* text)
    {
        if (!done) {
            Error() << m_owner << ":SetClocks - " << text << std::endl;
        }
        return done;
    }
    // SCLK into clock at the end of SetClocks.
    bool ReadBackSCLK(std::uint32_t* clock)
    {
        return Noted(this->GetSCLK(clock), "GetSCLK() failed.");
    }
    // The main PLL's clock over the divider the getter gives; an Error line for a clock of 0.
    bool DividedClock(const char* name, std::uint32_t* clock,
                      bool (TClockControl::*divider)(std::uint32_t*, double*))
    {
        if (!this->ClockOfDivider(m_owner, name, clock, divider)) {
            return false;
        }
        if (*clock == 0) {
            Error() << m_owner << "::Get" << name << "() - " << name << " = 0" << std::endl;
        }
        return true;
    }

private:
    const char* m_owner;
};
