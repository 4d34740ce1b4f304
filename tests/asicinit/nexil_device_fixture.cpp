#include "tests/asicinit/nexil_device_fixture.h"

#include <fstream>
#include <stdexcept>

#include "pravik/base/device_registry.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/asicinit/nexil_host_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

constexpr std::uint8_t kGpuBus = 1;

// A device of the test family with the library's scratch register and image.
class CNexilTestDevice : public CRegisterTestDevice {
public:
    using CRegisterTestDevice::CRegisterTestDevice;

    bool Initialize() override
    {
        const NexilBoard& board = NexilBoardScript();
        m_StatusScratchRegister = board.scratchRegister;
        if (!CRegisterTestDevice::Initialize()) {
            return false;
        }
        if (board.withImage) {
            LoadImage(NexilImage(GetDeviceID(), board.signature, {}, board.commandTables));
        }
        return true;
    }

    bool PostASICIfNeeded() override { return NexilBoardScript().postSucceeds; }
    bool IsNexilInitRequired() override { return NexilBoardScript().initRequired; }
};

bool RegisterIds()
{
    bool registered = true;
    for (const std::uint16_t id :
         {kSetBAsic, kSetB100Asic, kSetCAsic, kSetCIntegratedAsic, kSetAAsic, kSetDAsic,
          kSetDIntegratedAsic, kSetD130Asic, kUnservedAsic}) {
        registered = RegisterDeviceFactory(id, CreateFamilyDevice<CNexilTestDevice>) && registered;
    }
    return registered;
}

const bool g_registered = RegisterIds();

NexilIndexSpaces* g_spaces = nullptr;

// A PCI Express capability at 0x58 whose capabilities register holds the value.
nlohmann::json WithPcieCapability(nlohmann::json function, std::uint16_t capabilities)
{
    sim::PciFunctionBuilder dwords(0, 0, 0);
    dwords.Capabilities({sim::PciExpressCapability(0x58, 0x00000101)})
        .Dword(0x58, std::uint32_t{capabilities} << 16 | 0x10);
    const nlohmann::json built = dwords.Build();
    for (const auto& [key, value] : built["config_dwords"].items()) {
        nlohmann::json& slot = function["config_dwords"][key];
        slot = (slot.is_null() ? 0u : slot.get<std::uint32_t>()) | value.get<std::uint32_t>();
    }
    return function;
}

}  // namespace

NexilBoard& NexilBoardScript()
{
    static NexilBoard board;
    return board;
}

std::vector<nlohmann::json> NexilBoardMachine(const NexilBoard& board)
{
    TestGpu gpu;
    gpu.bus = kGpuBus;
    gpu.deviceId = board.deviceId;
    gpu.classCode = board.classCode;
    std::map<std::uint32_t, std::uint32_t> dwords = {{0x150A, 256}};
    for (const auto& [index, value] : board.registers) {
        dwords[index] = value;
    }
    nlohmann::json values = {{std::to_string(board.scratchRegister * 4), board.scratchValue}};
    for (const auto& [index, value] : dwords) {
        values[std::to_string(index * 4)] = value;
    }
    gpu.gpuParams = {{"dwords", values}};
    sim::PciFunctionBuilder host = sim::HostBridgeFunction(0x1022, 0x1450);
    sim::PciFunctionBuilder rootPort = sim::PciBridgeFunction(0, 1, kGpuBus, kGpuBus);
    rootPort.Capabilities({sim::PciExpressCapability(0x58, 0x00000102)})
        .Dword(0x58, 0x0042u << 16 | 0x10);
    std::vector<nlohmann::json> functions = {host.Build(), rootPort.Build(),
                                             WithPcieCapability(TestGpuFunction(gpu), 0x0002)};
    if (board.audioFunction) {
        functions.back()["header_type"] = 0x80;  // a multi-function device, so function 1 is seen
        sim::PciFunctionBuilder audio(kGpuBus, 0, 1);
        audio.Ids(0x1002, 0xAA00).ClassCode(0x040300).Header(0);
        functions.push_back(audio.Build());
    }
    return functions;
}

DeviceHandle StartNexilBoard(const NexilBoard& board)
{
    if (!g_registered) {
        throw std::logic_error("the ids of the board are registered elsewhere");
    }
    NexilBoardScript() = board;
    if (!board.options.empty()) {
        std::ofstream("nexilreg.dat") << board.options;
    }
    sim::Machine& machine = StartWithGpus(NexilBoardMachine(board));
    const bool setD = board.deviceId == kSetDAsic || board.deviceId == kSetDIntegratedAsic ||
                      board.deviceId == kSetD130Asic;
    g_spaces = &AddNexilBlocks(GpuOn(kGpuBus), machine.Clock(), setD ? 0x10010000 : 0);
    return HandleAt(0);
}

NexilIndexSpaces& NexilBoardSpaces()
{
    if (g_spaces == nullptr) {
        throw std::logic_error("no board started");
    }
    return *g_spaces;
}

std::uint32_t NexilScratch()
{
    return GpuOn(kGpuBus).Peek(kNexilScratchRegister * 4);
}

}  // namespace pravik::test
