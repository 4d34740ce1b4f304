#pragma once

#include <cstdint>
#include <optional>

#include "pravik/families/shared/power/baco_sequence.h"

// Bus-active-chip-off of a Gorvale GPU on BACO_CNTL 0x14E5 (bit 6 reads set while the chip is
// off), every step narrated on standard output. The entry can shut the display hardware off
// first, narrows the PCIe link to one lane, moves the clocks off the PLLs, can choose the bus
// interface's clock source, and powers the core off; the exit powers it on, waits for the
// power goods and the reset of the bus interface, and widens the link again. Options of
// Enable2 stay for later calls; the skip flag covers both link changes.
//
// Failed checks (link width, config done, a bounded wait) print their line and make the
// operation's result false; the count starts again with every flow. A wait of the entry that
// times out, or a display controller that does not stop, ends the entry there.
class CGVBacoControl : public CBacoSequence {
public:
    using CBacoSequence::CBacoSequence;

    // bifClk: 0 XTALIN, 1 XO_IN (unchanged), 2 XO_IN2; dispMacroOff: shut the displays off
    // first; skipPcie: leave the link width alone on entry and exit.
    bool Enable2(std::uint32_t bifClk, std::uint32_t dispMacroOff, std::uint32_t skipPcie) override;
    // Enable2 with XO_IN and the displays left on; the skip flag stays.
    bool Enable() override;
    bool Disable() override;
    // Disable, the post and the link state taken at the last entry written back; true when the
    // first two succeeded.
    bool DisableWithChipInit() override;
    // Bit 5 of 0x14D7.
    bool Capable() override;
    // Microseconds since the exit switched the regulators on (wrapping; from time stamp 0
    // before any exit).
    std::uint32_t GetTimeElaspedAfterFREnON() override;

private:
    struct LinkSnapshot {
        std::uint32_t linkControl;  // port register 0xA0
        std::uint32_t configLink;   // configuration dword 0x1A
    };

    void EnterBaco();
    void ExitBaco(std::uint32_t configDoneRetries);
    void SwitchClocksToBypass();
    void SelectBifClock(std::uint32_t source);
    void PollMasterEnableState();
    void ShutOffEncoder(std::uint32_t n);
    void StopDisplayController(std::uint32_t n);
    void BIF_shutoff_1x();
    void BIF_poweron_16x();
    void AwaitPowerGood();
    void AwaitConfigDone(std::uint32_t retries);

    // BACO_CNTL's bits under the mask set to the value, read back until they show it (1000
    // more reads 1 ms apart, each printed); nothing is reported when they never do.
    void SetBacoCntl(std::uint32_t mask, std::uint32_t value);
    // The register's value once its bits under the mask read the value, within 1000 reads 1 ms
    // apart; on a time-out the Error line naming what was awaited and one more error.
    std::optional<std::uint32_t> Await(std::uint32_t reg, std::uint32_t mask, std::uint32_t value,
                                       const char* what);
    // BACO_CNTL's bits set in *control, the last read, or awaited; *control takes the read.
    bool AwaitFrom(std::uint32_t* control, std::uint32_t bits, const char* what);
    // Await, ending the entry (a BacoTimeout) on a time-out.
    std::uint32_t Require(std::uint32_t reg, std::uint32_t mask, std::uint32_t value,
                          const char* what);
    std::uint32_t m_errorCount = 0;
    std::uint32_t m_bifClk = 1;
    std::uint32_t m_dispMacroOff = 0;
    std::uint32_t m_skipPcie = 0;
    std::uint32_t m_exitSeconds = 0;
    std::uint32_t m_exitMicroseconds = 0;
    std::optional<LinkSnapshot> m_link;
};
