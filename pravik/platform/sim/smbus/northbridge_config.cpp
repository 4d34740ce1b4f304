/*
 * Puts indirect index/data registers and a hideable function 1 in front of the PCI configuration
 * space of bus 0 device 0. Two behaviours, one for each function, share a single NorthbridgeConfig
 * that holds the index latch and the 256 values. An indirect access first writes the index and
 * then reads or writes the data register. Function 1 depends on the enable bit in function 0's own
 * registers, looked up through the bus.
 */
#include "pravik/platform/sim/smbus/northbridge_config.h"

#include <memory>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

constexpr PciLocation kFunction0{0, 0, 0, 0};
constexpr PciLocation kFunction1{0, 0, 0, 1};
constexpr std::uint16_t kFunction1Enable = 0x4C;
constexpr std::uint16_t kIndex = 0xC8;
constexpr std::uint16_t kData = 0xCC;
constexpr std::uint32_t kWriteEnable = 0x100;

}  // namespace

class NorthbridgeFunction0 : public PciConfigBehaviour {
public:
    explicit NorthbridgeFunction0(std::shared_ptr<NorthbridgeConfig> config)
        : m_shared(config), m_config(*config)
    {
    }

    std::optional<std::uint32_t> Read(PciBus& /*bus*/, std::uint16_t reg, unsigned width) override
    {
        // Only whole dword accesses to the two registers are handled here; other widths and
        // offsets are declined.
        if (width != 4 || (reg != kIndex && reg != kData)) {
            return std::nullopt;
        }
        if (reg == kIndex) {
            return m_config.m_index;
        }
        // The cast drops the write-enable bit and everything above it, so index 0x11C reaches
        // register 0x1C.
        const auto index = static_cast<std::uint8_t>(m_config.m_index);
        m_config.Note("nb_index", "READ", "index", index, m_config.m_indexed[index]);
        return m_config.m_indexed[index];
    }

    bool Write(PciBus& /*bus*/, std::uint16_t reg, unsigned width, std::uint32_t value) override
    {
        if (width != 4 || (reg != kIndex && reg != kData)) {
            return false;
        }
        if (reg == kIndex) {
            m_config.m_index = value;
        } else if ((m_config.m_index & kWriteEnable) != 0) {
            const auto index = static_cast<std::uint8_t>(m_config.m_index);
            m_config.m_indexed[index] = value;
            m_config.Note("nb_index", "WRITE", "index", index, value);
        }
        // The access counts as handled even when the missing enable bit left the register
        // unchanged.
        return true;
    }

private:
    // Shared ownership keeps the config alive as long as either behaviour exists; m_config refers
    // to the same object.
    std::shared_ptr<NorthbridgeConfig> m_shared;
    NorthbridgeConfig& m_config;
};

class NorthbridgeFunction1 : public PciConfigBehaviour {
public:
    explicit NorthbridgeFunction1(std::shared_ptr<NorthbridgeConfig> config)
        : m_shared(config), m_config(*config)
    {
    }

    std::optional<std::uint32_t> Read(PciBus& bus, std::uint16_t reg, unsigned width) override
    {
        if (!Visible(bus)) {
            // Width 4 needs its own case because shifting a 32-bit one by 32 is undefined; width 2
            // gives 0xFFFF.
            return width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
        }
        const PciFunction* function = bus.Find(kFunction1);
        const std::uint32_t value = function != nullptr ? function->Read(reg, width) : 0xFFFFFFFFu;
        m_config.Note("nb_function1", "READ", "reg", reg, value);
        return value;
    }

    bool Write(PciBus& bus, std::uint16_t reg, unsigned /*width*/, std::uint32_t value) override
    {
        if (Visible(bus)) {
            m_config.Note("nb_function1", "WRITE", "reg", reg, value);
            // False leaves the write to function 1's ordinary registers, while true below swallows
            // it.
            return false;
        }
        return true;
    }

private:
    // Looked up on each access, so a change of the enable bit counts from the next one. Without a
    // function 0, function 1 stays hidden.
    static bool Visible(PciBus& bus)
    {
        const PciFunction* function0 = bus.Find(kFunction0);
        return function0 != nullptr && (function0->Read(kFunction1Enable, 4) & 1u) != 0;
    }

    std::shared_ptr<NorthbridgeConfig> m_shared;
    NorthbridgeConfig& m_config;
};

NorthbridgeConfig& NorthbridgeConfig::AttachTo(Machine& machine)
{
    // The constructor is private, which std::make_shared could not call, hence the plain new.
    const auto config = std::shared_ptr<NorthbridgeConfig>(new NorthbridgeConfig(machine));
    machine.Pci().Attach(kFunction0, std::make_unique<NorthbridgeFunction0>(config));
    machine.Pci().Attach(kFunction1, std::make_unique<NorthbridgeFunction1>(config));
    return *config;
}

void NorthbridgeConfig::Note(const char* what, const char* access, const char* key,
                             std::uint32_t at, std::uint32_t value)
{
    Trace& trace = m_machine.GetTrace();
    if (trace.Enabled()) {
        trace.Append(platform::TraceText(true)
                         .Word(what)
                         .Word(access)
                         .Hex(key, at)
                         .Hex("value", value)
                         .Text());
    }
}

}  // namespace pravik::sim
