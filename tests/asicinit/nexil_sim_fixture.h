#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/virtual_clock.h"

// The registers the ASIC-initialisation library's function sets wait on and program, as blocks
// of a simulated GPU: the graphics engine's idle bits (settling after a few reads), the video
// PLLs' handshakes, and the index spaces of the PCI Express port, root and link registers and
// of the SMC, with the port's link-speed change and the encoder PLL's status window.
namespace pravik::test {

// The PCI Express port registers: a write of the speed register (port register 0xA4, at
// 0x100100A4 on set D's boards) with bit 9 starts a speed change, which ends after a few reads
// of the register with bit 9 clear and bits 14:13 showing the target of the own function's
// link-control-2 word in the configuration mirror (dword 0x1022) less one.
class NexilPortSpace : public sim::IndexedSpace {
public:
    NexilPortSpace(std::function<std::uint32_t()> linkControl2, std::uint32_t readsToChange,
                   std::uint32_t speedRegister)
        : m_linkControl2(std::move(linkControl2)),
          m_readsToChange(readsToChange),
          m_speedRegister(speedRegister)
    {
    }

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;
    std::uint32_t SpeedChanges() const { return m_changes; }

private:
    std::function<std::uint32_t()> m_linkControl2;
    std::uint32_t m_readsToChange;
    std::uint32_t m_speedRegister;
    std::map<std::uint32_t, std::uint32_t> m_values;
    bool m_changing = false;
    std::uint32_t m_reads = 0;
    std::uint32_t m_changes = 0;
};

// The SMC space, and its status window at dwords 0x23C/0x23D: index 0x600 shows the encoder
// PLL's control (SMC 0xC0030600) with its acknowledge bits 31:30 set while the request bit 3
// is; index 0x605 shows the spread-spectrum status, bit 2 set while the load bit 6 is. Set D's
// multimedia clock-status registers (0xC05000A0 to 0xC05000E8) read ready (bit 0).
class NexilSmcSpace : public sim::IndexedSpace {
public:
    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override { m_values[address] = value; }
    std::uint32_t Window(std::uint32_t index) const;

private:
    std::map<std::uint32_t, std::uint32_t> m_values;
};

// The SAMU's indirect registers (behind 0x8800/0x8801): a write of register 1 with bit 5 wakes
// it, which register 0x52 shows in bit 1.
class NexilSamuSpace : public sim::IndexedStore {
public:
    void Write(std::uint32_t address, std::uint32_t value) override;
};

// The index/data pairs at dwords 0x02/0x03, 0x04/0x05 (link sides), 0x0C/0x0D (root),
// 0x0E/0x0F (port), 0x80/0x81 and 0x88/0x89 (SMC), 0x8800/0x8801 and 0x8802/0x8803 (SAMU) and
// 0x30E2/0x30E3 (the RLC's microcode RAM, its address moving on with each data access), and
// the SMC's status window, as one block. The port reads the mirror's link-control-2 word
// through the function given.
class NexilIndexSpaces : public sim::RegisterBlock {
public:
    NexilIndexSpaces(std::function<std::uint32_t()> linkControl2, std::uint32_t portBase);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    NexilPortSpace& Port() { return m_port; }
    sim::IndexedStore& Root() { return m_root; }
    sim::IndexedStore& Link(int side) { return side == 0 ? m_linkA : m_linkB; }
    NexilSmcSpace& Smc() { return m_smc; }
    NexilSamuSpace& Samu() { return m_samu; }
    sim::IndexedStore& RlcRam() { return m_rlcRam; }

private:
    sim::IndexDataPair* For(std::uint32_t offset) const;

    NexilPortSpace m_port;
    sim::IndexedStore m_root;
    sim::IndexedStore m_linkA;
    sim::IndexedStore m_linkB;
    NexilSmcSpace m_smc;
    NexilSamuSpace m_samu;
    sim::IndexedStore m_samuRegisters;
    sim::IndexedStore m_rlcRam;
    std::uint32_t m_window = 0;
    std::vector<std::unique_ptr<sim::IndexDataPair>> m_pairs;
};

// Adds the blocks to the GPU: what a board of each function set needs for a whole run; the port
// registers start at portBase behind their pair. Set D's boards (port base 0x10010000) also
// get the configuration mirror of set D: dwords 0x1000 to 0x10FF show the copy of the function
// that bits 7:5 of dword 0x144C select.
NexilIndexSpaces& AddNexilBlocks(sim::GpuRegisterModel& gpu, sim::VirtualClock& clock,
                                 std::uint32_t portBase = 0);
// Set D's configuration mirror of the board started last, null on other boards.
sim::BankedRegisters* NexilSetDMirror();

}  // namespace pravik::test
