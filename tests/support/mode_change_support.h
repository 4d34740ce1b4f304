#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "tests/support/sim_machine.h"

// What the power-state mode change tests of the Sorlen and Ulmar controls share.
namespace pravik::test {

// The image with a power-state table the dummy back end reads (the fixed layout, 16-byte
// clock records): one single-level state per non-clock record, state i on clock record i
// (engine clocks 300, 500 and 400 MHz); and firmware information long enough for the
// manager's limits and boot state.
inline nlohmann::json WithManagerTables(nlohmann::json image, std::uint16_t referenceClock,
                                        const std::vector<sim::WattmodeNonClockInfo>& states,
                                        std::uint8_t nonClockSize)
{
    sim::WattmodeTableLayout layout;
    layout.formatRevision = 4;
    layout.headerSize = 40;
    layout.nonClockSize = nonClockSize;
    layout.clockInfos = {{30000, 20000, 1000, 0, 0, 0},
                         {50000, 40000, 1100, 0, 0, 0},
                         {40000, 30000, 1050, 0, 0, 0}};
    layout.nonClockInfos = states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const auto index = static_cast<std::uint8_t>(i);
        layout.states.push_back({index, {index}});
    }
    image["dataTables"] = {
        {"4", sim::FirmwareInfoTable({.referenceClock = referenceClock},
                                     {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200})},
        {"15", sim::WattmodeTableBytes(layout)}};
    return image;
}

// The power-state mode change's own lines of TOOL.LOG, in order and without the stream names:
// those holding one of the texts, but none of the manager's trace and check lines.
inline std::vector<std::string> ModeChangeLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : LogLines()) {
        if (line.find("KIVO_LOG") != std::string::npos ||
            line.find("Assertion") != std::string::npos) {
            continue;
        }
        for (const char* text : {"WM entries", "Entry = ", "SetWMMode", "DPM OFF", "ZYM_",
                                 "CURRENT WM MODE", "Disable DPM", "Setting clocks", "GPIOPAD_Y"}) {
            if (line.find(text) != std::string::npos) {
                lines.push_back(line.substr(line.find(") ") + 2));
                break;
            }
        }
    }
    return lines;
}

}  // namespace pravik::test
