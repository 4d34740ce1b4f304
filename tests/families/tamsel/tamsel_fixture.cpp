/*
 * Turns a board description into a simulated PCI machine and starts the library on it.
 * TamselMachine builds the JSON for a host bridge, a port and the GPU, whose BAR 2 holds the
 * register model, and StartTamsel installs that machine before it initializes the library.
 * TamselDevice and TamselRegisters then reach the two ends of the same board, the library's device
 * object and the simulated registers, and throw when there is none. They therefore belong after a
 * successful start.
 */
#include "tests/families/tamsel/tamsel_fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/frame/tool.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

constexpr std::uint64_t kRegisterBarSize = 0x40000;
constexpr std::uint64_t kFrameBufferBar = 0xC0000000;
constexpr std::uint64_t kFrameBufferSize = 0x10000000;
constexpr std::uint64_t kRomSize = 0x10000;

std::string HexText(std::uint64_t value)
{
    // The longest text is 0x with 16 digits and the closing zero, 19 characters.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// The register file takes byte offsets; boards name registers by dword index.
nlohmann::json RegisterFileDwords(const nlohmann::json& registers)
{
    nlohmann::json dwords = nlohmann::json::object();
    for (const auto& [index, value] : registers.items()) {
        // Base 0 lets a board write the index in decimal or with 0x: "7265" becomes byte offset
        // 29060, stored as "0x7184".
        dwords[HexText(std::stoull(index, nullptr, 0) * 4)] = value;
    }
    return dwords;
}

}  // namespace

nlohmann::json TamselImage(std::uint16_t deviceId, std::uint16_t referenceClock)
{
    return {{"deviceId", HexText(deviceId)},
            {"firmwareInfo", {{"referenceClock", referenceClock}}}};
}

nlohmann::json TamselImageWithOEMTable(std::uint16_t deviceId,
                                       const std::vector<std::uint8_t>& table)
{
    nlohmann::json image = TamselImage(deviceId);
    image["dataTables"] = {{"19", table}};
    return image;
}

TamselBoard StandardBoard(std::uint16_t deviceId)
{
    TamselBoard board;
    board.deviceId = deviceId;
    board.image = TamselImage(deviceId);
    return board;
}

nlohmann::json TamselMachine(const TamselBoard& board)
{
    nlohmann::json params = board.block;
    // Unless the board sets its own value, the mirror repeats the first dword of the PCI
    // configuration space, device id above vendor id: 0x6898 gives 0x68981002.
    if (!params.contains("config_mirror")) {
        params["config_mirror"] = HexText((std::uint32_t{board.deviceId} << 16) | 0x1002);
    }
    params["dwords"] = RegisterFileDwords(board.registers);
    params["i2c"] = board.i2c;

    sim::PciFunctionBuilder gpu = sim::DisplayFunction(1, 0, 0, 0x1002, board.deviceId);
    gpu.Bar(0, "mem32", kFrameBufferBar, kFrameBufferSize)
        .Bar({{"index", 2},
              {"kind", "mem32"},
              {"address", HexText(kTamselRegisterBar)},
              {"size", HexText(kRegisterBarSize)},
              {"model", board.model},
              {"params", params}});
    if (board.ioBar) {
        // The I/O BAR has no registers of its own; its index and data pair leads to the register
        // block behind BAR 2.
        gpu.Bar({{"index", 1},
                 {"kind", "io"},
                 {"address", kTamselIoBar},
                 {"size", "0x100"},
                 {"model", "index_data_pair"},
                 {"params", {{"target", HexText(kTamselRegisterBar)}, {"mirror", true}}}});
    }
    gpu.Capabilities(board.gpuCapabilities);
    for (const auto& [reg, value] : board.config) {
        gpu.Dword(reg, value);
    }
    for (const std::uint16_t reg : board.readOnlyConfig) {
        gpu.ReadOnlyDword(reg);
    }
    // The GPU sits on bus 1. A port that leads to bus 1 has it below itself; one that leads to bus
    // 2 leaves the GPU outside its range.
    const std::uint8_t portBus = board.behindPort ? 1 : 2;
    sim::PciFunctionBuilder port = sim::PciBridgeFunction(0, 1, portBus, portBus);
    port.Capabilities(board.portCapabilities);
    nlohmann::json machine =
        sim::MachineWithFunctions({sim::HostBridgeFunction(0x1022, 0x1450), port, gpu});
    // A board without an image gets no memory at the ROM's address at all, rather than an empty
    // ROM.
    if (board.image.has_value()) {
        machine["memory"] = {{{"name", "expansion rom"},
                              {"base", HexText(kTamselRomBase)},
                              {"size", HexText(kRomSize)},
                              {"model", "vbios_image"},
                              {"params", {{"image", *board.image}}}}};
    }
    return machine;
}

DeviceHandle StartTamsel(const TamselBoard& board)
{
    // The machine has to be in place before the library initializes, and the flags have to be set
    // before that too.
    InstallTestMachine(TamselMachine(board));
    if (board.configureFlags != 0) {
        PRAVIK_Configure(board.configureFlags);
    }
    char errorText[256] = {};
    DeviceHandle handle = 0;
    // The device is asked for only after initialization succeeded. Either failure gives 0, which
    // tests check as no board; the error text is dropped.
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDevice(0, &handle) != PRAVIK_RESULT_OK) {
        return 0;
    }
    return handle;
}

CTamselGraphicsDevice& TamselDevice()
{
    // The cast gives null both for a missing device and for one of another family, so one check
    // covers the two.
    auto* device = dynamic_cast<CTamselGraphicsDevice*>(CTool::Instance().GetDevice(0));
    if (device == nullptr) {
        throw std::logic_error("device 0 is not a Tamsel device");
    }
    return *device;
}

sim::TamselRegisterBlock& TamselRegisters()
{
    // The model is looked up in the active machine by the base address of BAR 2, so a machine has
    // to be installed before this call.
    sim::TamselRegisterBlock* block =
        sim::FindModel<sim::TamselRegisterBlock>(*sim::ActiveMachine(), kTamselRegisterBar);
    if (block == nullptr) {
        throw std::logic_error("no Tamsel register block");
    }
    return *block;
}

}  // namespace pravik::test
