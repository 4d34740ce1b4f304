#include "tests/support/discovery_fixture.h"

#include <fstream>
#include <stdexcept>

#include "pravik/base/device_registry.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/controls/baco_control.h"
#include "pravik/device/tool_exception.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/sim_backend.h"

namespace pravik::test {

namespace {

class CScriptedBacoControl : public CBacoControl {
public:
    using CBacoControl::CBacoControl;

    bool Enable() override { return false; }
    bool Disable() override { return false; }
    bool DisableWithChipInit() override { return false; }
    bool Capable() override { return true; }
    bool Status() override { return Script().inBaco.value_or(false); }
};

CGraphicsDevice* CreateTestDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerLow,
                                  std::uint32_t registerHigh, std::uint32_t memoryLow,
                                  std::uint32_t memoryHigh, std::uint16_t ioBase)
{
    return CreateFamilyDevice<CTestGraphicsDevice>(bus, devfn, registerLow, registerHigh,
                                                   memoryLow, memoryHigh, ioBase);
}

CGraphicsDevice* CreateUnbuildableDevice(std::uint8_t, std::uint8_t, std::uint32_t,
                                         std::uint32_t, std::uint32_t, std::uint32_t,
                                         std::uint16_t)
{
    throw CToolException("test device cannot be built");
}

const bool g_registered = RegisterDeviceFactory(kWorkingId, CreateTestDevice) &&
                          RegisterDeviceFactory(kFailingId, CreateTestDevice) &&
                          RegisterDeviceFactory(kThrowingId, CreateTestDevice) &&
                          RegisterDeviceFactory(kULPSId, CreateTestDevice) &&
                          RegisterDeviceFactory(kImageFromFileId, CreateTestDevice) &&
                          RegisterDeviceFactory(kUnbuildableId, CreateUnbuildableDevice);

}  // namespace

TestFamilyScript& Script()
{
    static TestFamilyScript script;
    return script;
}

CTestGraphicsDevice::CTestGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                         std::uint32_t registerLow, std::uint32_t registerHigh,
                                         std::uint32_t memoryLow, std::uint32_t memoryHigh,
                                         std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, registerLow, registerHigh, memoryLow, memoryHigh, ioBase)
{
    m_StatusScratchRegister = Script().scratchRegister;
    if (Script().inBaco.has_value()) {
        m_pBacoControl = std::make_unique<CScriptedBacoControl>(this);
    }
}

// Like the families' own, it makes the device the active device first.
bool CTestGraphicsDevice::Initialize()
{
    CTool::Instance().SetActiveDevice(this);
    Script().initialized.push_back(GetDeviceID());
    switch (GetDeviceID()) {
    case kFailingId:
        return false;
    case kThrowingId:
        throw std::runtime_error("test device initialisation threw");
    case kULPSId:
        m_bULPSEnabled = true;
        return false;
    case kImageFromFileId:
        m_bROMReadFromFile = true;
        m_bInitialized = true;
        return true;
    default:
        m_bInitialized = true;
        return true;
    }
}

bool CTestGraphicsDevice::GetDeviceStatusFlag(bool* flag)
{
    if (!Script().statusFlag.has_value()) {
        return false;
    }
    *flag = *Script().statusFlag;
    return true;
}

bool CTestGraphicsDevice::GetDeviceStatusValue(double* value)
{
    if (!Script().statusValue.has_value()) {
        return false;
    }
    *value = *Script().statusValue;
    return true;
}

void InstallMachine(const nlohmann::json& machine)
{
    if (!g_registered || !sim::InstallMachine(machine)) {
        throw std::logic_error("a platform back end was already chosen");
    }
    CToolLog::Instance()->SetVerbosity(3);
    CToolLog::Instance()->SetTimestamp(false);
}

void InstallMachine(const std::vector<sim::PciFunctionBuilder>& functions)
{
    InstallMachine(sim::MachineWithFunctions(functions));
}

std::vector<std::string> ToolLogLines()
{
    std::ifstream in("TOOL.LOG");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> LogLinesWith(const std::string& text)
{
    std::vector<std::string> matching;
    for (const std::string& line : ToolLogLines()) {
        if (line.find(text) != std::string::npos) {
            matching.push_back(line);
        }
    }
    return matching;
}

sim::PciFunctionBuilder MakerDisplay(std::uint8_t bus, std::uint16_t deviceId)
{
    sim::PciFunctionBuilder display = sim::DisplayFunction(bus, 0, 0, 0x1002, deviceId);
    display.Bar(0, "mem32", 0xC0000000u + (std::uint64_t{bus} << 24), 0x1000000)
        .Bar(2, "mem32", 0xF0000000u + (std::uint64_t{bus} << 16), 0x10000);
    return display;
}

}  // namespace pravik::test
