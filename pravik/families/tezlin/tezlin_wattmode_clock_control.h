#pragma once

#include <cstdint>

#include "pravik/device/controls/multimedia_wattmode_clock_control.h"

// The clocks of a Tezlin APU whose display driver runs the power states: the engine clock and
// the multimedia clocks are edited into every state of the device's power-state table, which
// is uploaded to the driver; engine clock changes then restart the driver's power-state
// handling. No clock register is programmed here.
class CTezlinWattmodeClockControl : public CMultiMediaWattmodeClockControl {
public:
    explicit CTezlinWattmodeClockControl(CGraphicsDevice* device);
    ~CTezlinWattmodeClockControl() override;

    // The boot clocks back (RestoreClocks) or the engine clock set, then the driver restarted;
    // false when a step fails. The memory clock is not applied and its out-value never
    // written; engineClockOut takes the engine clock on success only.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    // Not supported: false, nothing written.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    bool SetSCLK(std::uint32_t clock, ClockFlags flags) override;
    // The engine clock (0: kept) into every state; unless FamilyFlag2 keeps them, every state's
    // VDDC first becomes the highest of the boot table's non-boot states. The memory clock is
    // only logged. Uploads the table, no restart.
    bool SetWattmodeClocks(std::uint32_t engineClock, std::uint32_t memoryClock,
                           ClockFlags flags) override;
    // The five multimedia clocks (0: kept) into every state and the table uploaded; no restart.
    bool SetDriverMMClocks(std::uint32_t vclk, std::uint32_t dclk, std::uint32_t eclk,
                           std::uint32_t samclk, std::uint32_t aclk) override;

private:
    bool EditEngineClock(CWattmodeTable& table, std::uint32_t engineClock, ClockFlags flags);
};
