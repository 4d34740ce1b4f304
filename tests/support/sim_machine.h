#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"

namespace pravik::test {

// Makes the description the process's simulated machine, with its trace in "sim.trace" of the
// working directory and the log at Register level without stamps.
sim::Machine& InstallTestMachine(const nlohmann::json& description);

// Lines of a file of the working directory that contain the text (all lines for "").
std::vector<std::string> LinesOf(const std::string& file, const std::string& containing = "");
inline std::vector<std::string> TraceLines(const std::string& containing = "")
{
    return LinesOf("sim.trace", containing);
}
// The values written to a simulated GPU's register (dword index), by any path, in order; those
// of the trace from line fromLine (0: the first) on.
std::vector<std::uint32_t> RegisterWrites(std::uint32_t index, std::size_t fromLine = 0);
// The reads of a simulated GPU's register (dword index) in the trace from line fromLine on.
std::size_t RegisterReads(std::uint32_t index, std::size_t fromLine = 0);
inline std::vector<std::string> LogLines(const std::string& containing = "")
{
    return LinesOf("TOOL.LOG", containing);
}
// The register trace a control logs ("REGW : ..." and "REGR : ..." lines), from "REG" on.
std::vector<std::string> LoggedRegisterTrace();

}  // namespace pravik::test
