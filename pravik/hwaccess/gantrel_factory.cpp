#include "pravik/hwaccess/gantrel_factory.h"

#include "pravik/hwaccess/device_access_gantrel.h"
#include "pravik/hwaccess/environment/environment_win32.h"

// A constructor that throws releases the memory and its exception reaches the caller.
CDeviceAccess* CGantrelFactory::CreateDeviceAccess(std::uint32_t registerApertureLow,
                                                   std::uint32_t registerApertureHigh,
                                                   std::uint16_t ioBase)
{
    return new CDeviceAccessGantrel(registerApertureLow, registerApertureHigh, ioBase);
}

CEnvironment* CGantrelFactory::CreateEnvironment()
{
    return new CEnvironmentWin32();
}

COSDepFactory* GetOSDepFactory()
{
    static CGantrelFactory factory;
    return &factory;
}
