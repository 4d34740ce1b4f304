#include "tests/families/ravo/ravo_fixture.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "pravik/frame/tool.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

constexpr std::uint64_t kRegisterBarSize = 0x10000;
constexpr std::uint64_t kFrameBufferBar = 0xC0000000;
constexpr std::uint64_t kFrameBufferSize = 0x10000000;
constexpr std::uint64_t kRomSize = 0x10000;

std::string HexText(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

nlohmann::json RegisterFileDwords(const nlohmann::json& registers)
{
    nlohmann::json dwords = nlohmann::json::object();
    for (const auto& [index, value] : registers.items()) {
        dwords[HexText(std::stoull(index, nullptr, 0) * 4)] = value;
    }
    return dwords;
}

}  // namespace

nlohmann::json RavoImage(std::uint16_t deviceId, std::uint16_t referenceClock)
{
    return {{"deviceId", HexText(deviceId)},
            {"firmwareInfo", {{"referenceClock", referenceClock}}}};
}

RavoBoard StandardRavoBoard(std::uint16_t deviceId)
{
    RavoBoard board;
    board.deviceId = deviceId;
    board.image = RavoImage(deviceId);
    if (deviceId == kLorvikId) {
        board.imageBase = kShadowImageBase;
    }
    return board;
}

nlohmann::json RavoMachine(const RavoBoard& board)
{
    nlohmann::json params = board.block;
    if (std::string(board.model) == "ravo_registers" && !params.contains("config_mirror")) {
        params["config_mirror"] = HexText((std::uint32_t{board.deviceId} << 16) | 0x1002);
    }
    params["dwords"] = RegisterFileDwords(board.registers);
    params["i2c"] = board.i2c;

    sim::PciFunctionBuilder gpu = sim::DisplayFunction(1, 0, 0, 0x1002, board.deviceId);
    gpu.Bar(0, "mem32", kFrameBufferBar, kFrameBufferSize)
        .Bar({{"index", 2},
              {"kind", "mem32"},
              {"address", HexText(kRavoRegisterBar)},
              {"size", HexText(kRegisterBarSize)},
              {"model", board.model},
              {"params", params}});
    gpu.Capabilities(board.gpuCapabilities);
    sim::PciFunctionBuilder bridge = sim::PciBridgeFunction(0, 1, 1, 1);
    bridge.Capabilities(board.bridgeCapabilities);
    std::vector<sim::PciFunctionBuilder> functions = {sim::HostBridgeFunction(0x1022, 0x1450),
                                                      bridge, gpu};
    if (board.audioFunction.has_value()) {
        gpu.Header(0, true);
        functions[2] = gpu;
        sim::PciFunctionBuilder audio(1, 0, 1);
        audio.Ids(0x1002, 0xAA00).ClassCode(0x040300).Header(0).Capabilities(*board.audioFunction);
        functions.push_back(audio);
    }
    nlohmann::json machine = sim::MachineWithFunctions(functions);
    machine.update(board.machineSections);
    if (board.image.has_value()) {
        machine["memory"] = {{{"name", "expansion rom"},
                              {"base", HexText(board.imageBase)},
                              {"size", HexText(kRomSize)},
                              {"model", "vbios_image"},
                              {"params", {{"image", *board.image}}}}};
    }
    return machine;
}

DeviceHandle StartRavo(const RavoBoard& board)
{
    InstallTestMachine(RavoMachine(board));
    if (board.configureFlags != 0) {
        PRAVIK_Configure(board.configureFlags);
    }
    char errorText[256] = {};
    DeviceHandle handle = 0;
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDevice(0, &handle) != PRAVIK_RESULT_OK) {
        return 0;
    }
    return handle;
}

CRavoGraphicsDevice& RavoDevice()
{
    auto* device = dynamic_cast<CRavoGraphicsDevice*>(CTool::Instance().GetDevice(0));
    if (device == nullptr) {
        throw std::logic_error("device 0 is not a Ravo device");
    }
    return *device;
}

sim::RavoRegisterBlock& RavoRegisters()
{
    sim::RavoRegisterBlock* block =
        sim::FindModel<sim::RavoRegisterBlock>(*sim::ActiveMachine(), kRavoRegisterBar);
    if (block == nullptr) {
        throw std::logic_error("no Ravo register block");
    }
    return *block;
}

}  // namespace pravik::test
