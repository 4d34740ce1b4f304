#pragma once

#include <array>
#include <cstdint>

#include "pravik/device/controls/baco_control.h"

// Bus-active-chip-off of Kettar and Vimble GPUs: the entry stops display controller 0, sets the
// bus and gating registers, switches the clocks and PLLs to bypass and requests BACO on the
// control register 5349 (bit 6 reads set while the chip is off); write/read-back tests of the
// bus interface before the entry and while the chip is off prove what stays reachable. The exit
// reverses the request; with chip initialisation it also checks that the saved bus-interface
// registers survived. Waits that time out end the sequence they are in; every failure leaves
// an Error line.
class CKettarBacoControl : public CBacoControl {
public:
    // Milliseconds slept after the entry and after the exit.
    static constexpr std::uint32_t kSettleDelay = 5;

    using CBacoControl::CBacoControl;

    bool Enable2(std::uint32_t /*a*/, std::uint32_t /*b*/, std::uint32_t /*c*/) override
    {
        return Enable();
    }
    bool Enable() override;
    bool Disable() override;
    bool DisableWithChipInit() override;
    // Bit 31 of 5375 and bit 0 of 5397.
    bool Capable() override;
    bool Status() override;

private:
    static constexpr std::size_t kSavedRegisterCount = 13;

    // What the entry saves and the exit checks or gives back.
    struct SaveRecord {
        std::array<std::uint32_t, kSavedRegisterCount> registers{};
        std::uint32_t portA0 = 0;
        std::uint32_t config26 = 0;
    };

    void PrepareBus();
    void SaveBusInterface();
    bool TestBusBeforeEntry();
    void Enter();
    void StopDisplays();
    void SetBusAndGating();
    void BypassClocksAndRequestBaco();
    int TestAccessWhileOff();
    int TestApertureAccess();
    int TestPortAccess();
    int TestConfigAccess();
    int TestPoweredOffRegisters();
    int CheckAfterExit();

    // A register written with a value and read back.
    bool WriteReadsBack(std::uint32_t reg, std::uint32_t value);
    // A register saved, written with a marker, read back, restored and read back; the misses.
    int MarkerTest(std::uint32_t reg);
    void Modify(std::uint32_t reg, std::uint32_t clear, std::uint32_t set);
    std::uint32_t ReadPort(std::uint32_t index);
    void WritePort(std::uint32_t index, std::uint32_t value);
    std::uint32_t ReadConfig(std::uint32_t reg);
    void WriteConfig(std::uint32_t reg, std::uint32_t value);
    // The register's last value once its bits under the mask read the value; throws a timeout
    // with the text when they do not within the reads, 1 ms apart.
    std::uint32_t WaitFor(std::uint32_t reg, std::uint32_t mask, std::uint32_t value,
                          const char* text, int reads = 1000);
    void WaitForBacoMode(bool on);
    void Sleep(std::uint32_t milliseconds);

    bool m_bCapable = false;
    SaveRecord m_saved;
};
