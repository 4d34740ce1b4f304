#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/vbios/assembler_text.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/vbios_image_description.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"

namespace {

using pravik::sim::BuildVbiosImage;

// A described image is byte for byte the image the builder makes from the same values.
TEST(VbiosImageDescription, BuildsTheSameImageAsTheBuilder)
{
    const nlohmann::json description = nlohmann::json::parse(R"({
        "sizeBlocks": 130, "vendorId": "0x1002", "deviceId": "0x6798", "busDevFn": 768,
        "romHeaderRevision": [1, 2], "romHeaderSignature": "WXYZ",
        "firmwareInfo": { "defaultEngineClock": 85000, "referenceClock": "0x0A8C" },
        "strings": { "asicType": "ORLIN", "productName": ["Line one", "line two"] },
        "isr": [7, "0x10"],
        "commandTables": { "10": ["MOVE reg[0x10], ps[0]", "END"], "0x0B": "END" },
        "indirectIo": "PROGRAM 1\nREAD 0x20\nEND_PROGRAM",
        "dataTables": { "15": [6, 0, 1, 1, "0xFF", 0] }
    })");
    pravik::sim::VbiosFirmwareInfo firmware;
    firmware.defaultEngineClock = 85000;
    firmware.referenceClock = 0x0A8C;
    pravik::sim::VbiosStrings strings;
    strings.asicType = "ORLIN";
    strings.productName = "Line one\nline two\n";
    const std::vector<std::uint8_t> expected =
        pravik::sim::VbiosImageBuilder()
            .SetSizeBlocks(130)
            .SetPciIds(0x1002, 0x6798)
            .SetBusDevFnCode(0x300)
            .SetRomHeaderRevision(1, 2)
            .SetRomHeaderSignature("WXYZ")
            .SetFirmwareInfo(firmware)
            .SetStrings(strings)
            .SetIsrRecord(7, 0x10)
            .SetCommandTableSource(10, "MOVE reg[0x10], ps[0]\nEND")
            .SetCommandTableSource(11, "END")
            .SetIndirectIoSource("PROGRAM 1\nREAD 0x20\nEND_PROGRAM")
            .SetDataTable(15, {6, 0, 1, 1, 0xFF, 0})
            .Build();
    EXPECT_EQ(BuildVbiosImage(description), expected);
}

TEST(VbiosImageDescription, ClockAndVoltageTables)
{
    const nlohmann::json description = nlohmann::json::parse(R"({
        "firmwareInfo": { "gpuPllOutput": 160000, "maxEnginePllOutput": "0x1D4C0",
                          "minMemoryPllOutput": 35000, "bootUpVddc": 1100, "size": 92 },
        "clockTables": { "engineRequest": "0x100", "engineReached": 257, "memoryRequest": "0x102",
                         "memoryReached": "0x103", "memoryClockFormat": 0, "memoryClockContent": 0 },
        "setVoltageTable": { "levelRegister": "0x1C0", "maxVddc": 1150,
                             "voltageIdLevels": { "0xFF01": 1125, "65282": "0x47E" } }
    })");
    pravik::sim::VbiosFirmwareInfo firmware;
    firmware.gpuPllOutput = 160000;
    firmware.maxEnginePllOutput = 120000;
    firmware.minMemoryPllOutput = 35000;
    firmware.bootUpVddc = 1100;
    firmware.tableSize = 92;
    const std::vector<std::uint8_t> expected =
        pravik::sim::VbiosImageBuilder()
            .SetFirmwareInfo(firmware)
            .SetClockTables({0x100, 0x101, 0x102, 0x103, 0, 0})
            .SetCommandTableSource(67, pravik::sim::SetVoltageTableSource(
                                           {0x1C0, 1150, {{0xFF01, 1125}, {0xFF02, 1150}}}))
            .Build();
    EXPECT_EQ(BuildVbiosImage(description), expected);
}

TEST(VbiosImageDescription, RejectsBadMembers)
{
    const char* descriptions[] = {
        R"([1, 2])",
        R"({"deviceId": 70000})",
        R"({"deviceId": -1})",
        R"({"deviceId": "six"})",
        R"({"isr": [1]})",
        R"({"commandTables": {"300": "END"}})",
        R"({"commandTables": {"1": 5}})",
        R"({"dataTables": {"15": [256]}})",
        R"({"romHeaderRevision": 1})",
        R"({"firmwareInfo": {"size": 3}})",
    };
    for (const char* text : descriptions) {
        SCOPED_TRACE(text);
        EXPECT_THROW(BuildVbiosImage(nlohmann::json::parse(text)), std::invalid_argument);
    }
    EXPECT_THROW(BuildVbiosImage(nlohmann::json::parse(R"({"commandTables": {"1": "FROB"}})")),
                 pravik::sim::AssemblerError);
}

}  // namespace
