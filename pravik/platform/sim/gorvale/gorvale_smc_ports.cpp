#include "pravik/platform/sim/gorvale/gorvale_smc_ports.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kPlainIndex = Byte(0x80);
constexpr std::uint32_t kPlainData = Byte(0x81);
constexpr std::uint32_t kIncrementingIndex = Byte(0x82);
constexpr std::uint32_t kIncrementingData = Byte(0x83);
constexpr std::uint32_t kAccessControl = Byte(0x8A);
constexpr std::uint32_t kPlainAutoIncrement = 1u << 0;
constexpr std::uint32_t kAutoIncrement = 1u << 8;
constexpr std::uint32_t kDwordAddress = ~3u;

constexpr std::uint32_t kMessage = Byte(0x8B);
constexpr std::uint32_t kResponse = Byte(0x8C);
constexpr std::uint32_t kArgument = Byte(0x221);
constexpr std::uint32_t kHaltedWords[] = {0x80000000, 0x80000004};

}  // namespace

GorvaleSmcPorts::GorvaleSmcPorts(RegisterStore& store, IndexedStore& memory)
    : m_store(store), m_memory(memory)
{
    Claim(kPlainIndex, kIncrementingData);
}

std::uint32_t& GorvaleSmcPorts::Latch(std::uint32_t dataOffset)
{
    return dataOffset == kPlainData ? m_plainIndex : m_incrementingIndex;
}

void GorvaleSmcPorts::MoveOn(std::uint32_t dataOffset)
{
    const std::uint32_t bit = dataOffset == kPlainData ? kPlainAutoIncrement : kAutoIncrement;
    if ((m_store.Peek(kAccessControl) & bit) != 0) {
        Latch(dataOffset) += 4;
    }
}

std::uint32_t GorvaleSmcPorts::Read(std::uint32_t offset)
{
    if (offset == kPlainIndex || offset == kIncrementingIndex) {
        return Latch(offset + 4);
    }
    const std::uint32_t value = m_memory.Read(Latch(offset) & kDwordAddress);
    MoveOn(offset);
    return value;
}

void GorvaleSmcPorts::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == kPlainIndex || offset == kIncrementingIndex) {
        Latch(offset + 4) = value;
        return;
    }
    const std::uint32_t address = Latch(offset) & kDwordAddress;
    m_memory.Write(address, m_writeFilter ? m_writeFilter(address, value) : value);
    MoveOn(offset);
}

Mailbox::Layout GorvaleSmcLayout()
{
    Mailbox::Layout layout{kMessage, {kArgument}, kResponse};
    layout.messageClearsResponse = false;
    layout.haltedWords.assign(std::begin(kHaltedWords), std::end(kHaltedWords));
    return layout;
}

}  // namespace pravik::sim
