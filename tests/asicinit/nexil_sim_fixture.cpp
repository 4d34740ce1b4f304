/*
 * Simulates the registers that the initialisation library polls, so that its waits end as they
 * would on a board. AddNexilBlocks puts the idle bits, the PLL handshakes and one index-space
 * block on a GPU model. That block sends each claimed byte offset to its index/data pair, which
 * passes it to the space behind, while the status window is computed from the SMC space's stored
 * control word. The port space fetches its target speed through a function that reads the GPU's
 * registers or, on set D, a mirror that must be added first.
 */
#include "tests/asicinit/nexil_sim_fixture.h"

#include <algorithm>
#include <iterator>

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/settling_bits.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kSpeedChange = 0x200;
// Register offsets in this file are in bytes: dword 0x1022 becomes 0x4088.
constexpr std::uint32_t kMirrorLinkControl2 = (0x1000 + 0x22) * 4;
constexpr std::uint32_t kSetDPortBase = 0x10010000;
constexpr std::uint32_t kQvnControl = 0xC0030600;
constexpr std::uint32_t kWindowIndex = 0x23C * 4;
constexpr std::uint32_t kWindowData = 0x23D * 4;

// Not owned, and replaced by each AddNexilBlocks call; usable only while that GPU's block lives.
sim::BankedRegisters* g_mirror = nullptr;

std::uint32_t Stored(const std::map<std::uint32_t, std::uint32_t>& values, std::uint32_t address)
{
    // Looks up without inserting, so an address never written reads 0 and the map stays unchanged.
    const auto found = values.find(address);
    return found == values.end() ? 0 : found->second;
}

}  // namespace

std::uint32_t NexilPortSpace::Read(std::uint32_t address)
{
    std::uint32_t value = Stored(m_values, address);
    // Only reads of the speed register during a change are counted. With a limit of 3, two reads
    // still show bit 9 and the third completes the change.
    if (address != m_speedRegister || !m_changing || ++m_reads < m_readsToChange) {
        return value;
    }
    const std::uint32_t target = m_linkControl2() & 0xF;
    value &= ~kSpeedChange;
    // A target of 3 stores 2 in bits 14:13, that is 0x4000. A target of 0 keeps the old speed, as
    // 0 - 1 would wrap to 3.
    if (target != 0) {
        value = (value & ~0x6000u) | ((target - 1) & 3u) << 13;
    }
    m_values[address] = value;
    m_changing = false;
    ++m_changes;
    return value;
}

void NexilPortSpace::Write(std::uint32_t address, std::uint32_t value)
{
    m_values[address] = value;
    // Writing bit 9 again during a change restarts the count; a write without it does not cancel
    // the change.
    if (address == m_speedRegister && (value & kSpeedChange) != 0) {
        m_changing = true;
        m_reads = 0;
    }
}

std::uint32_t NexilSmcSpace::Read(std::uint32_t address)
{
    static const std::uint32_t kClockStatus[] = {0xC05000A0, 0xC05000A8, 0xC05000B0, 0xC05000E0,
                                                 0xC05000E8};
    const std::uint32_t value = Stored(m_values, address);
    return std::find(std::begin(kClockStatus), std::end(kClockStatus), address) !=
                   std::end(kClockStatus)
               ? value | 1u
               : value;
}

void NexilSamuSpace::Write(std::uint32_t address, std::uint32_t value)
{
    sim::IndexedStore::Write(address, value);
    if (address == 1 && (value & 0x20u) != 0) {
        // Sets the awake bit and keeps the rest of 0x52. A later write of register 1 without bit 5
        // does not clear it.
        sim::IndexedStore::Write(0x52, Read(0x52) | 0x2u);
    }
}

std::uint32_t NexilSmcSpace::Window(std::uint32_t index) const
{
    const std::uint32_t control = Stored(m_values, kQvnControl);
    if (index == 0x600) {
        // The acknowledge follows the request at once: control 0x0B reads 0xC000000B, and 0x03
        // reads 0x03.
        return (control & 0x8u) != 0 ? control | 0xC0000000u : control & ~0xC0000000u;
    }
    return index == 0x605 && (control & 0x40u) != 0 ? 0x4u : 0;
}

