/*
 * Builds the JSON description of a machine with an SMBus southbridge, installs it through
 * InstallTestMachine, and gives tests access to the host models and their bus traffic. The PM
 * registers and the port ranges are both derived from kSmbusBase0 and kSmbusBase1, so the base
 * that code under test discovers is where a host answers. A test takes SmbusTraceMark before an
 * action and passes it to SmbusSince to see that action's traffic.
 */
#include "tests/support/smbus_fixture.h"

#include <stdexcept>

#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

nlohmann::json HostRange(const char* name, std::uint16_t base, std::uint32_t controller,
                         const std::vector<nlohmann::json>& chips, const nlohmann::json& extra)
{
    nlohmann::json params = {{"controller", controller}, {"chips", chips}};
    // The update comes last, so an extra parameter replaces a controller or chips entry of the
    // same key.
    params.update(extra);
    return {
        {"name", name}, {"base", base}, {"size", 32}, {"model", "smbus_host"}, {"params", params}};
}

}  // namespace

sim::Machine& InstallSouthbridge(const Southbridge& southbridge,
                                 const std::vector<nlohmann::json>& otherFunctions)
{
    nlohmann::json function = {{"bus", 0},
                               {"device", 20},
                               {"function", 0},
                               {"vendor_id", southbridge.vendorId},
                               {"device_id", southbridge.deviceId},
                               {"revision_id", southbridge.revision},
                               {"config_bytes", nlohmann::json::object()}};
    for (const auto& [offset, value] : southbridge.configWords.items()) {
        const auto word = value.get<std::uint32_t>();
        char bytes[8];
        // Configuration space is little-endian, so the low byte goes first: 0x1234 becomes "34
        // 12". Bits above 15 are dropped.
        std::snprintf(bytes, sizeof bytes, "%02X %02X", word & 0xFF, (word >> 8) & 0xFF);
        function["config_bytes"][offset] = bytes;
    }
    nlohmann::json pci = nlohmann::json::array({function});
    for (const nlohmann::json& other : otherFunctions) {
        pci.push_back(other);
    }
    // With base 0xB00, register 0x2C holds 0x1F and 0x2D holds 0x0B; with 0xB20, 0x28 holds 0x3F
    // and 0x29 holds 0x0B. Masking the low five bits gives the bases back, which are 32 ports
    // apart, just the size of one host range.
    const nlohmann::json pm = {{"name", "pm"},
                               {"base", 0xCD6},
                               {"size", 2},
                               {"model", "pm_index_data"},
                               {"params",
                                {{"registers",
                                  {{"0x2C", (kSmbusBase0 & 0xFF) | 0x1F},
                                   {"0x2D", kSmbusBase0 >> 8},
                                   {"0x28", (kSmbusBase1 & 0xFF) | 0x1F},
                                   {"0x29", kSmbusBase1 >> 8}}}}}};
    const nlohmann::json machine = {
        {"pci", pci},
        {"ports",
         {pm, HostRange("smbus0", kSmbusBase0, 0, southbridge.chips0, southbridge.host0),
          HostRange("smbus1", kSmbusBase1, 1, southbridge.chips1, southbridge.host1)}}};
    return InstallTestMachine(machine);
}

sim::Machine& InstallWithoutSouthbridge(const std::vector<nlohmann::json>& functions)
{
    return InstallTestMachine({{"pci", functions}});
}

sim::SmbusHost& HostAt(std::uint16_t base)
{
    sim::Region* region = sim::ActiveMachine()->Ports().Find(base, 1);
    // The cast yields null for a region with another model, so that case throws just as a missing
    // region does.
    auto* host = region != nullptr ? dynamic_cast<sim::SmbusHost*>(region->model.get()) : nullptr;
    if (host == nullptr) {
        throw std::logic_error("no SMBus host at that base");
    }
    return *host;
}

std::size_t SmbusTraceMark()
{
    // Counts every trace line, not just SMBus ones, because SmbusSince indexes the unfiltered
    // trace.
    return TraceLines().size();
}

std::vector<std::string> SmbusSince(std::size_t mark, const std::string& containing)
{
    std::vector<std::string> lines;
    const std::vector<std::string> trace = TraceLines();
    for (std::size_t i = mark; i < trace.size(); ++i) {
        // rfind at position 0 accepts the word only at the start of a line; the 6 below is its
        // length with the space.
        if (trace[i].rfind("smbus ", 0) == 0 && trace[i].find(containing) != std::string::npos) {
            lines.push_back(trace[i].substr(6));
        }
    }
    return lines;
}

}  // namespace pravik::test
