/*
 * Reads the named JSON file from the machines folder of the configured source tree, independent of
 * the working directory, and passes the parsed description to InstallTestMachine.
 */
#include "tests/support/shipped_machine.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace pravik::test {

sim::Machine& InstallShippedMachine(const std::string& name)
{
    std::ifstream file(SourceDir() / "machines" / (name + ".json"));
    if (!file) {
        throw std::runtime_error("no machine file " + name);
    }
    return InstallTestMachine(nlohmann::json::parse(file));
}

}  // namespace pravik::test
