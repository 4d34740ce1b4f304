#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/wattmode_table.h"
#include "pravik/platform/sim/display/sim_display_driver.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/wattmode_table_fixture.h"

// Devices of the test family whose power states the simulated display driver runs: the image
// holds the video BIOS copy of the power-state table, the driver's adapter 4 at the GPU's
// location holds the driver's copy.
namespace pravik::test {

inline constexpr int kDriverAdapter = 4;

// The video BIOS copy: the standard layout of revision 5 (tests/support/wattmode_table_fixture.h).
// The driver's copy: the same with state 1's levels at engine clocks 30000, 50000, 40000 and
// memory clocks 60000, 90000, 70000, and every VDDC at 950.
sim::WattmodeTableLayout DriverLayout(std::uint8_t formatRevision = 5);

// Starts the GPU with the display driver (the adapter entry's fields merged over adapter 4's:
// levels 3, the driver's copy of driverLayout, current state 1) and the family scheme of the
// driver-backed controls; nothing has asked the driver yet.
CRegisterTestDevice& StartWithDisplayDriver(
    GraphicsFamilyScript::DriverControls scheme = GraphicsFamilyScript::DriverControls::Discrete,
    const sim::WattmodeTableLayout& driverLayout = DriverLayout(),
    const sim::WattmodeTableLayout& vbiosLayout = StandardLayout(5),
    const nlohmann::json& adapter = nlohmann::json::object());
// The same GPU and image on a machine without a display driver.
CRegisterTestDevice& StartWithoutDisplayDriver(
    GraphicsFamilyScript::DriverControls scheme = GraphicsFamilyScript::DriverControls::Discrete);

sim::DisplayAdapter& DriverAdapter();

// A power-state table whose layout carries a PCIe generation per mode, as the family tables
// do: the highest is 2 for every mode; the modes and generations set are recorded.
class CPCIEGenTable : public CWattmodeTable {
public:
    using CWattmodeTable::CWattmodeTable;

    std::unique_ptr<CWattmodeTable> Clone() override;
    bool GetMaxPCIEGen(std::uint32_t mode, std::uint8_t* gen) override;
    bool SetPCIEGen(std::uint32_t mode, std::uint32_t value) override;

    static std::vector<std::pair<std::uint32_t, std::uint32_t>>& GenerationsSet();
};
// The test family builds a CPCIEGenTable as its power-state table.
void UsePCIEGenTable();

// Every level's value of the device's table, state by state.
std::vector<std::uint32_t> EngineClocks(CWattmodeTable& table);
std::vector<std::uint32_t> MemoryClocks(CWattmodeTable& table);
std::vector<std::uint32_t> VDDCs(CWattmodeTable& table);
// The time_ms of the trace lines of the driver's SEND of that code.
std::vector<std::uint32_t> SendTimes(std::uint32_t code);

}  // namespace pravik::test
