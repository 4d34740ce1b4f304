#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "pravik/platform/sim/blocks/did_divider.h"
#include "pravik/platform/sim/blocks/frequency_counter.h"
#include "pravik/platform/sim/blocks/memory_window_space.h"
#include "pravik/platform/sim/blocks/routed_space.h"
#include "pravik/platform/sim/blocks/smc_clock_dividers.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The SMC's register space of a Varrow-family GPU, reached through the pairs 0x80/0x81 (moving
// on by a dword after each data access while bit 0 of 0x90 is set) and 0x82/0x83 (byte
// addresses): plain words but for the clock generator's DID dividers of SCLK,
// DCLK, VCLK, ECLK, ACLK and SAMCLK (DidDivider; current DIDs in 0xC05000B4 and 0xC05000B8),
// its frequency counter 0xC05001C0/0xC05001C4 (FrequencyCounter) and the ROM_INDEX/ROM_DATA
// pair 0xC0600010/0xC0600014 onto the expansion ROM (a byte address, moving on by a dword after
// every data read; the data reads all ones unless 0xC0600000 bit 1 switches the ROM in). 0xC0500140
// bit 3 (SPLL bypass) says the chip is not posted; the video BIOS ASIC-init table clears it.
//
// Parameters: "smc_registers" ({address: value} at start), "not_posted" (0xC0500140 bit 3 set at
// start; false), "observed_clocks" ({select, plus 32 for channel 1: clock in 10 kHz units} of
// the frequency counter), "rom_address" (the physical address the ROM pair reads, 0xFE080000).
class VarrowSmcBlocks : public VarrowBlockGroup {
public:
    static constexpr std::size_t kDividerCount = 6;
    enum DividedClock : std::size_t { kSclk, kDclk, kVclk, kEclk, kAclk, kSamclk };

    VarrowSmcBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    RoutedSpace& Space() { return m_space; }
    DidDivider& Divider(DividedClock clock) { return m_dividers->Divider(clock); }
    FrequencyCounter& Counter() { return *m_counter; }

private:
    void AddDividers();
    void AddCounter(VarrowRegisterBlock& gpu);
    void AddRomPair(VarrowRegisterBlock& gpu, Machine& machine);

    RoutedSpace m_space;
    std::unique_ptr<SmcClockDividers> m_dividers;
    std::unique_ptr<FrequencyCounter> m_counter;
    std::unique_ptr<MemoryWindowSpace> m_rom;
    std::unique_ptr<IndexedSpace> m_romPair;
};

}  // namespace pravik::sim
