#include "pravik/platform/sim/ravo/lorvik_northbridge.h"

#include <memory>
#include <optional>
#include <unordered_map>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/register_block_space.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

constexpr PciLocation kNorthbridge{0, 0, 0, 0};
constexpr std::uint32_t kIndex = 0xE8;
constexpr std::uint32_t kData = 0xEC;
constexpr std::uint32_t kSystemStatus = 0;
constexpr std::uint32_t kFrequencyControl = 9 * 4;

class PlainStore final : public RegisterStore {
public:
    std::uint32_t Peek(std::uint32_t offset) override { return m_values[offset]; }
    void Poke(std::uint32_t offset, std::uint32_t value) override { m_values[offset] = value; }

private:
    std::unordered_map<std::uint32_t, std::uint32_t> m_values;
};

// A space whose writes are dropped: the registers while the index lacks its write enable.
class ReadOnlySpace : public IndexedSpace {
public:
    explicit ReadOnlySpace(IndexedSpace& space) : m_space(space) {}

    std::uint32_t Read(std::uint32_t address) override { return m_space.Read(address); }
    void Write(std::uint32_t /*address*/, std::uint32_t /*value*/) override {}

private:
    IndexedSpace& m_space;
};

class Northbridge : public LorvikNorthbridge, public RegisterBlock, public PciConfigBehaviour {
public:
    explicit Northbridge(Machine& machine)
        : m_machine(machine),
          m_switch(m_store, machine.Clock(), {kFrequencyControl, 1u << 1, kSystemStatus, 1u << 3},
                   kSwitchDelay),
          m_space(*this),
          m_readOnly(m_space),
          m_pair({kIndex, kData, 0x1FF, 0x200})
    {
        m_pair.AddSpace(0, m_readOnly);
        m_pair.AddSpace(1, m_space);
    }

    std::uint32_t Register(std::uint32_t index) override { return m_store.Peek(index * 4); }

    void SetRegister(std::uint32_t index, std::uint32_t value) override
    {
        Write(index * 4, value);
        m_machine.Clock().Advance(kSwitchDelay.ticks);
    }

    Handshake& SwitchOver() override { return m_switch; }

    bool Serves(std::uint32_t /*offset*/) const override { return true; }
    bool AnswersUnclaimed() const override { return true; }

    std::uint32_t Read(std::uint32_t offset) override
    {
        return m_switch.Serves(offset) ? m_switch.Read(offset) : m_store.Peek(offset);
    }

    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        if (m_switch.Serves(offset)) {
            m_switch.Write(offset, value);
        } else {
            m_store.Poke(offset, value);
        }
        Trace& trace = m_machine.GetTrace();
        if (trace.Enabled()) {
            trace.Append(platform::TraceText(true)
                             .Word("nb_mc")
                             .Word("WRITE")
                             .Hex("index", offset / 4)
                             .Hex("value", value)
                             .Text());
        }
    }

    std::optional<std::uint32_t> Read(PciBus& /*bus*/, std::uint16_t reg, unsigned width) override
    {
        if (width != 4 || !m_pair.Serves(reg)) {
            return std::nullopt;
        }
        return m_pair.Read(reg);
    }

    bool Write(PciBus& /*bus*/, std::uint16_t reg, unsigned width, std::uint32_t value) override
    {
        if (width != 4 || !m_pair.Serves(reg)) {
            return false;
        }
        m_pair.Write(reg, value);
        return true;
    }

private:
    Machine& m_machine;
    PlainStore m_store;
    Handshake m_switch;
    RegisterBlockSpace m_space;
    ReadOnlySpace m_readOnly;
    IndexDataPair m_pair;
};

}  // namespace

LorvikNorthbridge& LorvikNorthbridge::AttachTo(Machine& machine)
{
    auto northbridge = std::make_unique<Northbridge>(machine);
    Northbridge& kept = *northbridge;
    machine.Pci().Attach(kNorthbridge, std::move(northbridge));
    return kept;
}

}  // namespace pravik::sim
