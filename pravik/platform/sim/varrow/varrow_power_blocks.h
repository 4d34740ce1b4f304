#pragma once

#include <cstdint>
#include <memory>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/svi2_registers.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;

// What the power-state manager's Hirvale back end needs of a Varrow-family GPU's SMC: its RAM,
// 0x40000 bytes of big-endian words at the bottom of the SMC space (VarrowSmcBlocks' plain
// words); its own words from 0x80000000 (bit 0 of 0x80000000 holds it in reset, bit 0 of
// 0x80000004 stops its clock, 0x80000370 is its program counter); the boot status 0xC0000004,
// whose bit 7 says the boot ROM is done. Once a write leaves it out of reset with its clock
// running, the firmware starts: the program counter passes the entry point 0x20100 into the
// main loop at 0x20200 and the firmware sets bit 0 of RAM word 0x3F800; a reset puts the counter
// back to 0. The mailbox (message 0x94, response 0x95, argument 0xA4; a message clears the
// response) answers 1 unless a script says otherwise, and nothing while the SMC is in reset or its
// clock is stopped. The SVI2 registers 0xC020027C-0xC0200294 of the SMC space drive the regulators
// (Svi2Interface).
//
// Parameters: "smc_running" (the firmware runs at start; false), "smc_stays_halted" (the
// firmware never starts; false), "smc_clock_stopped" (the SMC's clock is stopped at start;
// false), "smc_answers" (ScriptSmcAnswers; the mailbox 0x96 answers them too).
class VarrowPowerBlocks : public VarrowBlockGroup {
public:
    static constexpr std::uint32_t kRamEnd = 0x40000;
    static constexpr std::uint32_t kResetWord = 0x80000000;
    static constexpr std::uint32_t kClockWord = 0x80000004;
    static constexpr std::uint32_t kProgramCounter = 0x80000370;
    static constexpr std::uint32_t kEntryPoint = 0x20100;
    static constexpr std::uint32_t kMainLoop = 0x20200;
    static constexpr std::uint32_t kStartedFlag = 0x3F800;
    static constexpr std::uint32_t kBootStatus = 0xC0000004;

    VarrowPowerBlocks(VarrowRegisterBlock& gpu, Machine& machine);
    ~VarrowPowerBlocks() override;

    Mailbox& Smc() { return m_smc; }
    // The RAM's words (bytes big-endian, the first byte highest).
    IndexedStore& Ram() { return m_ram; }
    // The SMC's own words from 0x80000000.
    IndexedStore& OwnWords() { return m_smc.Memory(); }
    Svi2Interface& Svi2() { return m_svi2; }

private:
    class OwnWordSpace;

    Mailbox& m_smc;
    IndexedStore& m_ram;
    std::unique_ptr<OwnWordSpace> m_ownWords;
    Svi2Interface m_svi2;
};

}  // namespace pravik::sim
