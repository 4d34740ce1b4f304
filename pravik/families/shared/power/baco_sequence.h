#pragma once

#include <cstdint>
#include <span>

#include "pravik/device/controls/baco_control.h"

// A register of a BACO sequence set to a value, or changed in its bits (clear, then set).
struct BacoRegisterStep {
    std::uint32_t reg;
    bool write;
    std::uint32_t clear;
    std::uint32_t set;
};

constexpr BacoRegisterStep BacoWrite(std::uint32_t reg, std::uint32_t value)
{
    return {reg, true, 0, value};
}

constexpr BacoRegisterStep BacoChange(std::uint32_t reg, std::uint32_t clear, std::uint32_t set)
{
    return {reg, false, clear, set};
}

// A wait of a BACO sequence that timed out: its text. The operation that started the sequence
// catches it.
struct BacoTimeout {
    const char* text;
};

// What one family's BACO entry does besides the shared steps: the display block's bits set
// when it is stopped, the display registers before and after the 1 ms pause, and the gating
// and PLL steps after the shared ones.
struct BacoEntryLayout {
    std::uint32_t displayBlockSet;
    std::span<const BacoRegisterStep> displayBeforePause;
    std::span<const BacoRegisterStep> displayAfterPause;
    std::span<const BacoRegisterStep> gating;
    std::span<const BacoRegisterStep> plls;
};

class CBacoSequence;

// A test of the chip while it is off and the text its failure logs.
struct BacoCheck {
    int (CBacoSequence::*run)();
    const char* text;
};

// The steps of bus-active-chip-off that the discrete GPUs of the Tamsel generation (Kettar,
// Vimble and the Farvale family) share, each family's sequence listing its own registers as
// data: the BACO control register 5349 (bit 6 reads set while the chip is off) and its entry
// and exit handshakes, the switch of the engine clock to the PCIe reference with the SPLL lock
// wait, the bus preparation, and the write/read-back tests of what answers while the chip is
// off: the bus interface through the aperture and through the I/O ports, configuration space,
// and the registers of the powered-off chip.
class CBacoSequence : public CBacoControl {
public:
    // Milliseconds slept after the entry and after the exit.
    static constexpr std::uint32_t kSettleDelay = 5;

    using CBacoControl::CBacoControl;

    // The entry, whatever the three values.
    bool Enable2(std::uint32_t /*a*/, std::uint32_t /*b*/, std::uint32_t /*c*/) override
    {
        return Enable();
    }
    // Bit 31 of 5375 and bit 0 of 5397.
    bool Capable() override;
    bool Status() override;

    // The tests of the chip while it is off; each gives its misses.
    int TestApertureAccess();
    int TestPortAccess();
    int TestConfigAccess();
    int TestPoweredOffRegisters();
    // 1000 dwords of physical memory at the frame buffer read while the chip is off: a miss
    // when the read fails or a dword is not 0.
    int TestFrameBufferAccess();

protected:
    // Register steps, in order.
    void RunSteps(std::span<const BacoRegisterStep> steps);
    void Modify(std::uint32_t reg, std::uint32_t clear, std::uint32_t set);
    // The PCIe port's registers through the pair 14/15.
    std::uint32_t ReadPort(std::uint32_t index);
    void WritePort(std::uint32_t index, std::uint32_t value);
    // Configuration dwords of the device's function, through the platform service.
    std::uint32_t ReadConfig(std::uint32_t reg);
    void WriteConfig(std::uint32_t reg, std::uint32_t value);
    // The register's last value once its bits under the mask read the value; throws a
    // BacoTimeout with the text when they do not within the reads, 1 ms apart. The SPLL status
    // also leaves its last value on standard error.
    std::uint32_t WaitFor(std::uint32_t reg, std::uint32_t mask, std::uint32_t value,
                          const char* text, int reads = 1000);
    void WaitForBacoMode(bool on);
    void Sleep(std::uint32_t milliseconds);
    // A register written with a value and read back.
    bool WriteReadsBack(std::uint32_t reg, std::uint32_t value);

    // The PCI command register's decode bits set and bit 0 of port register 0xA4.
    void PrepareBus();
    // The configuration marker written to dword 67 and the marker bits 0x3F000 of the bus
    // control register 5393 read back; both stay in place.
    bool MarkBusInterface();
    // The entry: display controller 0 and its block stopped, the bus and gating settings, the
    // engine clock on the PCIe reference and the PLLs bypassed, then the request and its
    // handshake until the mode bit reads set. Throws a BacoTimeout when a wait times out.
    void Enter(const BacoEntryLayout& layout);
    // The exit requests, 23 ms apart, until the mode bit reads clear; throws a BacoTimeout.
    void LeaveBaco();
    // Runs the checks; each failed one logs prefix and its text on the Error stream. The sum
    // of their misses.
    int RunChecks(std::span<const BacoCheck> checks, const char* prefix);

private:
    void StopDisplays(const BacoEntryLayout& layout);
    void BypassClocksAndRequestEntry(const BacoEntryLayout& layout);
    // A register saved, written with a marker, read back, restored and read back; the misses.
    int MarkerTest(std::uint32_t reg);

    bool m_bCapable = false;
};
