#include <algorithm>
#include <stdexcept>

#include "pravik/base/tool_log.h"
#include "pravik/device/wattmode_table_layout.h"
#include "tests/families/tezlin/tezlin_table.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

std::vector<std::uint8_t> ClockInfo(std::uint32_t engineClock, std::uint8_t vddc, std::uint16_t tdp)
{
    std::vector<std::uint8_t> record = sim::WattmodeClock24(engineClock);
    record.insert(record.end(), {vddc, static_cast<std::uint8_t>(tdp),
                                 static_cast<std::uint8_t>(tdp >> 8), 0, 0});
    return record;
}

// The first record of the VDDC-on-engine-clock table.
const std::uint8_t* SclkTable(CWattmodeTable& table, std::uint32_t* count)
{
    const std::uint8_t* data = table.GetTableData();
    const std::uint8_t* records = data + wattmode::Word(data + wattmode::kVddcOnEngineClockOffset);
    *count = records[0];
    return records + 1;
}

}  // namespace

sim::WattmodeTable TezlinLayout()
{
    sim::WattmodeTable table;
    table.headerSize = 66;
    table.clockInfoSize = 8;
    table.clockInfos = {ClockInfo(20000, 40, 10), ClockInfo(30000, 36, 20),
                        ClockInfo(40000, 32, 30), ClockInfo(50000, 28, 40)};
    table.nonClockSize = 24;
    table.nonClockInfos = {{0x0009, 0, 90, 0},
                           {0x0005, 5, 95, 0x7D},
                           {0x4003, 0, 90, 0x2, 0, 0, 54000, 40000},
                           {0x0001, 0, 80, 0, 0, 0x0002}};
    table.states = {{0, {0}}, {1, {1, 2, 3}}, {2, {1, 2}}, {3, {1}}};
    table.vddcOnSclk = {{{30000, 36}, {40000, 32}, {50000, 28}, {40000, 32}}};
    sim::WattmodeExtendedHeader extended;
    extended.qvn =
        sim::WattmodeVideoEngineBlock{{{10000, 11000}, {20000, 21000}}, {{36, 0}, {32, 1}}};
    extended.qvx =
        sim::WattmodeVideoEngineBlock{{{40000, 30000}, {53300, 40000}}, {{32, 0}, {28, 1}}};
    extended.samu = std::vector<sim::WattmodeClockVoltage>{{20000, 36}, {30000, 32}};
    extended.acp = std::vector<sim::WattmodeClockVoltage>{{30000, 28}, {40000, 32}};
    table.extendedHeader = extended;
    return table;
}

sim::WattmodeTable BootOnlyTezlinTable()
{
    sim::WattmodeTable table = TezlinLayout();
    table.states.resize(1);
    return table;
}

std::vector<std::uint8_t> TezlinTableBytes(const sim::WattmodeTable& layout)
{
    return sim::WattmodeTableBytes(layout);
}

sim::VbiosFirmwareInfo TezlinFirmware()
{
    return sim::VbiosFirmwareInfo{};
}

TezlinTable::TezlinTable(CVoltageControl* voltages, const std::vector<std::uint8_t>& bytes,
                         const sim::VbiosFirmwareInfo& firmware)
{
    CToolLog::Instance()->SetVerbosity(4);
    CToolLog::Instance()->SetTimestamp(false);
    m_image = ImageWithTable(bytes, firmware);
    m_table = std::make_unique<CTezlinWattmodeTable>(m_image.data(), voltages);
    if (!m_table->Initialize()) {
        throw std::runtime_error("the image's power-state table was refused");
    }
}

std::vector<std::uint8_t> Bytes(CWattmodeTable& table)
{
    const std::uint8_t* data = table.GetTableData();
    return data != nullptr ? std::vector<std::uint8_t>(data, data + table.GetTableSize())
                           : std::vector<std::uint8_t>();
}

std::vector<std::uint32_t> SclkRecords(CWattmodeTable& table)
{
    std::uint32_t count = 0;
    const std::uint8_t* records = SclkTable(table, &count);
    std::vector<std::uint32_t> clocks;
    for (std::uint32_t i = 0; i < count; ++i) {
        clocks.push_back(wattmode::Clock(records + 5 * i));
    }
    return clocks;
}

std::vector<std::uint32_t> SclkVoltages(CWattmodeTable& table)
{
    std::uint32_t count = 0;
    const std::uint8_t* records = SclkTable(table, &count);
    std::vector<std::uint32_t> voltages;
    for (std::uint32_t i = 0; i < count; ++i) {
        voltages.push_back(wattmode::Word(records + 5 * i + 3));
    }
    return voltages;
}

bool LogContains(const std::string& text)
{
    return !LogLines(text).empty();
}

}  // namespace pravik::test
