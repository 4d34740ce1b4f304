#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "pravik/base/device_registry.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "tests/support/vbios_control_fixture.h"

// Graphics boards of the test family with voltage regulators on their I2C lines.
namespace pravik::test {

// A chip of a line: {"chip": name, "address": address, options...}.
nlohmann::json Chip(const std::string& name, std::uint8_t address,
                    const nlohmann::json& options = nlohmann::json::object());

// What a board carries: the GPU's PCI device id (the test family serves it), the board code
// of its video BIOS image's board name, the chips on its I2C lines and the objects of its
// voltage object table (no table without any).
struct BoardSetup {
    std::uint16_t deviceId = kRegisterTestId;
    std::string boardCode = "C999";
    std::map<std::uint32_t, std::vector<nlohmann::json>> lines;
    std::vector<std::vector<std::uint8_t>> voltageObjects;
};

// Starts the board; its device's I2C engine selects lines 1 to 9.
CRegisterTestDevice& StartBoard(const BoardSetup& board);
// The same with the ASIC type of the image's strings and the device's factory (a device
// class derived from the test family's).
CRegisterTestDevice& StartBoard(const BoardSetup& board, const std::string& asicType,
                                DeviceFactoryFn factory = CreateFamilyDevice<CRegisterTestDevice>);

// The chip at the address of the started board's line.
template <class Chip>
Chip& ChipOn(std::uint32_t line, std::uint8_t address)
{
    Chip* chip = GpuOn().I2C().ChipAt<Chip>(line, address);
    if (chip == nullptr) {
        throw std::logic_error("no such chip on that line");
    }
    return *chip;
}

// Starts the board and makes the driver over its I2C control with the arguments after it; the
// test fails unless the driver's Detect answers true.
template <class Driver, class... Arguments>
std::unique_ptr<Driver> DetectedDriver(const BoardSetup& board, Arguments... arguments)
{
    auto driver = std::make_unique<Driver>(StartBoard(board).GetI2CControl(), arguments...);
    EXPECT_TRUE(driver->Detect());
    return driver;
}

// The I2C transactions after the mark, as "line=8 S E0+ 1A+ Sr E1+ r:0A P".
std::vector<std::string> I2CSince(std::size_t mark);
// Those that only write (no byte read; a FreeBus alone is no write).
std::vector<std::string> I2CWritesSince(std::size_t mark);
// The bytes on the wire in those transactions: addresses, bytes written and bytes read.
std::size_t I2CBytes(const std::vector<std::string>& transactions);

}  // namespace pravik::test
