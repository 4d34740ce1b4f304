#include "pravik/platform/sim/sim_tools_driver.h"

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_tools_endpoint.h"

namespace pravik::sim {

SimToolsDriver::SimToolsDriver(Machine& machine) : m_machine(machine), m_target(machine), m_server(m_target) {}

const std::string& SimToolsDriver::Path()
{
    static const std::string path = "\\\\?\\sim#gantrel#{1232175b-1c34-41fd-b101-342d47b828ac}";
    return path;
}

std::unique_ptr<platform::DeviceEndpoint> SimToolsDriver::Open(std::uint32_t* error)
{
    Trace& trace = m_machine.GetTrace();
    if (m_openError != 0) {
        *error = m_openError;
        trace.Append(platform::TraceText(trace.Enabled()).Word("gantrel OPEN -> failed").Dec("error", *error).Text());
        return nullptr;
    }
    trace.Append("gantrel OPEN");
    return std::make_unique<SimToolsEndpoint>(*this);
}

void SimToolsDriver::NoteClose()
{
    m_machine.GetTrace().Append("gantrel CLOSE");
}

std::uint32_t SimToolsDriver::Serve(std::uint32_t code, std::span<std::uint8_t> buffer)
{
    std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
    Trace& trace = m_machine.GetTrace();
    platform::tools::RequestNote note(trace.Enabled());
    std::uint32_t error = m_faults.CallError(code);
    if (error != 0) {
        note.request.Word("REQUEST").Hex("code", code);
        note.reply.Word("failed").Dec("error", error).Word("fault");
    } else {
        error = m_server.Serve(code, buffer, note);
        if (error == 0 && m_faults.AlterReply(code, buffer)) {
            note.reply.Word("fault");
        }
    }
    if (trace.Enabled()) {
        note.request.Hex("affinity", m_machine.Cpus().ThreadAffinity());
        trace.Append("gantrel " + note.request.Text() + " -> " + note.reply.Text());
    }
    return error;
}

}  // namespace pravik::sim
