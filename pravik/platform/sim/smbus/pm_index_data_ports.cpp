/*
 * Models an index/data port pair over 256 byte registers. The index written last stays latched
 * across data accesses, so the same register can be read and written repeatedly without selecting
 * it again. Start values come from the machine file, and data accesses are traced when tracing is
 * on.
 */
#include "pravik/platform/sim/smbus/pm_index_data_ports.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

const ModelRegistration<PmIndexDataPorts> kRegistration("pm_index_data");

constexpr std::uint64_t kIndexPort = 0;

}  // namespace

PmIndexDataPorts::PmIndexDataPorts(const ModelSetup& setup) : m_trace(setup.machine.GetTrace())
{
    const std::string params = setup.where + ".params";
    CheckObject(setup.params, params, {"registers"});
    const std::string where = params + ".registers";
    for (const auto& [key, value] : ObjectOr(setup.params, "registers", params).items()) {
        // JSON object keys are strings, so the key is wrapped as a JSON value to pass through the
        // same number check as the values.
        const auto index = static_cast<std::uint8_t>(NumberAt(nlohmann::json(key), where, 0xFF));
        m_registers[index] = static_cast<std::uint8_t>(NumberAt(value, where + "." + key, 0xFF));
    }
}

std::uint64_t PmIndexDataPorts::Read(std::uint64_t offset, unsigned /*width*/)
{
    if (offset == kIndexPort) {
        return m_index;
    }
    Note("READ", m_registers[m_index]);
    return m_registers[m_index];
}

void PmIndexDataPorts::Write(std::uint64_t offset, unsigned /*width*/, std::uint64_t value)
{
    if (offset == kIndexPort) {
        // Keeping only the low byte bounds the index to the array: 0x12D selects 0x2D.
        m_index = static_cast<std::uint8_t>(value);
        return;
    }
    m_registers[m_index] = static_cast<std::uint8_t>(value);
    // Noted after the store, so the trace shows the byte kept, not the wider value written.
    Note("WRITE", m_registers[m_index]);
}

void PmIndexDataPorts::Note(const char* access, std::uint8_t value)
{
    if (m_trace.Enabled()) {
        m_trace.Append(platform::TraceText(true)
                           .Word("pm")
                           .Word(access)
                           .Hex("index", m_index)
                           .Hex("value", value)
                           .Text());
    }
}

}  // namespace pravik::sim
