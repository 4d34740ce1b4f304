#include "pravik/frame/tool.h"

#include <algorithm>
#include <stdexcept>

#include "pravik/base/device_access.h"
#include "pravik/base/device_registry.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/os_factory.h"
#include "pravik/base/settings.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/tool_exception.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"

using pravik::Hex;

namespace {

constexpr std::uint16_t kVendorAti = 0x1002;
constexpr std::uint16_t kVendorAmd = 0x1022;
constexpr std::uint8_t kDisplayClass = 0x03;
constexpr std::uint8_t kBridgeClass = 0x06;
constexpr std::uint8_t kHostBridgeSubClass = 0x00;
constexpr std::uint16_t kFirstMekkoId = 0x7100;
constexpr std::uint16_t kLastMekkoId = 0x72FF;
constexpr std::uint32_t kMaxBusCount = 256;
constexpr std::uint32_t kApertureMask = 0xFFFF0000;
constexpr std::uint32_t kBar64Bit = 0x4;
constexpr std::uint16_t kIOBaseMask = 0xFF00;
// The device whose register BAR at 0x24 is never read.
constexpr std::uint8_t kRegisterBarQuirkBus = 1;
constexpr std::uint8_t kRegisterBarQuirkDevFn = 0x28;

bool IsGlentOrHobrinDevice(CDevice* device)
{
    return pravik::IsGlentDevice(device) || pravik::IsHobrinDevice(device);
}

// APU platforms recognised by the device id of their host bridge (ASIC codes 48, 51, 58 and
// 80), whose graphics function may be missing from the bus.
struct APUPlatform {
    std::uint16_t hostBridgeId;
    const char* detectedLine;
    bool (*isGraphicsDevice)(CDevice*);
    pravik::RootBuiltDevice gnbOnlyDevice;
};

constexpr APUPlatform kAPUPlatforms[] = {
    {0x1705, "CTool::EnumerateDevices() - Pelgar system detected", IsGlentOrHobrinDevice,
     pravik::RootBuiltDevice::GlentGNBOnly},
    {0x1510, "CTool::EnumerateDevices() - Drevin system detected", IsGlentOrHobrinDevice,
     pravik::RootBuiltDevice::GlentGNBOnly},
    {0x1410, "CTool::EnumerateDevices() - Calvik system detected", pravik::IsCalvikDevice,
     pravik::RootBuiltDevice::CalvikGNBOnly},
    {0x1536, "CTool::EnumerateDevices() - Tezlin system detected", pravik::IsTezlinDevice,
     pravik::RootBuiltDevice::TezlinGNBOnly},
};

void LogInitializationFailed(CGraphicsDevice* device)
{
    const std::uint8_t devfn = device->GetDevFn();
    Error() << "Device initialization failed - (0x" << Hex(device->GetBusNumber(), 2) << ",0x"
            << Hex(devfn >> 3u, 2) << ",0x" << Hex(devfn & 7u, 2) << ") 0x"
            << Hex(device->GetDeviceID(), 4) << std::endl;
}

}  // namespace

CTool& CTool::Build()
{
    static CTool tool;
    m_instance.store(&tool, std::memory_order_release);
    return tool;
}

CTool::CTool()
{
    COSDepFactory* factory = GetOSDepFactory();
    m_pEnvironment.reset(factory->CreateEnvironment());
    m_pSystemAccess.reset(factory->CreateDeviceAccess(0, 0, 0));
    CHWService::AddTeardownHook(&CTool::ReleaseAtExit);
    Debug() << "CTool()::CTool() - complete." << std::endl;
}

// A service built before the tool outlives it; its teardown then finds no tool to release.
CTool::~CTool()
{
    Release();
    m_instance.store(nullptr, std::memory_order_release);
}

void CTool::ReleaseAtExit()
{
    if (CTool* tool = IfBuilt()) {
        tool->Release();
    }
}

void CTool::Release()
{
    if (m_bReleased) {
        return;
    }
    m_bReleased = true;
    Debug() << "CTool() - cleaning up." << std::endl;
    DeleteAllDevices();
    m_pEnvironment.reset();
    m_pSystemAccess.reset();
    ReleaseParkedDevices();
    CStaticMemoryPoolManager::DestroyAll();
}

CGraphicsDevice* CTool::GetDevice(std::uint32_t index) const
{
    if (index >= m_Devices.size()) {
        throw std::out_of_range("invalid vector<T> subscript");
    }
    return m_Devices[index].get();
}

DeviceHandle CTool::GetDeviceHandle(std::uint32_t index) const
{
    GetDevice(index);
    return m_DeviceHandles[index];
}

