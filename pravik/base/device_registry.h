#pragma once

#include <cstdint>
#include <map>
#include <span>

class CGraphicsDevice;

namespace pravik {

// Builds one family's device object at a PCI location with the apertures the discovery read;
// the caller owns the result.
using DeviceFactoryFn = CGraphicsDevice* (*)(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh,
                                             std::uint16_t ioBase);

// PCI device id to the factory of the family that serves it.
using DeviceFactoryMap = std::map<std::uint16_t, DeviceFactoryFn>;

// The families served through the registry, one factory each.
enum class DeviceFamily {
    Ravo,
    GV,
    FV,
    Tamsel,
    Sorlen,
    Glent,
    Calvik,
    Varrow,
    Moxen,
    Tezlin,
    Yarrel,
};

// A contiguous, inclusive run of device ids that one family serves.
struct DeviceIdRun {
    std::uint16_t first;
    std::uint16_t last;
    DeviceFamily family;
};

// Device objects the tool root builds itself rather than through the id registry: the oldest
// family for unregistered ids 0x7100-0x72FF, and the GNB-only devices of APU platforms whose
// graphics function is not on the bus.
enum class RootBuiltDevice {
    Mekko,
    GlentGNBOnly,
    CalvikGNBOnly,
    TezlinGNBOnly,
};

// The process-wide map, built on its first use.
DeviceFactoryMap& GetDeviceFactoryMap();

// Every id run of every family, in ascending id order.
std::span<const DeviceIdRun> GetDeviceIdRuns();

// One registration: the id's entry becomes factory. Meant for static initialisers; returns
// true so that it can initialise a constant.
bool RegisterDeviceFactory(std::uint16_t deviceId, DeviceFactoryFn factory);

// Registers factory for every id of the family's runs but those registered one by one, which
// keep their own factory whichever registration came first.
bool RegisterFamilyFactory(DeviceFamily family, DeviceFactoryFn factory);

// The registered factory's device for the id, or null when the id is not registered.
CGraphicsDevice* CreateDeviceFromRegistry(std::uint16_t deviceId, std::uint8_t bus,
                                          std::uint8_t devfn, std::uint32_t registerApertureLow,
                                          std::uint32_t registerApertureHigh,
                                          std::uint32_t memoryApertureLow,
                                          std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

// Registers the factory of a device the tool root builds itself.
bool RegisterRootBuiltFactory(RootBuiltDevice kind, DeviceFactoryFn factory);

// That device, or null when its family has not registered a factory.
CGraphicsDevice* CreateRootBuiltDevice(RootBuiltDevice kind, std::uint8_t bus, std::uint8_t devfn,
                                       std::uint32_t registerApertureLow,
                                       std::uint32_t registerApertureHigh,
                                       std::uint32_t memoryApertureLow,
                                       std::uint32_t memoryApertureHigh, std::uint16_t ioBase);

// The factory of one family class: a new object built with the seven values unchanged. A
// throwing constructor releases the memory and the exception reaches the caller.
template <class Device>
CGraphicsDevice* CreateFamilyDevice(std::uint8_t bus, std::uint8_t devfn,
                                    std::uint32_t registerApertureLow,
                                    std::uint32_t registerApertureHigh,
                                    std::uint32_t memoryApertureLow,
                                    std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
{
    return new Device(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                      memoryApertureHigh, ioBase);
}

}  // namespace pravik
