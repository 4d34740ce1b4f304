#include "tests/device/controls/driver_controls_fixture.h"

#include <sstream>

#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kLevelsPerState = 3;

CRegisterTestDevice& Start(GraphicsFamilyScript::DriverControls scheme,
                           const sim::WattmodeTableLayout& vbiosLayout)
{
    FamilyScript().driverControls = scheme;
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetFirmwareInfo(PlainFirmware())
        .SetDataTable(sim::kVbiosWattmodeInfoTable, sim::WattmodeTableBytes(vbiosLayout));
    FamilyScript().withWattmodeTable = true;
    return StartWithImage(builder);
}

template <class Read>
std::vector<std::uint32_t> EveryLevel(CWattmodeTable& table, Read read)
{
    std::vector<std::uint32_t> values;
    for (std::uint32_t mode = 0; mode < table.GetNumWMModes(); ++mode) {
        for (std::uint32_t level = 0; level < kLevelsPerState; ++level) {
            values.push_back(read(mode, level));
        }
    }
    return values;
}

}  // namespace

sim::WattmodeTableLayout DriverLayout(std::uint8_t formatRevision)
{
    sim::WattmodeTableLayout layout = StandardLayout(formatRevision);
    const std::uint32_t engine[3] = {30000, 50000, 40000};
    const std::uint32_t memory[3] = {60000, 90000, 70000};
    for (std::size_t level = 0; level < 3; ++level) {
        layout.clockInfos[3 + level].engineClock = engine[level];
        layout.clockInfos[3 + level].memoryClock = memory[level];
    }
    for (sim::WattmodeClockInfo& info : layout.clockInfos) {
        info.vddc = 950;
    }
    return layout;
}

CRegisterTestDevice& StartWithDisplayDriver(GraphicsFamilyScript::DriverControls scheme,
                                            const sim::WattmodeTableLayout& driverLayout,
                                            const sim::WattmodeTableLayout& vbiosLayout,
                                            const nlohmann::json& adapter)
{
    nlohmann::json entry = {{"index", kDriverAdapter}, {"bus", 1}, {"name", "\\\\.\\DISPLAY2"}};
    entry.update(adapter);
    ExtraMachineSections() = {{"display_driver", {{"adapters", {entry}}}}};
    CRegisterTestDevice& device = Start(scheme, vbiosLayout);
    sim::DisplayAdapter& driver = DriverAdapter();
    driver.levels = 3;
    driver.table = sim::WattmodeTableBytes(driverLayout);
    driver.currentState = 1;
    return device;
}

CRegisterTestDevice& StartWithoutDisplayDriver(GraphicsFamilyScript::DriverControls scheme)
{
    ExtraMachineSections() = nlohmann::json::object();
    return Start(scheme, StandardLayout(5));
}

sim::DisplayAdapter& DriverAdapter()
{
    return *sim::ActiveMachine()->DisplayDriver().Adapter(kDriverAdapter);
}

std::unique_ptr<CWattmodeTable> CPCIEGenTable::Clone()
{
    return std::make_unique<CPCIEGenTable>(*this);
}

bool CPCIEGenTable::GetMaxPCIEGen(std::uint32_t /*mode*/, std::uint8_t* gen)
{
    *gen = 2;
    return true;
}

bool CPCIEGenTable::SetPCIEGen(std::uint32_t mode, std::uint32_t value)
{
    GenerationsSet().emplace_back(mode, value);
    return true;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>>& CPCIEGenTable::GenerationsSet()
{
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> set;
    return set;
}

void UsePCIEGenTable()
{
    FamilyScript().makeWattmodeTable = [](const std::uint8_t* image, CVoltageControl* voltage) {
        return std::make_unique<CPCIEGenTable>(image, voltage);
    };
}

std::vector<std::uint32_t> EngineClocks(CWattmodeTable& table)
{
    return EveryLevel(table,
                      [&](std::uint32_t m, std::uint32_t l) { return table.GetEngineClock(m, l); });
}

std::vector<std::uint32_t> MemoryClocks(CWattmodeTable& table)
{
    return EveryLevel(table,
                      [&](std::uint32_t m, std::uint32_t l) { return table.GetMemoryClock(m, l); });
}

std::vector<std::uint32_t> VDDCs(CWattmodeTable& table)
{
    return EveryLevel(table, [&](std::uint32_t m, std::uint32_t l) { return table.GetVDDC(m, l); });
}

std::vector<std::uint32_t> SendTimes(std::uint32_t code)
{
    std::ostringstream wanted;
    wanted << "code=0x" << std::hex << std::uppercase << code << " ";
    std::vector<std::uint32_t> times;
    for (const std::string& line : TraceLines("yadx SEND")) {
        const std::size_t time = line.find("time_ms=");
        if (line.find(wanted.str()) != std::string::npos && time != std::string::npos) {
            times.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(time + 8))));
        }
    }
    return times;
}

}  // namespace pravik::test