void CTool::EnumerateDevices()
{
    Debug() << "Enumerate Devices()" << std::endl;
    ReleaseParkedDevices();
    if (m_bEnumerated) {
        Debug() << "Enumerate Devices() - device already has been enumerated, skipping this "
                   "step.."
                << std::endl;
        return;
    }
    WalkPCIFunctions();
    DetectAPUSystem();
    Debug() << "CTool::EnumerateDevices() - complete" << std::endl;
    m_bEnumerated = true;
}

void CTool::WalkPCIFunctions()
{
    m_nVGADeviceCount = 0;
    pravik::CPCIDeviceManager* manager = pravik::CPCIDeviceManager::Instance();
    for (pravik::CPCIDevice* function = manager->GetFirstDevice(); function != nullptr;
         function = manager->GetNextDevice()) {
        if (function->GetFunctionNumber() != 0) {
            continue;
        }
        const std::uint16_t vendor = function->ReadConfig16(0x00);
        const std::uint8_t baseClass = function->ReadConfig8(0x0B);
        const unsigned bus = function->GetBusNumber();
        const unsigned devfn = unsigned{function->GetDeviceNumber()} << 3u;
        if (baseClass == kDisplayClass) {
            ++m_nVGADeviceCount;
            Debug() << "CTool::EnumerateDevices() - VGA compatible device detected, bn = " << bus
                    << ", dn = " << devfn << ", VGA devices so far = " << m_nVGADeviceCount
                    << std::endl;
        }
        if (vendor != kVendorAti) {
            continue;
        }
        Debug() << "CTool::EnumerateDevices() Zeb device, bn = " << bus << ", dn = " << devfn
                << ", Device ID = " << Hex(function->ReadConfig16(0x02), 4) << std::endl;
        CGraphicsDevice* device = nullptr;
        try {
            device = DetectDevice(static_cast<std::uint8_t>(bus), static_cast<std::uint8_t>(devfn));
        } catch (const CToolException& error) {
            Error() << "CTool::EnumerateDevices(), CToolException occurred : " << error.what()
                    << std::endl;
            continue;
        }
        if (device != nullptr) {
            AppendAndInitialize(device, true);
        }
    }
}

void CTool::DetectAPUSystem()
{
    std::uint16_t vendor = 0;
    std::uint16_t deviceId = 0;
    m_pSystemAccess->ReadPCIConfig16(0, 0, 0x00, &vendor);
    m_pSystemAccess->ReadPCIConfig16(0, 0, 0x02, &deviceId);
    if (vendor != kVendorAti && vendor != kVendorAmd) {
        return;
    }
    for (const APUPlatform& platform : kAPUPlatforms) {
        if (platform.hostBridgeId != deviceId) {
            continue;
        }
        Debug() << platform.detectedLine << std::endl;
        const bool present = std::any_of(m_Devices.begin(), m_Devices.end(), [&](const auto& d) {
            return platform.isGraphicsDevice(d.get());
        });
        if (present) {
            return;
        }
        CGraphicsDevice* gnbOnly =
            pravik::CreateRootBuiltDevice(platform.gnbOnlyDevice, 0, 0, 0, 0, 0, 0, 0);
        if (gnbOnly != nullptr) {
            AppendAndInitialize(gnbOnly, false);
        }
        return;
    }
}

