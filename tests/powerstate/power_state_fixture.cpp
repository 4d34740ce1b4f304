#include "tests/powerstate/power_state_fixture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/host/device_host.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"

namespace pravik::test {

namespace {

// The test family takes the ids, also those a built family registered for itself.
void RegisterPowerStateIds()
{
    for (const std::uint16_t id :
         {kHalvoId, kFaskoId, kBriskoId, kDulmoId, kBriskoLowId, kIlvarId, kOrlinR1Id, kOrlinId,
          kGlentAsicId, kQuistId, kFelvoId, kMorvaneId, kBorrakAsicId, kVarrowAsicId}) {
        RegisterDeviceFactory(id, CreateFamilyDevice<CPowerStateTestDevice>);
    }
}

}  // namespace

void CPowerStateTestDevice::InstallImage(const std::vector<std::uint8_t>& image)
{
    LoadImage(image);
    m_ImageSize = static_cast<std::uint32_t>(std::min(image.size(), kVBIOSImageSize));
}

CTestWattmodeTable& CPowerStateTestDevice::AddWattmodeTable()
{
    m_pWattmodeTable = std::make_unique<CTestWattmodeTable>(GetVBIOSImage());
    return static_cast<CTestWattmodeTable&>(*m_pWattmodeTable);
}

void PowerStateDevice::StartDevice(std::uint16_t deviceId, const nlohmann::json& gpuParams)
{
    TestGpu gpu;
    gpu.deviceId = deviceId;
    gpu.gpuParams = gpuParams;
    StartDevice(gpu);
}

void PowerStateDevice::StartDevice(const TestGpu& gpu)
{
    StartDevices({gpu});
}

void PowerStateDevice::StartDevices(const std::vector<TestGpu>& gpus)
{
    RegisterPowerStateIds();
    std::vector<nlohmann::json> functions;
    for (const TestGpu& gpu : gpus) {
        functions.push_back(TestGpuFunction(gpu));
    }
    StartWithGpus(functions);
    powerstate::InstallDeviceHost();
    powerstate::BindDevice(m_host, &DeviceAt());
}

void PowerStateDevice::TearDown()
{
    ZYM_SetModules(nullptr);
    KIVO_SetHost(nullptr);
}

CPowerStateTestDevice& PowerStateDevice::Device(std::uint32_t index)
{
    return dynamic_cast<CPowerStateTestDevice&>(DeviceAt(index));
}

WM_Instance* PowerStateDevice::TakeInstance(std::uint32_t index)
{
    CStaticMemoryPoolManager* pool =
        CStaticMemoryPoolManager::Instance(Device(index).GetBusNumber(), Device(index).GetDevFn());
    void* block = nullptr;
    if (pool == nullptr || !pool->ResetAndAllocate(sizeof(WM_Instance), &block)) {
        return nullptr;
    }
    auto* instance = static_cast<WM_Instance*>(block);
    powerstate::BindDevice(instance->hostContext, &Device(index));
    return instance;
}

}  // namespace pravik::test
