/*
 * Installs a simulated machine for the process and answers questions about what happened on it by
 * reading its trace and the tool's log back as text. InstallTestMachine must come first, since it
 * opens the trace and sets the log's verbosity. The queries keep no state: each call reads the
 * file again from its start, and fromLine is an index into the lines of the whole trace.
 */
#include "tests/support/sim_machine.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "pravik/base/tool_log.h"
#include "pravik/platform/sim/sim_backend.h"

namespace pravik::test {

sim::Machine& InstallTestMachine(const nlohmann::json& description)
{
    // A shipped machine's name would share its named mutexes with every process that runs it.
    nlohmann::json own = description;
    if (own.is_object()) {
        own.erase("name");
    }
    auto machine = sim::Machine::FromJson(own);
    // The move into InstallMachine empties the pointer, so the reference is taken beforehand.
    sim::Machine& installed = *machine;
    installed.GetTrace().Open("sim.trace");
    if (!sim::InstallMachine(std::move(machine))) {
        throw std::logic_error("a platform back end was already chosen");
    }
    CToolLog::Instance()->SetVerbosity(4);
    CToolLog::Instance()->SetTimestamp(false);
    return installed;
}

std::vector<std::uint32_t> RegisterWrites(std::uint32_t index, std::size_t fromLine)
{
    char offset[40];
    // The trace gives byte offsets, so dword index 0x97 is searched as " offset=0x25C value=". The
    // text after the number keeps 0x25C from also matching 0x25C0.
    std::snprintf(offset, sizeof offset, " offset=0x%X value=", index * 4);
    std::vector<std::uint32_t> values;
    const std::vector<std::string> trace = TraceLines();
    for (std::size_t i = fromLine; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        if (line.find(offset) != std::string::npos && line.find(" WRITE ") != std::string::npos) {
            values.push_back(static_cast<std::uint32_t>(
                std::stoul(line.substr(line.find(offset) + std::strlen(offset)), nullptr, 16)));
        }
    }
    return values;
}

std::size_t RegisterReads(std::uint32_t index, std::size_t fromLine)
{
    char offset[40];
    std::snprintf(offset, sizeof offset, " offset=0x%X ", index * 4);
    const std::vector<std::string> trace = TraceLines();
    std::size_t reads = 0;
    for (std::size_t i = fromLine; i < trace.size(); ++i) {
        if (trace[i].find(offset) != std::string::npos &&
            trace[i].find(" READ ") != std::string::npos) {
            ++reads;
        }
    }
    return reads;
}

std::vector<std::string> LinesOf(const std::string& file, const std::string& containing)
{
    // Trace lines still buffered would be missing from the file read below.
    sim::Trace::FlushAll();
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find(containing) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> LoggedRegisterTrace()
{
    std::vector<std::string> trace;
    for (const std::string& line : LogLines("REG")) {
        const std::size_t at = line.find("REG");
        // LogLines has already ensured that "REG" occurs, so the position is valid here. Only the
        // first "REG" of a line is tested.
        if (line.compare(at, 6, "REGW :") == 0 || line.compare(at, 6, "REGR :") == 0) {
            trace.push_back(line.substr(at));
        }
    }
    return trace;
}

}  // namespace pravik::test