NexilIndexSpaces::NexilIndexSpaces(std::function<std::uint32_t()> linkControl2,
                                   std::uint32_t portBase)
    : m_port(std::move(linkControl2), 3, portBase + 0xA4)
{
    // Both SMC pairs lead to one space, so a value written through 0x80/0x81 can be read through
    // 0x88/0x89.
    const std::pair<std::uint32_t, sim::IndexedSpace*> pairs[] = {
        {0x02, &m_linkA}, {0x04, &m_linkB}, {0x0C, &m_root},   {0x0E, &m_port},
        {0x80, &m_smc},   {0x88, &m_smc},   {0x8800, &m_samu}, {0x8802, &m_samuRegisters}};
    for (const auto& [index, space] : pairs) {
        auto pair = std::make_unique<sim::IndexDataPair>(
            sim::IndexDataPair::Layout{index * 4, (index + 1) * 4});
        pair->AddSpace(0, *space);
        m_pairs.push_back(std::move(pair));
    }
    auto ram = std::make_unique<sim::IndexDataPair>(
        sim::IndexDataPair::Layout{0x30E2 * 4, 0x30E3 * 4, 0xFFFFFFFF, 0, 1});
    ram->AddSpace(0, m_rlcRam);
    m_pairs.push_back(std::move(ram));
    Claim(kWindowIndex, kWindowData);
    for (const auto& pair : m_pairs) {
        ClaimAll(*pair);
    }
}

sim::IndexDataPair* NexilIndexSpaces::For(std::uint32_t offset) const
{
    for (const auto& pair : m_pairs) {
        if (pair->Serves(offset)) {
            return pair.get();
        }
    }
    return nullptr;
}

std::uint32_t NexilIndexSpaces::Read(std::uint32_t offset)
{
    if (offset == kWindowIndex) {
        return m_window;
    }
    // For gives null for an unknown offset, so this relies on being called for claimed offsets
    // only.
    return offset == kWindowData ? m_smc.Window(m_window) : For(offset)->Read(offset);
}

void NexilIndexSpaces::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == kWindowIndex) {
        m_window = value;
    } else if (offset != kWindowData) {
        For(offset)->Write(offset, value);
    }
}

NexilIndexSpaces& AddNexilBlocks(sim::GpuRegisterModel& gpu, sim::VirtualClock& clock,
                                 std::uint32_t portBase)
{
    constexpr sim::HandshakeDelay kFewReads{3, 0};
    // The graphics engines go idle, and the integrated parts' clock dividers are ready.
    for (const std::uint32_t status : {0x340Du, 0x360Du, 0x185u, 0x187u, 0x189u}) {
        gpu.AddBlock<sim::SettlingBits>(gpu, clock, sim::SettlingBits::Layout{status * 4, 0x1, 0x1},
                                        kFewReads);
    }
    // The UPLL of set A and of sets B and C: the handshake request bit 3 is acknowledged in
    // bits 31:30 of the control register.
    for (const std::uint32_t control : {0x18Du, 0x1C6u}) {
        gpu.AddBlock<sim::Handshake>(
            gpu, clock, sim::Handshake::Layout{control * 4, 0x8, control * 4, 0xC0000000u},
            kFewReads);
    }
    // Cleared first, so that a board without the mirror does not return the previous board's.
    g_mirror = nullptr;
    if (portBase != kSetDPortBase) {
        sim::RegisterStore& store = gpu;
        return gpu.AddBlock<NexilIndexSpaces>([&store] { return store.Peek(kMirrorLinkControl2); },
                                              portBase);
    }
    sim::BankedRegisters& mirror = gpu.AddBlock<sim::BankedRegisters>(
        gpu, sim::BankedRegisters::Layout{0x144C * 4, 0x1000 * 4, 0x100, 8, {5, 0x7}});
    g_mirror = &mirror;
    return gpu.AddBlock<NexilIndexSpaces>([&mirror] { return mirror.Peek(0, kMirrorLinkControl2); },
                                          portBase);
}

sim::BankedRegisters* NexilSetDMirror()
{
    return g_mirror;
}

}  // namespace pravik::test
