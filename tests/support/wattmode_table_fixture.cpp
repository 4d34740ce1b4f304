#include "tests/support/wattmode_table_fixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_locators.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/source_paths.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {

sim::WattmodeTableLayout StandardLayout(std::uint8_t formatRevision)
{
    sim::WattmodeTableLayout layout;
    layout.formatRevision = formatRevision;
    layout.headerSize = formatRevision >= 5 ? 88 : 40;
    layout.nonClockSize = formatRevision >= 5 ? 24 : 12;
    layout.platformCaps = 0x00012345;
    layout.thermalType = 0x11;
    layout.thermalI2CLine = 0x92;
    layout.thermalI2CAddress = 0x98;
    layout.thermalFlags = 0x03;
    layout.states = {{0, {0, 1, 2}}, {1, {3, 4, 5}}, {2, {6, 7, 8}}};
    const std::uint16_t vddc[9] = {800, 850, 875, 900, 1100, 900, 1100, 900, 1100};
    for (std::uint32_t k = 0; k < 9; ++k) {
        layout.clockInfos.push_back({30000 * (k + 1), 15000 * (k + 1) + 50, vddc[k],
                                     static_cast<std::uint16_t>(800 + 10 * k), 0, 0x10000 * k + k});
    }
    layout.nonClockInfos = {
        {sim::kWattmodeBatteryClass | sim::kWattmodeBootState, 0, 90, 0x00000005, 0, 0, 0, 0},
        {sim::kWattmodePerformanceClass | 0x0100, 5, 95, 0x0000100A, 0, 0, 0, 0},
        {sim::kWattmodeBalancedClass | 0x4000, 10, 100, 0x00000302, 0, 0, 54000, 40000},
    };
    if (formatRevision >= 5) {
        layout.vddcOnMemoryClock =
            std::vector<sim::WattmodeClockVoltage>{{15050, 900}, {75050, 1100}};
        layout.tdpLimit = 150;
    }
    return layout;
}

sim::VbiosFirmwareInfo PlainFirmware()
{
    sim::VbiosFirmwareInfo firmware;
    firmware.formatRevision = 1;
    firmware.contentRevision = 3;
    return firmware;
}

CWattmodeTable* StartWithWattmodeTable(const std::vector<std::uint8_t>& table,
                                       const sim::VbiosFirmwareInfo& firmware)
{
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetFirmwareInfo(firmware).SetDataTable(sim::kVbiosWattmodeInfoTable, table);
    FamilyScript().withWattmodeTable = true;
    return StartWithImage(builder).GetWattmodeTable();
}

CWattmodeTable& StartWithLayout(const sim::WattmodeTableLayout& layout,
                                const sim::VbiosFirmwareInfo& firmware)
{
    CWattmodeTable* table = StartWithWattmodeTable(sim::WattmodeTableBytes(layout), firmware);
    if (table == nullptr) {
        throw std::runtime_error("the device built no power-state table");
    }
    return *table;
}

StandaloneTable TableOverImage(const sim::WattmodeTableLayout& layout,
                               const sim::VbiosFirmwareInfo& firmware,
                               CVoltageControl* voltageControl)
{
    StandaloneTable standalone{ImageWithTable(sim::WattmodeTableBytes(layout), firmware), nullptr};
    standalone.table = std::make_unique<CWattmodeTable>(standalone.image.data(), voltageControl);
    if (!standalone.table->Initialize()) {
        throw std::runtime_error("the image's power-state table was refused");
    }
    return standalone;
}

std::vector<std::uint8_t> TableBytes(CWattmodeTable& table)
{
    const std::uint8_t* data = table.GetTableData();
    return data != nullptr ? std::vector<std::uint8_t>(data, data + table.GetTableSize())
                           : std::vector<std::uint8_t>();
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string DataFile(const std::string& name)
{
    return pravik::test::SourceDir().string() + "/tests/device/data/" + name;
}

std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

void StoreWordAt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace pravik::test
