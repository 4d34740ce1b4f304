/*
 * Models the SMC's firmware state behind its mailbox. The mailbox's memory holds the SMC's own
 * words, and a space routed over them watches the reset and clock words to start or stop the
 * firmware. A start shows in the program counter and in a flag in the SMC's RAM.
 */
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"

#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kOwnWordsEnd = 0x80000FFF;
constexpr std::uint32_t kBootDone = 1u << 7;
constexpr std::uint32_t kHeld = 1u << 0;
constexpr std::uint64_t kMessages = 0xFFFF;

Mailbox::Layout HirvaleMailbox()
{
    Mailbox::Layout layout{Byte(0x94), {Byte(0xA4)}, Byte(0x95)};
    layout.haltedWords = {VarrowPowerBlocks::kResetWord, VarrowPowerBlocks::kClockWord};
    return layout;
}

}  // namespace

// The SMC's own words: a write of the reset or clock word that leaves the SMC running starts
// its firmware, a reset stops it.
class VarrowPowerBlocks::OwnWordSpace : public IndexedSpace {
public:
    OwnWordSpace(IndexedStore& words, IndexedStore& ram, bool staysHalted)
        : m_words(words), m_ram(ram), m_staysHalted(staysHalted)
    {
    }

    std::uint32_t Read(std::uint32_t address) override { return m_words.Read(address); }
    void Write(std::uint32_t address, std::uint32_t value) override
    {
        // Stored first, because Follow decides from the stored words.
        m_words.Write(address, value);
        if (address == kResetWord || address == kClockWord) {
            Follow();
        }
    }
    // A started firmware has run past its entry point into its main loop.
    void Start()
    {
        m_words.Write(kProgramCounter, kMainLoop);
        m_ram.Write(kStartedFlag, m_ram.Read(kStartedFlag) | kHeld);
    }

private:
    void Follow()
    {
        // Reset wins over the clock. After a reset, the firmware starts once both hold bits are 0,
        // in whichever order they are cleared. The program counter check keeps a firmware already
        // past its entry point from starting again, so stopping the clock and releasing it leaves
        // the counter alone.
        if ((m_words.Read(kResetWord) & kHeld) != 0) {
            m_words.Write(kProgramCounter, 0);
        } else if ((m_words.Read(kClockWord) & kHeld) == 0 && !m_staysHalted &&
                   m_words.Read(kProgramCounter) < kEntryPoint) {
            Start();
        }
    }

    IndexedStore& m_words;
    IndexedStore& m_ram;
    bool m_staysHalted;
};

VarrowPowerBlocks::VarrowPowerBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
    : m_smc(gpu.AddBlock<Mailbox>(gpu, HirvaleMailbox())),
      m_ram(gpu.Blocks<VarrowSmcBlocks>().Space().Plain())
{
    RoutedSpace& space = gpu.Blocks<VarrowSmcBlocks>().Space();
    m_ownWords = std::make_unique<OwnWordSpace>(m_smc.Memory(), m_ram,
                                                gpu.Params().Bool("smc_stays_halted", false));
    space.Route(kResetWord, kOwnWordsEnd, *m_ownWords);
    space.Route(Svi2Interface::kCommand, Svi2Interface::kStatus, m_svi2);
    // Set from power-up, whether or not the firmware runs.
    m_ram.Write(kBootStatus, m_ram.Read(kBootStatus) | kBootDone);
    if (gpu.Params().Bool("smc_clock_stopped", false)) {
        m_smc.Memory().Write(kClockWord, kHeld);
    }
    if (gpu.Params().Bool("smc_running", false)) {
        // Calls Start directly, so neither a stopped clock nor "smc_stays_halted" prevents it.
        m_ownWords->Start();
    }
    ScriptSmcAnswers(m_smc, gpu.Params(), kMessages);
}

// Defined here because destroying m_ownWords needs the complete OwnWordSpace.
VarrowPowerBlocks::~VarrowPowerBlocks() = default;

}  // namespace pravik::sim
