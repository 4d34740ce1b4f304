#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/config_dword_function.h"
#include "pravik/platform/sim/blocks/dram_controller_banks.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/latest_select.h"
#include "pravik/platform/sim/blocks/settling_bits.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"

namespace pravik::sim {

// The DRAM controllers and the memory controller's registers of a Yarrel APU. The north bridge's
// function 1 at 0:18.1 holds the DCT select (0x10C, bits 2:1 the DCT bank that function 2 shows)
// among plain dwords; function 2 at 0:18.2 the four DCT banks (DramControllerBanks), each with a
// handshake whose acknowledge F2 0xF9C bit 22 follows a request in F2 0x69C bit 14. The memory
// controller's registers MC_SHARED_CHMAP and CHREMAP (MM 0x801-0x802), the arbiter (0x9D5-0xA04)
// and the crossbar (0xC8B-0xC8C) have six copies behind MC_CONFIG (MM 0x800: reads bits 5:4,
// writes a bit per copy in 3:0) and the MCD select (MM 0x828: reads bits 10:8, writes 5:0), the
// one written last in force. The idle bits 8-13 of MM 0x394 settle to 0 a few reads after a write.
//
// Every bank's F2 0xE00 reports the board's memory type in bits 31:28 unless "d18f2" gives it.
//
// Parameters: "d18f1" ({register: value}), "d18f2" ({register: value, or [a value per bank] from
// 0x600 up}), "d18f2_indexed" ({index: value or [a value per bank]}) and "mc_registers"
// ({dword index: value or [a value per copy]}).
class YarrelDramControllerBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kMcCopies = 6;

    YarrelDramControllerBlocks(YarrelRegisterBlock& gpu, Machine& machine);

    ConfigDwordFunction& Function1() { return *m_function1; }
    DramControllerBanks& Function2() { return *m_function2; }
    // The bank function 2 shows now.
    std::uint32_t SelectedBank() const;
    Handshake& OffsetSync() { return *m_offsetSync; }
    SettlingBits& Idle() { return *m_idle; }
    // A memory-controller register (dword index) of one copy.
    std::uint32_t PeekMc(std::uint32_t copy, std::uint32_t index);
    void PokeMc(std::uint32_t copy, std::uint32_t index, std::uint32_t value);

private:
    BankedRegisters& McBankOf(std::uint32_t index);
    void SeedFunction2(ModelParams& params, std::uint32_t memoryType);
    void SeedMc(ModelParams& params);

    ConfigDwordFunction* m_function1 = nullptr;
    DramControllerBanks* m_function2 = nullptr;
    Handshake* m_offsetSync = nullptr;
    SettlingBits* m_idle = nullptr;
    LatestSelect* m_select = nullptr;
    std::vector<BankedRegisters*> m_mcRegisters;
};

}  // namespace pravik::sim
