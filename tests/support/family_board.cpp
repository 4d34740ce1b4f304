#include "tests/support/family_board.h"

#include <cstdio>

namespace pravik::test {

namespace {

constexpr std::uint64_t kFrameBufferBar = 0xC0000000;
constexpr std::uint64_t kFrameBufferSize = 0x10000000;
constexpr std::uint64_t kRomSize = 0x10000;

std::string HexText(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// The register file takes byte offsets; boards name registers by dword index.
nlohmann::json RegisterFileDwords(const nlohmann::json& registers)
{
    nlohmann::json dwords = nlohmann::json::object();
    for (const auto& [index, value] : registers.items()) {
        dwords[HexText(std::stoull(index, nullptr, 0) * 4)] = value;
    }
    return dwords;
}

nlohmann::json RegisterBar(const GpuBoard& board)
{
    nlohmann::json params = board.block;
    if (board.family.configMirror && !params.contains("config_mirror")) {
        params["config_mirror"] = HexText((std::uint32_t{board.deviceId} << 16) | 0x1002);
    }
    params["dwords"] = RegisterFileDwords(board.registers);
    params["i2c"] = board.i2c;
    return {{"index", 2},
            {"kind", "mem32"},
            {"address", HexText(kBoardRegisterBar)},
            {"size", HexText(board.family.registerBarSize)},
            {"model", board.family.model},
            {"params", params}};
}

sim::PciFunctionBuilder GpuFunction(const GpuBoard& board)
{
    sim::PciFunctionBuilder gpu = sim::DisplayFunction(1, 0, 0, 0x1002, board.deviceId);
    gpu.Bar(0, "mem32", kFrameBufferBar, kFrameBufferSize).Bar(RegisterBar(board));
    if (board.ioBar) {
        gpu.Bar({{"index", 1},
                 {"kind", "io"},
                 {"address", kBoardIoBar},
                 {"size", "0x100"},
                 {"model", "index_data_pair"},
                 {"params", {{"target", HexText(kBoardRegisterBar)}, {"mirror", true}}}});
    }
    gpu.Capabilities(board.gpuCapabilities);
    for (const auto& [reg, value] : board.config) {
        gpu.Dword(reg, value);
    }
    for (const std::uint16_t reg : board.readOnlyConfig) {
        gpu.ReadOnlyDword(reg);
    }
    if (board.audioFunction.has_value()) {
        gpu.Header(0, true);
    }
    return gpu;
}

std::vector<sim::PciFunctionBuilder> Functions(const GpuBoard& board)
{
    const std::uint8_t portBus = board.behindPort ? 1 : 2;
    sim::PciFunctionBuilder port = sim::PciBridgeFunction(0, 1, portBus, portBus);
    port.Capabilities(board.portCapabilities);
    std::vector<sim::PciFunctionBuilder> functions = {sim::HostBridgeFunction(0x1022, 0x1450), port,
                                                      GpuFunction(board)};
    if (board.audioFunction.has_value()) {
        sim::PciFunctionBuilder audio(1, 0, 1);
        audio.Ids(0x1002, 0xAA00).ClassCode(0x040300).Header(0).Capabilities(*board.audioFunction);
        functions.push_back(audio);
    }
    return functions;
}

}  // namespace

nlohmann::json VideoBiosImage(std::uint16_t deviceId, std::uint16_t referenceClock)
{
    return {{"deviceId", HexText(deviceId)},
            {"firmwareInfo", {{"referenceClock", referenceClock}}}};
}

nlohmann::json WithOEMTable(nlohmann::json image, const std::vector<std::uint8_t>& table)
{
    image["dataTables"] = {{"19", table}};
    return image;
}

DeviceHandle InitializeToFirstDevice()
{
    char errorText[256] = {};
    DeviceHandle handle = 0;
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDevice(0, &handle) != PRAVIK_RESULT_OK) {
        return 0;
    }
    return handle;
}

DeviceHandle StartMachine(const nlohmann::json& machine, std::uint32_t configureFlags)
{
    InstallTestMachine(machine);
    if (configureFlags != 0) {
        PRAVIK_Configure(configureFlags);
    }
    return InitializeToFirstDevice();
}

GpuBoard::GpuBoard(const FamilyLayout& layout, std::uint16_t gpu)
    : family(layout),
      deviceId(gpu),
      image(VideoBiosImage(gpu, layout.referenceClock)),
      imageBase(gpu == layout.integratedDeviceId ? kShadowImageBase : kBoardRomBase)
{
}

nlohmann::json GpuBoard::Machine() const
{
    nlohmann::json machine = sim::MachineWithFunctions(Functions(*this));
    if (hostBridge.has_value()) {
        machine["pci"][0].update(*hostBridge);
    }
    machine.update(machineSections);
    if (image.has_value()) {
        machine["memory"] = {{{"name", "expansion rom"},
                              {"base", HexText(imageBase)},
                              {"size", HexText(kRomSize)},
                              {"model", "vbios_image"},
                              {"params", {{"image", *image}}}}};
    }
    return machine;
}

DeviceHandle GpuBoard::Start() const
{
    return StartMachine(Machine(), configureFlags);
}

}  // namespace pravik::test
