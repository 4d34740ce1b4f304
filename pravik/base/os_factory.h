#pragma once

#include <cstdint>

class CDeviceAccess;
class CEnvironment;

// Makes the objects through which the library reaches the machine and the operating system.
class COSDepFactory {
public:
    virtual ~COSDepFactory() = default;

    // A new access object over the register aperture and I/O base, owned by the caller.
    virtual CDeviceAccess* CreateDeviceAccess(std::uint32_t registerApertureLow,
                                              std::uint32_t registerApertureHigh,
                                              std::uint16_t ioBase) = 0;
    // A new environment object, owned by the caller.
    virtual CEnvironment* CreateEnvironment() = 0;
};

// The process-wide factory; never null, never deleted by callers.
COSDepFactory* GetOSDepFactory();
