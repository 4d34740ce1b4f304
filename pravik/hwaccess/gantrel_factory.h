#pragma once

#include "pravik/base/os_factory.h"

// The library's one factory: access objects over the hardware service and the environment.
class CGantrelFactory : public COSDepFactory {
public:
    CDeviceAccess* CreateDeviceAccess(std::uint32_t registerApertureLow,
                                      std::uint32_t registerApertureHigh,
                                      std::uint16_t ioBase) override;
    CEnvironment* CreateEnvironment() override;
};
