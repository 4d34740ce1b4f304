#pragma once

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
inline std::vector<std::string> LogLines(const std::string& containing = "")
{
    return LinesOf("TOOL.LOG", containing);
}

}  // namespace pravik::test
