#include "tests/support/graphics_test_family.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "pravik/device/controls/edc_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v2.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v3.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/frame/base/device_registry.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

// Throws what the script says for the operation named.
void ThrowAsScripted(const char* operation)
{
    switch (FamilyScript().controlsThrow) {
    case GraphicsFamilyScript::Thrown::StdException:
        throw std::runtime_error(std::string(operation) + " - scripted failure");
    case GraphicsFamilyScript::Thrown::Other:
        throw operation;
    case GraphicsFamilyScript::Thrown::Nothing:
        break;
    }
}

class CTestHWIDControl : public CHWIDControl {
public:
    using CHWIDControl::CHWIDControl;

    bool GetShaderConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDCount(std::uint32_t* count) override
    {
        ThrowAsScripted("CTestHWIDControl::GetSIMDCount()");
        *count = FamilyScript().simdCount;
        return true;
    }
    bool GetStreamProcessorCount(std::uint32_t*) override { return false; }
    bool GetCUCount(std::uint32_t*) override { return false; }
    bool GetCUConfig(char*, std::uint32_t) override { return false; }
};

// Its memory-controller microcode is not in use and does not load.
class CUcodeMissingWattmodeControl : public CWattmodeControl {
public:
    using CWattmodeControl::CWattmodeControl;

    bool MCUcodeInUse() override { return false; }
};

std::unique_ptr<CVoltageControl> MakeVIDVoltageControl(CGraphicsDevice* device,
                                                       GraphicsFamilyScript::VIDVoltage revision)
{
    switch (revision) {
    case GraphicsFamilyScript::VIDVoltage::Revision1:
        return std::make_unique<CVANTABIOSVIDVoltageControl>(device);
    case GraphicsFamilyScript::VIDVoltage::Revision2:
        return std::make_unique<CVANTABIOSVIDVoltageControlV2>(device);
    case GraphicsFamilyScript::VIDVoltage::Revision3:
        return std::make_unique<CVANTABIOSVIDVoltageControlV3>(device);
    case GraphicsFamilyScript::VIDVoltage::None:
        break;
    }
    return nullptr;
}

const bool g_registered =
    RegisterDeviceFactory(kRegisterTestId, CreateFamilyDevice<CRegisterTestDevice>) &&
    RegisterDeviceFactory(kBaseInitializeId, CreateFamilyDevice<CRegisterTestDevice>);

const std::vector<std::uint32_t>* ListOrNull(const std::vector<std::uint32_t>& lines)
{
    return lines.empty() ? nullptr : &lines;
}

I2CResult StatusOf(sim::DisplayI2CLine::Status status)
{
    switch (status) {
    case sim::DisplayI2CLine::Status::kAck:
        return 0;
    case sim::DisplayI2CLine::Status::kNak:
        return kI2CResultNak;
    case sim::DisplayI2CLine::Status::kTimeout:
        return kI2CResultTimeout;
    case sim::DisplayI2CLine::Status::kHang:
        return kI2CResultSoftwareTimeout;
    }
    return kI2CResultNak;
}

}  // namespace

std::uint64_t RegisterBarAddress(std::uint8_t bus)
{
    return 0xF0000000u + (std::uint64_t{bus} << 24);
}

std::uint64_t FrameBufferAddress(std::uint8_t bus)
{
    return 0x400000000u + (std::uint64_t{bus} << 28);
}

std::uint16_t IOBarAddress(std::uint8_t bus)
{
    return static_cast<std::uint16_t>(0xE000u + (unsigned{bus} << 8));
}

GraphicsFamilyScript& FamilyScript()
{
    static GraphicsFamilyScript script;
    return script;
}

CSimI2CControl::CSimI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>* lines,
                               const std::vector<std::uint32_t>* debugLines,
                               const std::vector<std::uint32_t>& oemLines)
    : CI2CControl(device, lines, debugLines),
      m_pGpu(sim::FindGpuRegisters(*sim::ActiveMachine(), device->GetRegisterAperture()))
{
    m_vOEMI2CLines = oemLines;
}

