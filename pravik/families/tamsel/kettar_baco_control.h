#pragma once

#include <array>
#include <cstdint>

#include "pravik/families/shared/power/baco_sequence.h"

// Bus-active-chip-off of Kettar and Vimble GPUs: the entry stops display controller 0, sets the
// bus and gating registers, switches the clocks and PLLs to bypass and requests BACO on the
// control register 5349 (bit 6 reads set while the chip is off); write/read-back tests of the
// bus interface before the entry and while the chip is off prove what stays reachable. The exit
// reverses the request; with chip initialisation it also checks that the saved bus-interface
// registers survived. Waits that time out end the sequence they are in; every failure leaves
// an Error line.
class CKettarBacoControl : public CBacoSequence {
public:
    using CBacoSequence::CBacoSequence;

    bool Enable() override;
    bool Disable() override;
    bool DisableWithChipInit() override;

private:
    static constexpr std::size_t kSavedRegisterCount = 13;

    // What the entry saves and the exit checks or gives back.
    struct SaveRecord {
        std::array<std::uint32_t, kSavedRegisterCount> registers{};
        std::uint32_t portA0 = 0;
        std::uint32_t config26 = 0;
    };

    void SaveBusInterface();
    int CheckAfterExit();

    SaveRecord m_saved;
};
