#include "tests/families/tamsel/orlin_power_board_fixture.h"

#include <string>
#include <utility>

#include "pravik/platform/sim/blocks/command_acknowledge.h"
#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "pravik/powerstate/jostra_smc.h"
#include "tests/support/smc_backend_tables.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kPortLanes = 8;
const sim::SmcRegisters kSmc = {128 * 4, 129 * 4, 130 * 4, 131 * 4, 0x801};

}  // namespace

std::vector<std::uint8_t> OrlinTableBytes()
{
    sim::WattmodeTableLayout table;
    table.headerSize = 40;
    table.clockInfos = {{30000, 30000, 900, 900, 0, 0},
                        {60000, 50000, 1100, 900, 0, 0},
                        {40000, 40000, 1000, 900, 0, 0}};
    table.nonClockInfos = {
        {sim::kWattmodeBatteryClass | sim::kWattmodeBootState, 0, 90, 0, 0, 0, 0, 0},
        {sim::kWattmodePerformanceClass, 0, 90, 15u << 3, 0, 0, 0, 0},
        {sim::kWattmodeBalancedClass | 0x0400, 0, 90, 0, 0, 0, 54000, 40000}};
    table.states = {{0, {0}}, {1, {1}}, {2, {2}}};
    return sim::WattmodeTableBytes(table);
}

TamselBoard PowerStateBoard(nlohmann::json registers)
{
    TamselBoard board;
    // Firmware information of the size the power-state manager takes its limits from.
    const std::vector<std::uint8_t> firmware =
        sim::FirmwareInfoTable({.defaultMemoryClock = 70000, .referenceClock = 10000},
                               {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200});
    board.image->operator[]("dataTables") = {{"4", firmware}, {"15", OrlinTableBytes()}};
    registers["130"] = 0x801;  // the SMC runs
    board.registers = std::move(registers);
    board.block = {{"counter_mhz", 10000}};
    // A 16-lane generation-2 link, trained at its width and speed.
    board.gpuCapabilities = {
        sim::PciExpressCapability(0x50, 16u << 4 | 2, (16u << 20) | (2u << 16))};
    board.portCapabilities = {sim::PciExpressCapability(0x50, kPortLanes << 4)};
    return board;
}

TamselBoard OrlinBackEndBoard(nlohmann::json registers)
{
    sim::VoltageObjectV2 vddc{.type = sim::kVbiosVDDC, .control = {}, .entries = {}};
    for (const std::uint16_t millivolts : {900, 1000, 1100}) {
        vddc.entries.push_back({static_cast<std::uint16_t>(vddc.entries.size()), millivolts});
    }
    sim::VramInfo vram;
    vram.formatRevision = 1;
    vram.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {20000, 70000, 100000}}};
    registers["2688"] = 0x50000000;
    TamselBoard board = PowerStateBoard(std::move(registers));
    nlohmann::json& image = *board.image;
    image["dataTables"][std::to_string(sim::VbiosImageBuilder::kVoltageObjectInfoTable)] =
        sim::VoltageObjectInfoTable(2, 1, {sim::VoltageObjectBytes(vddc)});
    image["dataTables"]["28"] = sim::VramInfoTable(vram);
    image["commandTables"] = SmcBackEndCommandTables();
    return board;
}

void AddOrlinBackEndBlocks()
{
    sim::TamselRegisterBlock& gpu = TamselBoard::Registers();
    auto& sequencer = gpu.AddBlock<sim::CommandAcknowledge>(
        gpu, sim::CommandAcknowledge::Layout{0xA9A * 4, 0xFF, 8});
    sequencer.SetChanges(5, {{.offset = 0xA7D * 4, .clear = 1u << 16}});
    sequencer.SetChanges(6, {{.offset = 0xA7D * 4, .set = 1u << 16}});
    sim::ScriptSmcHalting(gpu.Smc(), kSmc, {JostraSmc_Halt, JostraSmc_Resume, JostraSmc_StopMode});
}

DeviceHandle StartOrlinBoard(nlohmann::json registers)
{
    const DeviceHandle handle = OrlinBackEndBoard(std::move(registers)).Start();
    if (handle != 0) {
        AddOrlinBackEndBlocks();
    }
    return handle;
}

}  // namespace pravik::test
