#include "pravik/base/device_registry.h"

#include <array>
#include <set>

namespace pravik {

namespace {

using enum DeviceFamily;

constexpr DeviceIdRun kDeviceIdRuns[] = {
    {0x1300, 0x1302, Glent},  {0x1304, 0x1307, Moxen},  {0x1309, 0x130F, Moxen},
    {0x1311, 0x1313, Moxen},  {0x6600, 0x663F, GV},     {0x6640, 0x665F, Varrow},
    {0x6660, 0x667F, GV},     {0x6700, 0x677F, FV},     {0x6780, 0x679F, GV},
    {0x6800, 0x683F, GV},     {0x6840, 0x685F, FV},     {0x6880, 0x68FF, Tamsel},
    {0x9400, 0x941F, Ravo},   {0x9440, 0x9470, Sorlen}, {0x9480, 0x94BF, Sorlen},
    {0x94C0, 0x94DF, Ravo},   {0x9500, 0x951F, Ravo},   {0x9540, 0x955F, Sorlen},
    {0x9580, 0x959F, Ravo},   {0x95C0, 0x95DF, Ravo},   {0x9610, 0x9617, Ravo},
    {0x9640, 0x964A, Glent},  {0x964E, 0x964F, Glent},  {0x9710, 0x9717, Ravo},
    {0x9800, 0x982F, Glent},  {0x9830, 0x983F, Tezlin}, {0x9900, 0x9901, Calvik},
    {0x9903, 0x991F, Calvik}, {0x9920, 0x9920, Yarrel}, {0x9990, 0x99AF, Calvik},
};

constexpr std::size_t kRootBuiltKinds = 4;

std::array<DeviceFactoryFn, kRootBuiltKinds>& RootBuiltFactories()
{
    static std::array<DeviceFactoryFn, kRootBuiltKinds> factories{};
    return factories;
}

// The ids registered one by one, which a family's registration leaves alone.
std::set<std::uint16_t>& OwnRegistrations()
{
    static std::set<std::uint16_t> ids;
    return ids;
}

}  // namespace

DeviceFactoryMap& GetDeviceFactoryMap()
{
    static DeviceFactoryMap map;
    return map;
}

std::span<const DeviceIdRun> GetDeviceIdRuns()
{
    return kDeviceIdRuns;
}

bool RegisterDeviceFactory(std::uint16_t deviceId, DeviceFactoryFn factory)
{
    GetDeviceFactoryMap()[deviceId] = factory;
    OwnRegistrations().insert(deviceId);
    return true;
}

bool RegisterFamilyFactory(DeviceFamily family, DeviceFactoryFn factory)
{
    const std::set<std::uint16_t>& own = OwnRegistrations();
    for (const DeviceIdRun& run : kDeviceIdRuns) {
        if (run.family != family) {
            continue;
        }
        for (std::uint32_t id = run.first; id <= run.last; ++id) {
            if (own.count(static_cast<std::uint16_t>(id)) == 0) {
                GetDeviceFactoryMap()[static_cast<std::uint16_t>(id)] = factory;
            }
        }
    }
    return true;
}

CGraphicsDevice* CreateDeviceFromRegistry(std::uint16_t deviceId, std::uint8_t bus,
                                          std::uint8_t devfn, std::uint32_t registerApertureLow,
                                          std::uint32_t registerApertureHigh,
                                          std::uint32_t memoryApertureLow,
                                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
{
    const DeviceFactoryMap& map = GetDeviceFactoryMap();
    const auto entry = map.find(deviceId);
    if (entry == map.end()) {
        return nullptr;
    }
    return entry->second(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                         memoryApertureHigh, ioBase);
}

bool RegisterRootBuiltFactory(RootBuiltDevice kind, DeviceFactoryFn factory)
{
    RootBuiltFactories()[static_cast<std::size_t>(kind)] = factory;
    return true;
}

CGraphicsDevice* CreateRootBuiltDevice(RootBuiltDevice kind, std::uint8_t bus, std::uint8_t devfn,
                                       std::uint32_t registerApertureLow,
                                       std::uint32_t registerApertureHigh,
                                       std::uint32_t memoryApertureLow,
                                       std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
{
    const DeviceFactoryFn factory = RootBuiltFactories()[static_cast<std::size_t>(kind)];
    if (factory == nullptr) {
        return nullptr;
    }
    return factory(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                   memoryApertureHigh, ioBase);
}

}  // namespace pravik
