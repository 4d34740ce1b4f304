#include "tests/families/tamsel/orlin_power_board_fixture.h"

#include <string>
#include <utility>

#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "tests/support/power_state_board.h"
#include "tests/support/smc_backend_tables.h"

namespace pravik::test {

namespace {

const sim::SmcRegisters kSmc = {128 * 4, 129 * 4, 130 * 4, 131 * 4, 0x801};

}  // namespace

std::vector<std::uint8_t> OrlinTableBytes()
{
    return ThreeStateTableBytes();
}

TamselBoard PowerStateBoard(nlohmann::json registers)
{
    TamselBoard board;
    GivePowerStateTable(board, std::move(registers));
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
    sim::ScriptSmcHalting(TamselBoard::Registers().Smc(), kSmc,
                          {JostraSmc_Halt, JostraSmc_Resume, JostraSmc_StopMode});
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
