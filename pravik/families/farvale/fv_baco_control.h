#pragma once

#include "pravik/families/shared/power/baco_sequence.h"

// Bus-active-chip-off of a Farvale GPU: the entry (after a pre-check of the bus interface) stops
// the displays, sets the bus and gating registers, switches the engine clock to the PCIe
// reference, bypasses the PLLs and requests BACO on 0x14E5 (bit 6 reads set while the chip is
// off); the checks of what answers while the chip is off follow, each failed one with its Error
// line. An entry that fails part way leaves BACO again and posts the chip. The exit reverses
// the request; with chip initialisation it also posts the chip and restores the link.
class CFVBacoControl : public CBacoSequence {
public:
    using CBacoSequence::CBacoSequence;

    bool Enable() override;
    // False when the mode bit does not clear within 1000 polls, 1 ms apart.
    bool Disable() override;
    // Disable, the post and the link restore writes; true when the first two succeeded.
    bool DisableWithChipInit() override;
};
