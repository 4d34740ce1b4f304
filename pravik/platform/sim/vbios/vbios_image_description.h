#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pravik::sim {

// Builds an image from its description in a machine file. Every member is optional, an unknown
// one is refused; numbers may be JSON numbers or "0x" strings; texts may be one string or an
// array of lines:
//
//   { "sizeBlocks": 128, "vendorId": "0x1002", "deviceId": "0x6798", "busDevFn": "0x0100",
//     "romHeaderRevision": [1, 2], "romHeaderSignature": "ABCD",
//     "firmwareInfo": { "formatRevision": 1, "contentRevision": 4, "defaultEngineClock": 60000,
//                       "defaultMemoryClock": 90000, "gpuPllOutput": 0,
//                       "maxEnginePllOutput": 120000, "maxMemoryPllOutput": 140000,
//                       "minEnginePllOutput": 30000, "minMemoryPllOutput": 40000,
//                       "referenceClock": 2700, "bootUpVddc": 1100, "size": 92 },
//     "clockTables": { "engineRequest": "0x100", "engineReached": "0x101",
//                      "memoryRequest": "0x102", "memoryReached": "0x103",
//                      "memoryClockFormat": 1, "memoryClockContent": 1 },
//     "setVoltageTable": { "levelRegister": "0x1C0", "maxVddc": 1150,
//                          "voltageIdLevels": { "0xFF01": 1125 } },
//     "strings": { "partNumber": "...", "asicType": "...", "productName": "...",
//                  "biosVersion": "..." },
//     "isr": [1, 2],
//     "commandTables": { "0": ["MOVE reg[0x10], ps[0]", "END"] },
//     "indirectIo": ["PROGRAM 1", "READ 0x20", "END_PROGRAM"],
//     "dataTables": { "15": [4, 0, 1, 1] } }
//
// "firmwareInfo" is data table 4: its "size" (84 bytes unless given, 4 at least) leaves out the
// fields past it; the power-state manager takes its limits from tables of 89 bytes and more.
// "clockTables" and "setVoltageTable" are the command tables of VbiosClockTables and
// VbiosSetVoltageTable (voltage_tables.h); voltage tables go in "dataTables" as bytes.
//
// Throws std::invalid_argument (or AssemblerError for table text) on a bad description.
std::vector<std::uint8_t> BuildVbiosImage(const nlohmann::json& description);

}  // namespace pravik::sim