CGraphicsDevice* CTool::DetectDevice(std::uint8_t bus, std::uint8_t devfn)
{
    CDeviceAccess& access = *m_pSystemAccess;
    std::uint16_t vendor = 0;
    std::uint16_t deviceId = 0;
    std::uint8_t baseClass = 0;
    std::uint8_t subClass = 0;
    access.ReadPCIConfig16(bus, devfn, 0x00, &vendor);
    access.ReadPCIConfig16(bus, devfn, 0x02, &deviceId);
    access.ReadPCIConfig8(bus, devfn, 0x0B, &baseClass);
    access.ReadPCIConfig8(bus, devfn, 0x0A, &subClass);
    Debug() << "CTool::DetectDevice() - (0x" << Hex(bus, 2) << ",0x" << Hex(devfn >> 3u, 2) << ",0x"
            << Hex(devfn & 7u, 2) << ") 0x" << Hex(deviceId, 4) << std::endl;

    if (baseClass == kBridgeClass && subClass == kHostBridgeSubClass &&
        (vendor == kVendorAti || vendor == kVendorAmd)) {
        Debug() << "Host Bridge Detected" << std::endl;
        return pravik::CreateDeviceFromRegistry(deviceId, bus, devfn, 0, 0, 0, 0, 0);
    }
    if (baseClass != kDisplayClass || vendor != kVendorAti) {
        return nullptr;
    }

    std::uint32_t registerBar = 0;
    if (bus != kRegisterBarQuirkBus || devfn != kRegisterBarQuirkDevFn) {
        access.ReadPCIConfig32(bus, devfn, 0x24, &registerBar);
    }
    if (registerBar == 0) {
        access.ReadPCIConfig32(bus, devfn, 0x18, &registerBar);
    }
    std::uint32_t registerHigh = 0;
    if ((registerBar & kBar64Bit) != 0) {
        access.ReadPCIConfig32(bus, devfn, 0x1C, &registerHigh);
    }
    const std::uint32_t registerLow = registerBar & kApertureMask;

    std::uint32_t memoryBar = 0;
    access.ReadPCIConfig32(bus, devfn, 0x10, &memoryBar);
    std::uint32_t memoryHigh = 0;
    std::uint16_t ioBase = 0;
    if ((memoryBar & kBar64Bit) != 0) {
        access.ReadPCIConfig32(bus, devfn, 0x14, &memoryHigh);
        access.ReadPCIConfig16(bus, devfn, 0x20, &ioBase);
    } else {
        access.ReadPCIConfig16(bus, devfn, 0x14, &ioBase);
    }
    const std::uint32_t memoryLow = memoryBar & kApertureMask;
    ioBase &= kIOBaseMask;

    Debug() << "CTool::DetectDevice : RegBase = 0x"
            << Hex((std::uint64_t{registerHigh} << 32) | registerLow, 16) << std::endl;
    Debug() << "CTool::DetectDevice : MemBase = 0x"
            << Hex((std::uint64_t{memoryHigh} << 32) | memoryLow, 16) << std::endl;
    Debug() << "CTool::DetectDevice : IoBase = 0x" << Hex(ioBase, 16) << std::endl;
    Debug() << "Construct Device Object" << std::endl;

    if (CGraphicsDevice* device = pravik::CreateDeviceFromRegistry(
            deviceId, bus, devfn, registerLow, registerHigh, memoryLow, memoryHigh, ioBase)) {
        return device;
    }
    if (deviceId >= kFirstMekkoId && deviceId <= kLastMekkoId) {
        return pravik::CreateRootBuiltDevice(pravik::RootBuiltDevice::Mekko, bus, devfn,
                                             registerLow, registerHigh, memoryLow, memoryHigh,
                                             ioBase);
    }
    return nullptr;
}

bool CTool::SearchDeviceAt(std::uint8_t bus, std::uint8_t devfn, std::uint32_t* index)
{
    Debug() << std::dec << "CTool::SearchDeviceAt bn = " << unsigned{bus}
            << ", dn = " << unsigned{devfn} << std::endl;
    for (std::size_t position = 0; position < m_Devices.size(); ++position) {
        CGraphicsDevice* device = m_Devices[position].get();
        if (device->GetBusNumber() == bus && device->GetDevFn() == devfn) {
            Debug() << "CTool::SearchDeviceAt() device found in existing device list " << std::endl;
            *index = static_cast<std::uint32_t>(position);
            return true;
        }
    }
    CountVGADevices(bus, devfn);
    CGraphicsDevice* device = nullptr;
    try {
        device = DetectDevice(bus, devfn);
    } catch (const CToolException& error) {
        Error() << "CTool::SearchDeviceAt(), CToolException occurred : " << error.what()
                << std::endl;
        return false;
    }
    if (device == nullptr || !AppendAndInitialize(device, true)) {
        return false;
    }
    m_bEnumerated = true;
    *index = GetDeviceCount() - 1;
    return true;
}

// Recounts the display functions; each line names the searched location.
void CTool::CountVGADevices(std::uint8_t bus, std::uint8_t devfn)
{
    m_nVGADeviceCount = 0;
    pravik::CPCIDeviceManager* manager = pravik::CPCIDeviceManager::Instance();
    for (pravik::CPCIDevice* function = manager->GetFirstDevice(); function != nullptr;
         function = manager->GetNextDevice()) {
        if (function->GetFunctionNumber() != 0 || function->ReadConfig8(0x0B) != kDisplayClass) {
            continue;
        }
        ++m_nVGADeviceCount;
        Debug() << "CTool::EnumerateDevices() - VGA compatible device detected, bn = "
                << unsigned{bus} << ", dn = " << unsigned{devfn}
                << ", VGA devices so far = " << m_nVGADeviceCount << std::endl;
    }
}

