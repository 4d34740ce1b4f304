#include "tests/families/glent/glent_board.h"

#include "pravik/platform/sim/machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

GlentBoard GlentApuBoard(std::uint16_t deviceId, const nlohmann::json& hostBridgeParams)
{
    GlentBoard board(deviceId);
    board.imageBase = kShadowImageBase;
    board.machineSections["acpi"] = {
        {"mcfg", nlohmann::json::array({{{"base", "0xE0000000"}, {"end_bus", 1}}})}};
    board.hostBridge = {{"model", "glent_host_bridge"}, {"params", hostBridgeParams}};
    return board;
}

sim::GlentHostBridge& HostBridge()
{
    return sim::GlentHostBridge::Of(*sim::ActiveMachine());
}

}  // namespace pravik::test
