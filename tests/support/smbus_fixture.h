#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/smbus/smbus_host.h"

// Machines with a southbridge's SMBus on bus 0: its PCI function, the power-management ports
// and the host controllers' ports with their slaves.
namespace pravik::test {

inline constexpr std::uint16_t kSmbusBase0 = 0xB00;
inline constexpr std::uint16_t kSmbusBase1 = 0xB20;

struct Southbridge {
    std::uint16_t vendorId = 0x1002;
    std::uint16_t deviceId = 0x4385;
    std::uint8_t revision = 0x40;
    // Configuration words of the SMBus function, {offset: value}.
    nlohmann::json configWords = nlohmann::json::object();
    // The slaves of each controller.
    std::vector<nlohmann::json> chips0;
    std::vector<nlohmann::json> chips1;
    // Further parameters of each controller's host model.
    nlohmann::json host0 = nlohmann::json::object();
    nlohmann::json host1 = nlohmann::json::object();
};

// Installs the machine: the southbridge at bus 0 device 20, the PM ports holding the bases
// kSmbusBase0 (registers 0x2D:0x2C, low bits set to see them masked) and kSmbusBase1 (0x29:0x28),
// and host models at both bases; other functions as given.
sim::Machine& InstallSouthbridge(const Southbridge& southbridge,
                                 const std::vector<nlohmann::json>& otherFunctions = {});
// A machine with nothing on bus 0 but the functions given.
sim::Machine& InstallWithoutSouthbridge(const std::vector<nlohmann::json>& functions = {});

sim::SmbusHost& HostAt(std::uint16_t base);
// The virtual time controller 0's bus has carried bits for.
inline std::uint64_t SmbusBusTicks()
{
    return HostAt(kSmbusBase0).BusTicks();
}

std::size_t SmbusTraceMark();
// The "smbus" lines after the mark, without the word "smbus".
std::vector<std::string> SmbusSince(std::size_t mark, const std::string& containing = "");

}  // namespace pravik::test