// Appends the device with the next handle and initialises it. A device that fails, or whose
// initialisation throws, leaves the list again before the exception goes on, so no handle to
// a half-initialised device is ever handed out.
bool CTool::AppendAndInitialize(CGraphicsDevice* device, bool mayPark)
{
    m_Devices.emplace_back(device);
    m_DeviceHandles.push_back(m_NextHandle++);
    device->SetDeviceIndex(GetDeviceCount() - 1);
    bool initialized = false;
    try {
        initialized = device->Initialize();
    } catch (...) {
        LogInitializationFailed(device);
        DropLastDevice(mayPark);
        throw;
    }
    if (!initialized) {
        LogInitializationFailed(device);
        DropLastDevice(mayPark);
    }
    return initialized;
}

void CTool::DropLastDevice(bool mayPark)
{
    std::unique_ptr<CGraphicsDevice> device = std::move(m_Devices.back());
    m_Devices.pop_back();
    m_DeviceHandles.pop_back();
    if (mayPark && device->IsULPSEnabledDevice()) {
        m_ULPSEnabledDevices.push_back(std::move(device));
        return;
    }
    DeleteDevice(std::move(device));
}

void CTool::DeleteDevice(std::unique_ptr<CGraphicsDevice> device)
{
    CGraphicsDevice* deleted = device.get();
    m_activeDevice.compare_exchange_strong(deleted, nullptr);
}

// Nothing refers to a parked device but its place in the list of parked devices.
void CTool::ReleaseParkedDevices()
{
    for (std::unique_ptr<CGraphicsDevice>& device : m_ULPSEnabledDevices) {
        DeleteDevice(std::move(device));
    }
    m_ULPSEnabledDevices.clear();
}

void CTool::DeleteAllDevices()
{
    for (std::unique_ptr<CGraphicsDevice>& device : m_Devices) {
        DeleteDevice(std::move(device));
    }
    m_Devices.clear();
    m_DeviceHandles.clear();
}

void CTool::Deinitialize()
{
    Debug() << "CTool() - Deinitialize" << std::endl;
    if (!pravik::GetConfigurationFlags().deleteDevicesOnDeinitialize) {
        return;
    }
    DeleteAllDevices();
    m_bEnumerated = false;
    pravik::CPCIDeviceManager::Instance()->ReleaseDevices();
}

bool CTool::SetEndOfBusNo(std::uint32_t busCount)
{
    if (busCount <= kMaxBusCount) {
        g_EndOfBusNo = static_cast<std::uint16_t>(busCount);
        return true;
    }
    Error() << "CTool::SetEndOfBusNo() - bus_no = " << busCount << " out of range" << std::endl;
    return false;
}

bool CTool::GetReadROMFailedList(std::uint32_t* /*handles*/, std::uint32_t* count)
{
    // Nothing in the library marks a device as having failed its ROM read.
    Debug() << "Checking if ROM read failed" << std::endl;
    *count = 0;
    return false;
}

bool CTool::GetROMReadFromFileList(std::uint32_t* handles, std::uint32_t* count)
{
    Debug() << "Checking if ROM read from file" << std::endl;
    std::uint32_t written = 0;
    for (std::size_t position = 0; position < m_Devices.size(); ++position) {
        CGraphicsDevice* device = m_Devices[position].get();
        if (!device->IsROMReadFromFile()) {
            continue;
        }
        handles[written++] = m_DeviceHandles[position];
        Debug() << "ROM read from file detected! DeviceID = 0x" << Hex(device->GetDeviceID(), 4)
                << std::endl;
    }
    *count = written;
    return written > 0;
}

bool CTool::GetULPSEnabledList(std::uint32_t* indices, std::uint32_t* count)
{
    Debug() << "Checking if ULPS enabled" << std::endl;
    std::uint32_t written = 0;
    for (const std::unique_ptr<CGraphicsDevice>& device : m_ULPSEnabledDevices) {
        indices[written++] = device->GetDeviceIndex();
        Debug() << "ULPS enabled device detected! DeviceID = 0x" << Hex(device->GetDeviceID(), 4)
                << std::endl;
    }
    *count = written;
    return written > 0;
}

namespace pravik::toolroot {

CEnvironment* Environment()
{
    return CTool::Instance().GetEnvironment();
}

void SetActiveDevice(CGraphicsDevice* device)
{
    CTool::Instance().SetActiveDevice(device);
}

std::uint32_t VGADeviceCount()
{
    return CTool::Instance().GetVGADeviceCount();
}

}  // namespace pravik::toolroot