std::uint32_t CSimI2CControl::SetI2CClock(std::uint32_t clock)
{
    m_Clock = clock;
    return m_Clock;
}

std::uint32_t CSimI2CControl::GetI2CClock()
{
    return m_Clock;
}

bool CSimI2CControl::FreeBus(I2CResult* result)
{
    sim::DisplayI2CLine* line = Line();
    if (line != nullptr) {
        line->Stop();
    }
    *result = line != nullptr ? 0 : kI2CResultNoLine;
    return *result == 0;
}

bool CSimI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                             I2CResult* result)
{
    ThrowAsScripted("CSimI2CControl::SetData()");
    return Report(WriteI2CData(data, count, mode), result);
}

bool CSimI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                             I2CTransferMode mode, I2CResult* result)
{
    ThrowAsScripted("CSimI2CControl::GetData()");
    return Report(ReadI2CData(address, buffer, count, mode), result);
}

bool CSimI2CControl::Report(I2CResult status, I2CResult* result)
{
    *result = status == 0 ? FamilyScript().statusOnSuccess : status;
    return status == 0;
}

sim::DisplayI2CLine* CSimI2CControl::Line()
{
    return m_pGpu != nullptr ? m_pGpu->I2C().Line(m_nLine) : nullptr;
}

I2CResult CSimI2CControl::Begin(sim::DisplayI2CLine& line, std::uint8_t address,
                                I2CTransferMode mode)
{
    return mode == kI2CClosingTransaction ? 0 : StatusOf(line.Start(address));
}

I2CResult CSimI2CControl::Finish(sim::DisplayI2CLine& line, I2CResult result,
                                 I2CTransferMode mode)
{
    if (result != 0 || mode != kI2COpenTransaction) {
        line.Stop();
    }
    return result;
}

I2CResult CSimI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                       I2CTransferMode mode)
{
    sim::DisplayI2CLine* line = Line();
    if (line == nullptr || count == 0) {
        return kI2CResultNoLine;
    }
    const std::uint32_t first = mode == kI2CClosingTransaction ? 0 : 1;
    I2CResult result = Begin(*line, data[0], mode);
    for (std::uint32_t i = first; i < count && result == 0; ++i) {
        result = StatusOf(line->Write(data[i]));
    }
    return Finish(*line, result, mode);
}

I2CResult CSimI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                      std::uint32_t count, I2CTransferMode mode)
{
    sim::DisplayI2CLine* line = Line();
    if (line == nullptr) {
        return kI2CResultNoLine;
    }
    const I2CResult result = Begin(*line, static_cast<std::uint8_t>(address), mode);
    for (std::uint32_t i = 0; i < count && result == 0; ++i) {
        buffer[i] = line->Read();
    }
    return Finish(*line, result, mode);
}

CRegisterTestDevice::CRegisterTestDevice(std::uint8_t bus, std::uint8_t devfn,
                                         std::uint32_t registerLow, std::uint32_t registerHigh,
                                         std::uint32_t memoryLow, std::uint32_t memoryHigh,
                                         std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, registerLow, registerHigh, memoryLow, memoryHigh, ioBase)
{
    m_RegisterWindowSize = FamilyScript().registerWindowSize;
    m_LeakageID = FamilyScript().leakageId;
}

bool CRegisterTestDevice::Initialize()
{
    if (GetDeviceID() == kBaseInitializeId) {
        return CGraphicsDevice::Initialize();
    }
    CTool::Instance().SetActiveDevice(this);
    if (!DetectRegisterAperture()) {
        return false;
    }
    if (FamilyScript().readImage && !ReadImageAndReferenceClock()) {
        return false;
    }
    BuildControls();
    m_bInitialized = true;
    return true;
}

void CRegisterTestDevice::BuildControls()
{
    const GraphicsFamilyScript& script = FamilyScript();
    if (script.withI2CControl) {
        m_pI2CControl = std::make_unique<CSimI2CControl>(this, ListOrNull(script.i2cLines),
                                                         ListOrNull(script.debugLines),
                                                         script.oemLines);
    }
    if (script.withFlashControl) {
        m_pI2CFlashControl = std::make_unique<CGenericI2CFlashControl>(this);
    }
    if (script.storeClockControl) {
        m_pClockControl = std::make_unique<CVANTABIOSClockControl>(this);
    }
    if (script.mcUcodeFails) {
        m_pWattmodeControl = std::make_unique<CUcodeMissingWattmodeControl>(this);
    }
    m_pVIDVoltageControl = MakeVIDVoltageControl(this, script.vidVoltageControl);
    m_pHWIDControl = std::make_unique<CTestHWIDControl>(this);
}

