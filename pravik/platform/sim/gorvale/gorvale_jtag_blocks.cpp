#include "pravik/platform/sim/gorvale/gorvale_jtag_blocks.h"

#include <optional>

#include "pravik/platform/sim/blocks/jtag_port.h"

namespace pravik::sim {

namespace {

constexpr JtagPort::Layout kPort = {0x61 * 4, 0x62 * 4, 0x64 * 4, 0x65 * 4, 1u << 1};
constexpr std::uint32_t kFirstWordBits = 20;
constexpr std::uint32_t kWordBits = 24;
constexpr std::uint32_t kSetupReply = 0xC0DE0000;
constexpr std::uint32_t kDroppedBits = 0xA5A5A5A5;

// The next bits of the chain in the top bits of a word, the other bits from the pattern.
std::uint32_t ChainWord(const std::vector<bool>& chain, std::size_t& next, std::uint32_t bits)
{
    const std::uint32_t firstBit = 32 - bits;
    std::uint32_t word = kDroppedBits & ((1u << firstBit) - 1);
    for (std::uint32_t bit = firstBit; bit < 32; ++bit) {
        word |= std::uint32_t{chain[next++]} << bit;
    }
    return word;
}

constexpr std::uint32_t kDpmState = 486 * 4;
constexpr std::uint32_t kDpmStateStep = 1u << 4;
constexpr std::uint32_t kDpmStateField = 0xFu << 4;

}  // namespace

// The port, with the knob that moves the DPM state when a readout starts.
class GorvaleJtagPort : public JtagPort {
public:
    explicit GorvaleJtagPort(RegisterStore& registers) : JtagPort(kPort), m_registers(registers) {}

    void StepDpmStateInReadout(std::uint32_t readout)
    {
        m_readouts = 0;
        m_dpmStepReadout = readout;
    }

    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        JtagPort::Write(offset, value);
        if (offset != kPort.control || (value & 1) == 0) {
            return;
        }
        if (m_readouts++ == m_dpmStepReadout) {
            const std::uint32_t dpm = m_registers.Peek(kDpmState);
            m_registers.Poke(kDpmState,
                             (dpm & ~kDpmStateField) | ((dpm + kDpmStateStep) & kDpmStateField));
        }
    }

private:
    RegisterStore& m_registers;
    std::uint32_t m_readouts = 0;
    std::optional<std::uint32_t> m_dpmStepReadout;
};

GorvaleJtagBlocks::GorvaleJtagBlocks(GorvaleRegisterBlock& gpu, Machine&)
    : m_port(&gpu.AddBlock<GorvaleJtagPort>(gpu))
{
}

JtagPort& GorvaleJtagBlocks::Port()
{
    return *m_port;
}

void GorvaleJtagBlocks::StepDpmStateInReadout(std::uint32_t readout)
{
    m_port->StepDpmStateInReadout(readout);
}

void GorvaleJtagBlocks::ShiftOutChain(const std::vector<bool>& chain, std::uint32_t setupCommands)
{
    std::vector<std::uint32_t> replies;
    for (std::uint32_t command = 0; command < setupCommands; ++command) {
        replies.push_back(kSetupReply + command);
    }
    std::size_t next = 0;
    replies.push_back(ChainWord(chain, next, kFirstWordBits));
    while (chain.size() - next > kWordBits) {
        replies.push_back(ChainWord(chain, next, kWordBits));
    }
    replies.push_back(ChainWord(chain, next, static_cast<std::uint32_t>(chain.size() - next)));
    m_port->ScriptReplies(std::move(replies), kSetupReply);
}

}  // namespace pravik::sim
