#include "pravik/hwaccess/smdriver/hw_service_smdriver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/ecam/pci_mmio.h"
#include "pravik/hwaccess/resource_manager.h"
#include "pravik/hwaccess/smdriver/io_smdriver.h"
#include "pravik/hwaccess/smdriver/memory_smdriver.h"
#include "pravik/hwaccess/smdriver/memory_smdriver_kva.h"
#include "pravik/hwaccess/smdriver/mmio_smdriver.h"
#include "pravik/hwaccess/smdriver/msr_smdriver.h"
#include "pravik/hwaccess/smdriver/pci_smdriver.h"
#include "pravik/hwaccess/smdriver/sm_driver_services.h"
#include "pravik/platform/processor.h"
#include "pravik/platform/registry.h"
#include "pravik/platform/service_control.h"

namespace {

constexpr const char* kProcessorKey = "HARDWARE\\Description\\System\\CentralProcessor\\0";
constexpr std::size_t kVendorLength = 260;
constexpr std::uint32_t kIA64Bit = 1u << 30;

CSMDriverServices* MakeDriverServices(std::string driverDirectory)
{
    try {
        return new CSMDriverServices(std::move(driverDirectory));
    } catch (const std::exception& error) {
        throw std::runtime_error(error.what());
    } catch (...) {
        throw std::runtime_error("CHWServiceSMDriver::CHWServiceSMDriver() - Unknown error");
    }
}

// An Intel processor that reports IA-64 in CPUID leaf 1.
bool IsIA64Processor()
{
    std::uint32_t error = 0;
    const std::optional<pravik::platform::RegistryKey> key =
        pravik::platform::RegistryKey::OpenMachineKey(kProcessorKey, &error);
    if (!key) {
        return false;
    }
    std::uint8_t buffer[kVendorLength] = {};
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    if (key->QueryValue("VendorIdentifier", &type, buffer, &length) != 0) {
        return false;
    }
    std::string vendor(reinterpret_cast<const char*>(buffer),
                       std::min<std::size_t>(length, kVendorLength));
    std::transform(vendor.begin(), vendor.end(), vendor.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return vendor.find("intel") != std::string::npos &&
           (pravik::platform::Cpuid(1).edx & kIA64Bit) != 0;
}

}  // namespace

CHWServiceSMDriver::CHWServiceSMDriver(std::string driverDirectory)
    : m_pDriverServices(MakeDriverServices(std::move(driverDirectory)))
{
    const char* name = ChooseAndLoadDriver();
    if (name != nullptr) {
        delete m_pDriverServices;
        m_pDriverServices = nullptr;
        char text[64];
        std::snprintf(text, sizeof text, "ERROR: can't load %s.sys driver", name);
        throw std::runtime_error(text);
    }
    CreateAccessObjects();
}

bool CHWServiceSMDriver::AttemptLoad(const char* name)
{
    std::uint32_t error = 0;
    if (m_pDriverServices->LoadDeviceDriver(name, &error)) {
        return true;
    }
    m_pDriverServices->UnloadDeviceDriver(name);
    if (m_pDriverServices->LoadDeviceDriver(name, &error)) {
        return true;
    }
    m_pDriverServices->UnloadDeviceDriver(name);
    return false;
}

// Returns null once a driver is loaded, else the name of the driver last attempted.
const char* CHWServiceSMDriver::ChooseAndLoadDriver()
{
    const pravik::platform::OsVersion version = pravik::platform::GetOsVersion();
    Debug() << "LoadZebDriver() - major revision = " << std::dec << version.major
            << ", minor version = " << version.minor << std::endl;
    if (version.major >= 6) {
        if (AttemptLoad(CSMDriverServices::kStandardDriverName)) {
            return nullptr;
        }
        m_bUse64BitRequests = AttemptLoad(CSMDriverServices::kX64DriverName);
        return m_bUse64BitRequests ? nullptr : CSMDriverServices::kX64DriverName;
    }
    if (version.minor < 2) {
        return AttemptLoad(CSMDriverServices::kStandardDriverName)
                   ? nullptr
                   : CSMDriverServices::kStandardDriverName;
    }
    m_bUse64BitRequests = true;
    const char* name =
        IsIA64Processor() ? CSMDriverServices::kIA64DriverName : CSMDriverServices::kX64DriverName;
    return AttemptLoad(name) ? nullptr : name;
}

void CHWServiceSMDriver::CreateAccessObjects()
{
    Debug() << "m_pMemoryAccess" << std::endl;
    m_pMemoryAccess = new memory_smdriver(m_pDriverServices, m_bUse64BitRequests);
    Debug() << "m_pMemoryMappedIO" << std::endl;
    m_pMemoryMappedIO = new MMIO_smdriver(m_pDriverServices, m_bUse64BitRequests);
    Debug() << "m_pPCIConfigSpaceAccess" << std::endl;
    m_pPCIConfigSpaceAccess = new PCI_smdriver(m_pDriverServices);
    Debug() << "m_pIOAccess" << std::endl;
    m_pIOAccess = new IO_smdriver(m_pDriverServices);
    Debug() << "m_pMSR" << std::endl;
    m_pMSR = new MSR_smdriver(m_pDriverServices);
    Debug() << "m_pMemoryAccessKVA" << std::endl;
    m_pMemoryAccessKVA = new memory_smdriver_kva(m_pDriverServices, m_bUse64BitRequests);
    Debug() << "m_pResourceManager" << std::endl;
    m_pResourceManager = new CResourceManager();
    m_pLegacyPCIAccess = m_pPCIConfigSpaceAccess;
    try {
        m_pPCIMMIO = new pci_mmio(m_pMemoryMappedIO, m_pMemoryAccess);
        m_pPCIConfigSpaceAccess = m_pPCIMMIO;
    } catch (const std::runtime_error& error) {
        Debug() << "Error constructing PCIMMIO : " << error.what() << std::endl;
    }
}

CHWServiceSMDriver::~CHWServiceSMDriver()
{
    m_pDriverServices->UnloadDeviceDriver(CSMDriverServices::DriverName().c_str());
    delete m_pPCIConfigSpaceAccess;
    delete m_pMemoryAccess;
    delete m_pMemoryAccessKVA;
    delete m_pMemoryMappedIO;
    delete m_pIOAccess;
    delete m_pMSR;
    delete m_pResourceManager;
    if (m_pLegacyPCIAccess != m_pPCIConfigSpaceAccess) {
        delete m_pLegacyPCIAccess;
    }
    delete m_pDriverServices;
}

memory* CHWServiceSMDriver::GetMemoryAccessKVA()
{
    if (m_pMemoryAccessKVA == nullptr) {
        throw std::runtime_error("Not Available");
    }
    return m_pMemoryAccessKVA;
}
