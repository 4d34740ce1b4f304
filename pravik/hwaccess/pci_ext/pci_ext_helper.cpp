#include "pravik/hwaccess/pci_ext/pci_ext_helper.h"

#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/platform/byte_fields.h"

namespace {

constexpr const char* kMakerVendor = "AuthenticAMD";
constexpr const char* kIntelVendor = "GenuineIntel";
constexpr std::uint32_t kConfigurationMsr = 0xC001001F;
constexpr std::uint32_t kExtendedConfigBit = 1u << 14;  // bit 46 of the register
constexpr std::uint32_t kMMConfigMsr = 0xC0010058;
constexpr std::uint32_t kMMConfigKeptBits = 0xFFFF2;
constexpr std::uint32_t kMMConfigEnable = 0xD;
constexpr std::uint32_t kMcfgBase = 44;
constexpr std::uint64_t kMaxWindowBase = 0x3FFF000000;
constexpr std::uint64_t kFourGigabytes = std::uint64_t{1} << 32;
constexpr std::uint16_t kAddressPort = 0xCF8;
constexpr std::uint16_t kDataPort = 0xCFC;

template <typename Access>
Access* Required(Access* access, const char* what)
{
    if (access == nullptr) {
        throw std::runtime_error(std::string("PCIExtHelper: ") + what);
    }
    return access;
}

bool KnownFamily(int family)
{
    for (const int known : {6, 15, 16, 17, 18, 20, 21, 22}) {
        if (family == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint32_t GetNBIndexAccessMode()
{
    return 0;
}

PCIExtHelper::PCIExtHelper(SystemAccessor* accessor, std::uint32_t accessType)
    : m_accessor(accessor)
{
    if (m_accessor->Processors().records.empty()) {
        throw std::runtime_error("PCIExtHelper: Cannot access CPUID.");
    }
    m_cpuid = Required(m_accessor->Cpuid(First()), "Cannot access CPUID.");
    Required(m_accessor->Io(First()), "Cannot accesss IO.");
    memory* reader = Required(m_accessor->Memory(First()), "Cannot accesss Memory.");
    Required(m_accessor->Mmio(First()), "Cannot accesss MMIO.");
    Required(m_accessor->Msr(First()), "Cannot accesss MSR.");
    m_tables = std::make_unique<AcpiTableDirectory>(reader);
    if (!SetAccessType(accessType)) {
        throw std::runtime_error("PCIExtHelper: Could not set specified accessType");
    }
}

bool PCIExtHelper::SetAccessType(std::uint32_t type, std::uint32_t baseLow, std::uint32_t baseHigh,
                                 std::uint32_t /*unused1*/, std::uint32_t /*unused2*/)
{
    if (type == m_accessType && type != kAutomatic) {
        return true;
    }
    switch (type) {
        case kPorts:
            if (!EnableCF8ExtendedConfig()) {
                return false;
            }
            break;
        case kWindow:
            if (!SetupMMConfig(baseLow, baseHigh)) {
                return false;
            }
            break;
        case kAutomatic:
            return SetAccessType(kWindow, baseLow, baseHigh) || SetAccessType(kPorts);
        default:
            return false;
    }
    m_accessType = type;
    return true;
}

std::string PCIExtHelper::Vendor()
{
    std::uint32_t registers[4] = {};
    m_cpuid->execute(0, registers, false);
    std::string vendor;
    for (const std::uint32_t word : {registers[1], registers[3], registers[2]}) {
        for (int i = 0; i < 4; ++i) {
            vendor.push_back(static_cast<char>(word >> (8 * i)));
        }
    }
    return vendor;
}

bool PCIExtHelper::IsMakerCPU()
{
    return Vendor() == kMakerVendor;
}

bool PCIExtHelper::IsIntelCPU()
{
    return Vendor() == kIntelVendor;
}

int PCIExtHelper::GetCPUFamily()
{
    std::uint32_t registers[4] = {};
    m_cpuid->execute(1, registers, false);
    const int family =
        static_cast<int>(((registers[0] >> 20) & 0xFF) + ((registers[0] >> 8) & 0xF));
    return KnownFamily(family) ? family : -1;
}

bool PCIExtHelper::EnableCF8ExtendedConfig()
{
    if (!IsMakerCPU() || GetCPUFamily() < 16) {
        return false;
    }
    bool result = true;
    for (const ProcessorRecord& processor : m_accessor->Processors().records) {
        MSR* msr = m_accessor->Msr(processor);
        if (msr == nullptr || m_accessor->Io(processor) == nullptr) {
            return false;
        }
        std::uint32_t high = 0;
        std::uint32_t low = 0;
        result = msr->read(kConfigurationMsr, &high, &low, 0, 0, false);
        if ((high & kExtendedConfigBit) == 0) {
            result = msr->write(kConfigurationMsr, high | kExtendedConfigBit, low, 0, 0, false) &&
                     result;
        }
    }
    return result;
}

// Every processor must report the same window, which the given base (when not 0) programs.
std::uint64_t PCIExtHelper::ProgramMMConfigMSR(std::uint32_t baseLow, std::uint32_t baseHigh)
{
    if (GetCPUFamily() < 16) {
        return 0;
    }
    std::uint64_t first = 0;
    bool seen = false;
    for (const ProcessorRecord& processor : m_accessor->Processors().records) {
        MSR* msr = m_accessor->Msr(processor);
        if (msr == nullptr) {
            return 0;
        }
        std::uint32_t high = 0;
        std::uint32_t low = 0;
        if (baseLow != 0 || baseHigh != 0) {
            msr->read(kMMConfigMsr, &high, &low, 0, 0, false);
            msr->write(kMMConfigMsr, baseHigh & 0xFFFF,
                       (baseLow & ~kMMConfigKeptBits) | (low & kMMConfigKeptBits) | kMMConfigEnable,
                       0, 0, false);
        }
        msr->read(kMMConfigMsr, &high, &low, 0, 0, false);
        const std::uint64_t base = (low & 0xFFF00000u) | (std::uint64_t{high & 0xFFFF} << 32);
        if (seen && base != first) {
            return 0;
        }
        first = base;
        seen = true;
    }
    return seen ? first : (std::uint64_t{baseHigh} << 32 | baseLow);
}

bool PCIExtHelper::SetupMMConfig(std::uint32_t baseLow, std::uint32_t baseHigh)
{
    for (const ProcessorRecord& processor : m_accessor->Processors().records) {
        if (m_accessor->Mmio(processor) == nullptr) {
            return false;
        }
    }
    std::uint64_t base = 0;
    const AcpiTableDirectory::Table* mcfg = m_tables->Find("MCFG");
    if (mcfg != nullptr && mcfg->bytes.size() >= kMcfgBase + 8) {
        base = pravik::platform::Get64(mcfg->bytes, kMcfgBase);
    } else if (IsMakerCPU()) {
        base = ProgramMMConfigMSR(baseLow, baseHigh);
    } else if (!IsIntelCPU()) {
        return false;
    }
    if (base == 0 || base > kMaxWindowBase) {
        return false;
    }
    if (base >= kFourGigabytes) {
        Warning() << "Warning: MMIO config space base address is above 4 GB" << std::endl;
    }
    m_windowBase = base;
    return true;
}

std::uint32_t PCIExtHelper::PortAddress(std::uint8_t bus, std::uint8_t device,
                                        std::uint8_t function, std::uint16_t reg) const
{
    return 0x80000000u | ((reg & 0xF00u) << 16) | (std::uint32_t{bus} << 16) |
           (std::uint32_t{device} << 11) | (std::uint32_t{function} << 8) | (reg & 0xFCu);
}

std::uint64_t PCIExtHelper::WindowAddress(std::uint8_t segment, std::uint8_t bus,
                                          std::uint8_t device, std::uint8_t function,
                                          std::uint16_t reg) const
{
    const auto offset = static_cast<std::int32_t>(
        (std::uint32_t{segment} << 28) | (std::uint32_t{bus} << 20) |
        (std::uint32_t{device} << 15) | (std::uint32_t{function} << 12) | reg);
    return m_windowBase + static_cast<std::uint64_t>(static_cast<std::int64_t>(offset));
}

bool PCIExtHelper::readDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                               std::uint8_t function, std::uint16_t reg, std::uint32_t* value)
{
    if (m_accessType == kPorts) {
        IO* io = m_accessor->Io(First());
        const bool addressed =
            io->writeDWord(kAddressPort, PortAddress(bus, device, function, reg), true);
        return io->readDWord(kDataPort, value, true) && addressed;
    }
    if (m_accessType == kWindow) {
        const std::uint64_t address = WindowAddress(segment, bus, device, function, reg);
        return m_accessor->Mmio(First())->readDWord(static_cast<std::uint32_t>(address >> 32),
                                                    static_cast<std::uint32_t>(address), value,
                                                    true);
    }
    return false;
}

bool PCIExtHelper::writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                std::uint8_t function, std::uint16_t reg, std::uint32_t value)
{
    if (m_accessType == kPorts) {
        IO* io = m_accessor->Io(First());
        const bool addressed =
            io->writeDWord(kAddressPort, PortAddress(bus, device, function, reg), true);
        return io->writeDWord(kDataPort, value, true) && addressed;
    }
    if (m_accessType == kWindow) {
        const std::uint64_t address = WindowAddress(segment, bus, device, function, reg);
        return m_accessor->Mmio(First())->writeDWord(static_cast<std::uint32_t>(address >> 32),
                                                     static_cast<std::uint32_t>(address), value,
                                                     true);
    }
    return false;
}
