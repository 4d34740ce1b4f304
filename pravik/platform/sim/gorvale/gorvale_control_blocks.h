#pragma once

#include <cstdint>
#include <map>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/pcie_link_port.h"
#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class Machine;

// The clock generator's frequency counter 0x19A: a write starts a count of the signal its
// bits 3:0 select (bit 16 the memory channel's second half); until it has been read a few
// times the count in bits 31:17 runs, then it reads the signal's clock (10 kHz units) times
// 1.27. The other bits are a plain register.
//
// Fault knob: never (the count runs on).
class ObservedClockCounter : public RegisterBlock {
public:
    // {select | channel << 4: clock in 10 kHz units}; a signal not listed counts 0.
    ObservedClockCounter(RegisterStore& store, std::map<std::uint32_t, std::uint32_t> clocks);

    void SetNever(bool never) { m_never = never; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    std::uint32_t SettledCount(std::uint32_t control) const;

    RegisterStore& m_store;
    std::map<std::uint32_t, std::uint32_t> m_clocks;
    bool m_never = false;
    std::uint32_t m_reads = 0;
};

// The blocks of the Gorvale controls' registers: the frequency counter 0x19A ("observed_clocks"),
// the inactive-CU masks 0x226F/0x2270 of each shader array (copy 2 x engine + array, by bits
// 16 and 8 of 0x200B; "inactive_cus" {copy: mask of 0x2270}), and the PCIe port's Gorvale speed
// control (0xA4: generation 2 and 3 enables in bits 0-1, change request bit 9, speed code in
// bits 14:13).
class GorvaleControlBlocks : public GorvaleBlockGroup {
public:
    GorvaleControlBlocks(GorvaleRegisterBlock& model, Machine& machine);

    ObservedClockCounter& ClockCounter() { return *m_counter; }
    BankedRegisters& InactiveCUs() { return *m_inactiveCUs; }

private:
    ObservedClockCounter* m_counter = nullptr;
    BankedRegisters* m_inactiveCUs = nullptr;
};

// The Gorvale PCIe port's speed control.
inline constexpr PcieLinkPort::Layout kGorvalePortLinkSpeed = {0xA4, 1u << 0, 1u << 9, 0x3u << 13,
                                                               1u << 1};

}  // namespace pravik::sim