void CRegisterTestDevice::LoadImage(const std::vector<std::uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), m_VBIOSImage.begin());
    MarkImageValid();
}

bool CRegisterTestDevice::TestRegAperture()
{
    constexpr std::uint32_t kPattern = 0x5AA5C33C;
    ++m_ApertureTests;
    MMRegWrite32(kApertureScratch, kPattern);
    return MMRegRead32(kApertureScratch) == kPattern;
}

std::uint32_t CRegisterTestDevice::GetAdjustedVIDRegOffset(std::uint32_t reg)
{
    const auto& adjusted = FamilyScript().adjustedVIDRegisters;
    const auto found = adjusted.find(reg);
    return found != adjusted.end() ? found->second : reg;
}

CEDCControl* CRegisterTestDevice::GetEDCControl()
{
    static const ControlCreation creation{kEDCControl, "== EDC Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up EDC control : "};
    return CreateControlOnce(m_pEDCControl, creation, [this]() -> std::unique_ptr<CEDCControl> {
        if (FamilyScript().edcControlThrows) {
            throw std::runtime_error("no EDC counters on this chip");
        }
        return std::make_unique<CEDCControl>(this);
    });
}

nlohmann::json TestGpuFunction(const TestGpu& gpu)
{
    const std::uint64_t registers = RegisterBarAddress(gpu.bus);
    sim::PciFunctionBuilder function = sim::DisplayFunction(gpu.bus, 0, 0, 0x1002, gpu.deviceId);
    function.ClassCode(gpu.classCode)
        .Bar({{"index", 0}, {"kind", "mem64"}, {"address", FrameBufferAddress(gpu.bus)},
              {"size", kFrameBufferSize}})
        .Bar({{"index", 2}, {"kind", "mem32"}, {"address", registers}, {"size", gpu.registerBarSize},
              {"model", "gpu_registers"}, {"params", gpu.gpuParams}});
    if (!gpu.capabilities.empty()) {
        function.Capabilities(gpu.capabilities);
    }
    if (gpu.ioBar) {
        function.Bar({{"index", 4}, {"kind", "io"}, {"address", IOBarAddress(gpu.bus)}, {"size", 0x100},
                      {"model", "index_data_pair"}, {"params", {{"target", registers}}}});
    }
    return function.Build();
}

sim::Machine& StartWithGpus(const std::vector<nlohmann::json>& functions)
{
    if (!g_registered) {
        throw std::logic_error("the test family is not registered");
    }
    sim::Machine& machine = InstallTestMachine(nlohmann::json{{"pci", functions}});
    char errorText[255] = {};
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK) {
        throw std::runtime_error(std::string("PRAVIK_Initialize failed: ") + errorText);
    }
    return machine;
}

sim::Machine& StartWithGpu(const TestGpu& gpu)
{
    return StartWithGpus({TestGpuFunction(gpu)});
}

DeviceHandle HandleAt(std::uint32_t index)
{
    DeviceHandle handle = 0;
    if (PRAVIK_GetDevice(index, &handle) != PRAVIK_RESULT_OK) {
        throw std::out_of_range("no device at that position");
    }
    return handle;
}

CGraphicsDevice& DeviceAt(std::uint32_t index)
{
    return *CTool::Instance().GetDevice(index);
}

sim::GpuRegisterModel& GpuOn(std::uint8_t bus)
{
    sim::GpuRegisterModel* gpu = sim::FindGpuRegisters(*sim::ActiveMachine(), RegisterBarAddress(bus));
    if (gpu == nullptr) {
        throw std::logic_error("no simulated GPU on that bus");
    }
    return *gpu;
}

}  // namespace pravik::test
