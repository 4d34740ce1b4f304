#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"

#include "pravik/platform/sim/blocks/smc_mailbox.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kCacRegister = 0x190 * 4;
constexpr std::uint32_t kOn = 1u << 0;
constexpr std::uint32_t kHaltedWord = 0x80000000;
constexpr std::uint64_t kSmcAddresses = 0xFFFFFFFF;
constexpr std::uint64_t kMessages = 0xFFFFFFFF;

constexpr std::uint32_t kMessageCacOn = 0x53;
constexpr std::uint32_t kMessageCacOff = 0x54;
constexpr std::uint32_t kMessageLoadtrimOn = 0x59;
constexpr std::uint32_t kMessageLoadtrimOff = 0x5A;

// The header's words by byte: the blocks they point to.
struct HeaderWord {
    std::uint32_t byte;
    std::uint32_t value;
};
constexpr HeaderWord kHeaderWords[] = {
    {0x00, GorvaleSmcBlocks::kVersion},        {0x0C, GorvaleSmcBlocks::kSoftRegisters},
    {0x10, GorvaleSmcBlocks::kStateTable},     {0x14, GorvaleSmcBlocks::kFanTable},
    {0x28, GorvaleSmcBlocks::kHistory},        {0x2C, GorvaleSmcBlocks::kDpmCounters},
    {0x34, GorvaleSmcBlocks::kDpm2Status},     {0x3C, GorvaleSmcBlocks::kCacStatus},
    {0x40, GorvaleSmcBlocks::kThermalStatusA}, {0x44, GorvaleSmcBlocks::kThermalStatusB},
    {0x4C, GorvaleSmcBlocks::kPpmStatus},
};

}  // namespace

GorvaleSmcBlocks::GorvaleSmcBlocks(GorvaleRegisterBlock& gpu, Machine& /*machine*/)
    : m_smc(gpu.AddBlock<Mailbox>(gpu, GorvaleSmcLayout())),
      m_ports(gpu.AddBlock<GorvaleSmcPorts>(gpu, m_smc.Memory())),
      m_ring(m_smc.Memory(), kHistory, SmcHistoryRing::kGorvaleShape)
{
    LayOutHeader();
    for (const auto& [address, value] : gpu.Params().Numbers("smc_ram", kSmcAddresses)) {
        Memory().Write(address & ~3u, value);
    }
    ScriptSmcAnswers(m_smc, gpu.Params(), kMessages);
    m_smc.SetChanges(kMessageCacOn, {{kCacRegister, kOn, 0}});
    m_smc.SetChanges(kMessageCacOff, {{kCacRegister, 0, kOn}});
    m_smc.SetMemoryChanges(kMessageLoadtrimOn, {{kDpm2Status, kOn, 0}});
    m_smc.SetMemoryChanges(kMessageLoadtrimOff, {{kDpm2Status, 0, kOn}});
}

void GorvaleSmcBlocks::LayOutHeader()
{
    for (const HeaderWord& word : kHeaderWords) {
        Memory().Write(kHeader + word.byte, word.value);
    }
}

void GorvaleSmcBlocks::SetHalted(bool halted)
{
    Memory().Write(kHaltedWord, halted ? kOn : 0);
}

}  // namespace pravik::sim
