/*
 * Builds the SMC register space and puts it behind both index/data pairs, so a word written
 * through one is read through the other. The start values go into the plain words first; the
 * dividers, the frequency counter and the ROM pair are then built on top. Those blocks consult
 * control words in the plain store, while accesses to the counter's count and the ROM pair are
 * routed to the blocks themselves.
 */
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

// The back end's pair moves on by a dword after each data access while 0x90 bit 0 is set.
constexpr IndexDataPair::Layout kFirstPair = {.index = 0x80 * 4,
                                              .data = 0x81 * 4,
                                              .addressMask = 0xFFFFFFFC,
                                              .increment = 4,
                                              .incrementControl = 0x90 * 4};
constexpr IndexDataPair::Layout kSecondPair = {0x82 * 4, 0x83 * 4, 0xFFFFFFFC};

constexpr std::uint32_t kSpllControl = 0xC0500140;
constexpr std::uint32_t kNotPosted = 1u << 3;

constexpr FrequencyCounter::Layout kCounter = {0xC05001C0, 0xC05001C4};
constexpr std::uint32_t kChannelKey = 32;

constexpr std::uint32_t kRomControl = 0xC0600000;
constexpr std::uint32_t kRomAccess = 1u << 1;
constexpr std::uint32_t kRomClosed = 0xFFFFFFFF;
constexpr std::uint32_t kRomIndex = 0xC0600010;
constexpr std::uint32_t kRomData = 0xC0600014;
constexpr std::uint64_t kRomAddress = 0xFE080000;
constexpr std::uint64_t kMaximumAddress = 0xFFFFFFFF;
constexpr std::uint64_t kSmcAddresses = 0xFFFFFFFF;

// ROM_INDEX/ROM_DATA: the index holds a byte address of the ROM, which each data read moves on
// by a dword. The data reads all ones while 0xC0600000 bit 1 has the ROM switched out.
class RomPair : public IndexedSpace {
public:
    // Keeps references only, so the ROM window and the register store must outlive the pair.
    RomPair(IndexedSpace& rom, IndexedSpace& registers) : m_rom(rom), m_registers(registers) {}

    std::uint32_t Read(std::uint32_t address) override
    {
        if (address == kRomIndex) {
            return m_address;
        }
        // Looked up at each data read, so switching the ROM in or out takes effect on the next
        // one.
        const bool open = (m_registers.Read(kRomControl) & kRomAccess) != 0;
        const std::uint32_t value = open ? m_rom.Read(m_address) : kRomClosed;
        // Moves on even when the ROM is switched out. With it switched in and the index at 0x100,
        // a data read returns the dword at 0x100 and leaves the index at 0x104.
        m_address += 4;
        return value;
    }
    void Write(std::uint32_t address, std::uint32_t value) override
    {
        // Writes to the data register are dropped; the ROM can't be changed from here.
        if (address == kRomIndex) {
            m_address = value;
        }
    }

private:
    IndexedSpace& m_rom;
    IndexedSpace& m_registers;
    std::uint32_t m_address = 0;
};

}  // namespace

VarrowSmcBlocks::VarrowSmcBlocks(VarrowRegisterBlock& gpu, Machine& machine)
{
    gpu.AddBlock<IndexDataPair>(kFirstPair).AddSpace(0, m_space);
    gpu.AddBlock<IndexDataPair>(kSecondPair).AddSpace(0, m_space);
    for (const auto& [address, value] : gpu.Params().Numbers("smc_registers", kSmcAddresses)) {
        // Keys are rounded down to their dword: 0xC0500142 sets the word at 0xC0500140.
        m_space.Plain().Write(address & ~3u, value);
    }
    if (gpu.Params().Bool("not_posted", false)) {
        // ORed in after the start values, so the other bits that "smc_registers" gave this word
        // survive.
        m_space.Plain().Write(kSpllControl, m_space.Plain().Read(kSpllControl) | kNotPosted);
    }
    AddDividers();
    AddCounter(gpu);
    AddRomPair(gpu, machine);
}

void VarrowSmcBlocks::AddDividers()
{
    m_dividers = std::make_unique<SmcClockDividers>(m_space, kDividerCount);
}

void VarrowSmcBlocks::AddCounter(VarrowRegisterBlock& gpu)
{
    FrequencyCounter::Clocks clocks;
    for (const auto& [key, clock] : gpu.Params().Numbers("observed_clocks", 2 * kChannelKey - 1)) {
        // Splits the key into select and channel: 37 is select 5 on channel 1 (37 % 32 and 37 /
        // 32). The largest key, 63, is select 31 on channel 1.
        clocks[{key % kChannelKey, key / kChannelKey}] = clock;
    }
    m_counter = std::make_unique<FrequencyCounter>(m_space.Plain(), kCounter, std::move(clocks));
    // Only the count register is routed; the counter's other register remains a plain word.
    m_space.Route(kCounter.count, kCounter.count, *m_counter);
}

void VarrowSmcBlocks::AddRomPair(VarrowRegisterBlock& gpu, Machine& machine)
{
    m_rom = std::make_unique<MemoryWindowSpace>(
        machine.Memory(), gpu.Params().Number("rom_address", kMaximumAddress, kRomAddress));
    m_romPair = std::make_unique<RomPair>(*m_rom, m_space.Plain());
    m_space.Route(kRomIndex, kRomData, *m_romPair);
}

}  // namespace pravik::sim
