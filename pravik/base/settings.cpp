#include "pravik/base/settings.h"

std::string g_LastErrorMessage;
std::uint16_t g_EndOfBusNo = 256;

namespace pravik {

namespace {

struct ProcessSettings {
    ConfigurationFlags flags;
    std::string driverDirectory;
    std::string vbiosImageFileName;
    std::string boardIdOverride;
};

ProcessSettings& Settings()
{
    static ProcessSettings settings;
    return settings;
}

void SetIfBit(bool& flag, std::uint32_t flags, std::uint32_t bit)
{
    if ((flags & bit) != 0) {
        flag = true;
    }
}

}  // namespace

const ConfigurationFlags& GetConfigurationFlags()
{
    return Settings().flags;
}

void SetConfigurationFlags(std::uint32_t flags)
{
    ConfigurationFlags& current = Settings().flags;
    SetIfBit(current.readVBIOSFromFile, flags, kConfigReadVBIOSFromFile);
    SetIfBit(current.smDriverDisabled, flags, kConfigSMDriverDisabled);
    SetIfBit(current.skipRegisterApertureCheck, flags, kConfigSkipRegisterApertureCheck);
    SetIfBit(current.allowULPSDevices, flags, kConfigAllowULPSDevices);
    SetIfBit(current.deleteDevicesOnDeinitialize, flags, kConfigDeleteDevicesOnDeinitialize);
}

void SetDriverDirectory(const std::string& directory)
{
    Settings().driverDirectory = directory;
}

const std::string& GetDriverDirectory()
{
    return Settings().driverDirectory;
}

void SetVBIOSImageFileName(const std::string& fileName)
{
    Settings().vbiosImageFileName = fileName;
}

const std::string& GetVBIOSImageFileName()
{
    return Settings().vbiosImageFileName;
}

void SetBoardIdOverride(const std::string& boardId)
{
    Settings().boardIdOverride = boardId;
}

const std::string& GetBoardIdOverride()
{
    return Settings().boardIdOverride;
}

}  // namespace pravik
