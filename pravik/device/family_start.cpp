#include "pravik/device/family_start.h"

#include <ostream>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/base/tool_log.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

constexpr std::uint32_t kConfigMirrorRegister = 4096;
constexpr std::uint32_t kScratchPatterns[] = {0x00000000, 0xFFFFFFFF, 0xAA55AA55, 0x55AA55AA};

}  // namespace

CInitializationLogScope::CInitializationLogScope(const char* prefix)
{
    CToolLog* log = CToolLog::Instance();
    log->PushSettings();
    log->SetTimestamp(true);
    log->SetReopenEachLine(true);
    log->SetPrefix(prefix);
}

CInitializationLogScope::~CInitializationLogScope()
{
    CToolLog::Instance()->PopSettings();
}

bool DriverRunsPowerStates(CGraphicsDevice* device)
{
    if (pravik::toolroot::Environment()->isDriverWattmodeControlSupported(device)) {
        return true;
    }
    Debug() << "Driver support not detected, this = " << static_cast<const void*>(device)
            << std::endl;
    return false;
}

bool DriverWattmodeSupported(CGraphicsDevice* device, const char* className)
{
    if (!pravik::toolroot::Environment()->isDriverWattmodeControlSupported(device)) {
        Debug() << "Wattmode support in driver not detected. " << std::endl;
        return false;
    }
    Debug() << className << " - wattmode via DPM supported" << std::endl;
    return true;
}

bool RegisterApertureCheckSkipped(const char* className)
{
    if (!pravik::GetConfigurationFlags().skipRegisterApertureCheck) {
        return false;
    }
    Warning()
        << className
        << "::TestRegAperture() - m_bSkipRegisterApertureCheck set, skipping register aperture "
           "check."
        << std::endl;
    return true;
}

namespace {

bool ConfigMirrorHolds(CGraphicsDevice& device, const char* className)
{
    if (device.MMRegRead32(kConfigMirrorRegister) == device.ReadPCIReg32(0)) {
        return true;
    }
    Warning() << className << "::TestRegAperture() - config space mirror test failed" << std::endl;
    return false;
}

}  // namespace

bool TestConfigMirror(CGraphicsDevice& device, const char* className)
{
    return RegisterApertureCheckSkipped(className) || ConfigMirrorHolds(device, className);
}

bool TestMirrorAndScratch(CGraphicsDevice& device, std::uint32_t scratch, const char* className,
                          bool restoreOnFailure)
{
    if (RegisterApertureCheckSkipped(className)) {
        return true;
    }
    return ConfigMirrorHolds(device, className) &&
           TestScratchPatterns(device, scratch, className, restoreOnFailure);
}

bool TestScratchPatterns(CGraphicsDevice& device, std::uint32_t scratch, const char* className,
                         bool restoreOnFailure)
{
    auto warning = Warning();
    const std::uint32_t saved = device.MMRegRead32(scratch);
    for (const std::uint32_t pattern : kScratchPatterns) {
        device.MMRegWrite32(scratch, pattern);
        const std::uint32_t read = device.MMRegRead32(scratch);
        if (read != pattern) {
            warning << className << "::TestRegAperture() - scratch reg test failed, exp = 0x"
                    << pravik::Hex(pattern, 8) << ", got = 0x" << pravik::Hex(read, 8) << std::endl;
            if (restoreOnFailure) {
                device.MMRegWrite32(scratch, saved);
            }
            return false;
        }
    }
    device.MMRegWrite32(scratch, saved);
    return true;
}
