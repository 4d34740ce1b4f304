#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/smc_history_ring.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_ports.h"

namespace pravik::sim {

// The SMC of a Gorvale-family GPU: its memory through the two pairs of GorvaleSmcPorts, the
// mailbox of GorvaleSmcLayout, and a firmware header at 0x10000 whose words point to the blocks
// below. Messages 0x53/0x54 set and clear bit 0 of register 0x190 (CAC), 0x59/0x5A bit 0 of the
// dpm2Status word (Loadtrim). The DPM history ring at kHistory is written through Ring().
//
// Parameters: "smc_ram" ({address: value}, words of SMC memory after the header is laid out),
// "smc_answers" (the mailbox's answers by message, ScriptSmcAnswers).
class GorvaleSmcBlocks : public GorvaleBlockGroup {
public:
    static constexpr std::uint32_t kHeader = 0x10000;
    static constexpr std::uint32_t kVersion = 0x0001002A;
    static constexpr std::uint32_t kSoftRegisters = 0x20000;
    static constexpr std::uint32_t kStateTable = 0x21000;
    static constexpr std::uint32_t kFanTable = 0x22000;
    static constexpr std::uint32_t kHistory = 0x23000;
    static constexpr std::uint32_t kDpmCounters = 0x24000;
    static constexpr std::uint32_t kDpm2Status = 0x24100;
    static constexpr std::uint32_t kCacStatus = 0x24200;
    static constexpr std::uint32_t kThermalStatusA = 0x24300;
    static constexpr std::uint32_t kThermalStatusB = 0x24400;
    static constexpr std::uint32_t kPpmStatus = 0x24500;

    GorvaleSmcBlocks(GorvaleRegisterBlock& gpu, Machine& machine);

    Mailbox& Smc() { return m_smc; }
    IndexedStore& Memory() { return m_smc.Memory(); }
    SmcHistoryRing& Ring() { return m_ring; }
    GorvaleSmcPorts& Ports() { return m_ports; }
    // Sets or clears the halted bit of SMC word 0x80000000.
    void SetHalted(bool halted);

private:
    void LayOutHeader();

    Mailbox& m_smc;
    GorvaleSmcPorts& m_ports;
    SmcHistoryRing m_ring;
};

}  // namespace pravik::sim
