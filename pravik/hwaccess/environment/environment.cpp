#include "pravik/hwaccess/environment/environment.h"

#include "pravik/base/text_copy.h"
#include "pravik/hwaccess/environment/driver_id_info.h"

namespace {

constexpr const char* kNotImplemented = "Not implemented.";

bool WriteNotImplemented(char* buffer, std::uint32_t size)
{
    pravik::CopyTextToBuffer(kNotImplemented, buffer, size);
    return true;
}

}  // namespace

bool CEnvironment::QueryRegistryPath(CGraphicsDevice* /*device*/, std::string& /*key*/)
{
    return false;
}

bool CEnvironment::GetProcessorName(char* buffer, std::uint32_t size)
{
    return WriteNotImplemented(buffer, size);
}

bool CEnvironment::GetPhysicalMemoryMB(std::uint32_t* /*megabytes*/)
{
    return false;
}

bool CEnvironment::GetMemoryPartNumber(char* buffer, std::uint32_t size)
{
    return WriteNotImplemented(buffer, size);
}

bool CEnvironment::GetMotherboardName(char* buffer, std::uint32_t size)
{
    return WriteNotImplemented(buffer, size);
}

bool CEnvironment::GetOSName(char* buffer, std::uint32_t size)
{
    return WriteNotImplemented(buffer, size);
}

bool CEnvironment::GetDisplayMode(char* buffer, std::uint32_t size)
{
    return WriteNotImplemented(buffer, size);
}

sDriverIDInfo CEnvironment::GetDriverIDInfo(CGraphicsDevice* /*device*/)
{
    return sDriverIDInfo{};
}

CYadxWrapper* CEnvironment::GetYadxWrapper()
{
    return nullptr;
}
