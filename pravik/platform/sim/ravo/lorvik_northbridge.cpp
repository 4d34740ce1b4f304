/*
 * Simulates registers reached through an index and a data dword in configuration space. A data
 * access goes from the bus through the pair to a space, then to the register block, which passes
 * the switch-over's offsets to a handshake and the others to a plain store. Starting values enter
 * below the traced write path and are settled by advancing the machine's clock. Registers are
 * numbered by dword outside and addressed by byte offset, four times the index, inside.
 */
#include "pravik/platform/sim/ravo/lorvik_northbridge.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/register_block_space.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/pci_config_model.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

constexpr PciLocation kNorthbridge{0, 0, 0, 0};
constexpr std::uint32_t kIndex = 0xE8;
constexpr std::uint32_t kData = 0xEC;
constexpr std::uint32_t kSystemStatus = 0;
// A byte offset within the register block, unlike kIndex and kData, which are offsets in
// configuration space.
constexpr std::uint32_t kFrequencyControl = 9 * 4;
constexpr std::uint32_t kLastIndex = 0x1FF;
constexpr const char* kModelName = "lorvik_northbridge";

class PlainStore final : public RegisterStore {
public:
    // operator[] inserts a zero for an offset not seen before, so a register never written reads
    // 0.
    std::uint32_t Peek(std::uint32_t offset) override { return m_values[offset]; }
    void Poke(std::uint32_t offset, std::uint32_t value) override { m_values[offset] = value; }

private:
    std::unordered_map<std::uint32_t, std::uint32_t> m_values;
};

// A space whose writes are dropped: the registers while the index lacks its write enable.
class ReadOnlySpace : public IndexedSpace {
public:
    explicit ReadOnlySpace(IndexedSpace& space) : m_space(space) {}

    // Reads pass through, so the write enable matters for writes alone.
    std::uint32_t Read(std::uint32_t address) override { return m_space.Read(address); }
    void Write(std::uint32_t /*address*/, std::uint32_t /*value*/) override {}

private:
    IndexedSpace& m_space;
};

// Has two faces: the Read and Write taking a PciBus face the configuration space, while those
// taking only an offset face the registers behind the pair.
class Northbridge : public LorvikNorthbridge, public RegisterBlock, public PciConfigBehaviour {
public:
    explicit Northbridge(const PciConfigSetup& setup)
        : m_machine(setup.machine),
          m_switch(m_store, m_machine.Clock(), {kFrequencyControl, 1u << 1, kSystemStatus, 1u << 3},
                   kSwitchDelay),
          m_space(*this),
          m_readOnly(m_space),
          m_pair({kIndex, kData, kLastIndex, kLastIndex + 1})
    {
        // A machine file can name this model on another function, so the location is checked
        // before anything is set up.
        if (setup.location.Key() != kNorthbridge.Key()) {
            throw MachineError(setup.where + ".model: " + kModelName +
                               " sits at bus 0 device 0 function 0");
        }
        // Index bit 9 chooses the space: 0x009 reaches register 9 with writes dropped, 0x209 the
        // same register with writes taking effect.
        m_pair.AddSpace(0, m_readOnly);
        m_pair.AddSpace(1, m_space);
        const std::string where = setup.where + ".params";
        CheckObject(setup.params, where, {"registers", "switch_over_fault"});
        // Runs before SetFault, so a switch-over among the starting registers is requested before
        // the configured fault is set.
        StartWith(NumberMap(ObjectOr(setup.params, "registers", where), where + ".registers",
                            kLastIndex));
        m_switch.SetFault(SwitchOverFault(setup.params, where));
    }

    std::uint32_t Register(std::uint32_t index) override { return m_store.Peek(index * 4); }

    Handshake& SwitchOver() override { return m_switch; }

    bool Serves(std::uint32_t /*offset*/) const override { return true; }
    bool AnswersUnclaimed() const override { return true; }

    std::uint32_t Read(std::uint32_t offset) override
    {
        // The handshake answers for its own registers because its status bit depends on the time
        // passed since the request.
        return m_switch.Serves(offset) ? m_switch.Read(offset) : m_store.Peek(offset);
    }

    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        // Stored first, then traced with the value as written; byte offset 36 is logged as index
        // 0x9.
        Store(offset, value);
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
        // Only whole dwords at the index or data register are answered; a byte or word access
        // returns empty, even at those registers.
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
    // A missing parameter means "none"; an unknown word throws with the parameter's path instead
    // of falling back to it.
    static Handshake::Fault SwitchOverFault(const nlohmann::json& params, const std::string& where)
    {
        const std::string fault = TextOr(params, "switch_over_fault", where, "none");
        if (fault == "never") {
            return Handshake::Fault::kNever;
        }
        if (fault == "stuck") {
            return Handshake::Fault::kStuck;
        }
        if (fault != "none") {
            throw MachineError(where + ".switch_over_fault: one of \"none\", \"never\", \"stuck\"");
        }
        return Handshake::Fault::kNone;
    }

    // Shared by traced writes and the untraced start, so both reach the handshake in the same way.
    void Store(std::uint32_t offset, std::uint32_t value)
    {
        if (m_switch.Serves(offset)) {
            m_switch.Write(offset, value);
        } else {
            m_store.Poke(offset, value);
        }
    }

    // The registers as the board starts with them, untraced: a switch-over they start has
    // settled when the machine starts.
    void StartWith(const std::map<std::uint32_t, std::uint32_t>& registers)
    {
        // The map yields ascending indices, so register 0 is stored before register 9, whatever
        // order the machine file lists them in.
        for (const auto& [index, value] : registers) {
            Store(index * 4, value);
        }
        // A starting value of 3 in register 9 has bit 1 set and requests a switch-over; moving the
        // clock on by the full 15000 ticks lets its delay run out. Without a request the clock is
        // left alone.
        if (m_switch.Requests() != 0) {
            m_machine.Clock().Advance(kSwitchDelay.ticks);
        }
    }

    // Members are initialised in this order: m_switch uses m_machine and m_store, and m_readOnly
    // refers to m_space, so reordering them would use members before they are constructed.
    Machine& m_machine;
    PlainStore m_store;
    Handshake m_switch;
    RegisterBlockSpace m_space;
    ReadOnlySpace m_readOnly;
    IndexDataPair m_pair;
};

const PciConfigModelRegistration<Northbridge> kRegistration(kModelName);

}  // namespace

LorvikNorthbridge& LorvikNorthbridge::AttachTo(Machine& machine, const nlohmann::json& params)
{
    // The cast succeeds because kModelName is registered for Northbridge. The name also serves as
    // the setup's where, so errors in the parameters begin with "lorvik_northbridge.params".
    return dynamic_cast<Northbridge&>(
        AttachPciConfigModel(kModelName, {machine, params, kNorthbridge, kModelName}));
}

}  // namespace pravik::sim
