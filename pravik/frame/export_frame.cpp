#include "pravik/frame/export_frame.h"

#include <string>

#include "pravik/frame/base/hex_field.h"
#include "pravik/frame/base/settings.h"
#include "pravik/frame/tool.h"

namespace pravik {

namespace {

// What the exception being handled says.
std::string HandledExceptionText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

std::uint32_t ReportEscapedException(const char* exportName, std::uint32_t failure) noexcept
{
    try {
        g_LastErrorMessage = std::string(exportName) + "() : " + HandledExceptionText();
        CToolLog::Instance()->Error << "PRAVIK_ERROR : " << g_LastErrorMessage << std::endl;
    } catch (...) {
        // Out of memory or no log: the export still returns its failure.
    }
    return failure;
}

CGraphicsDevice* ActivateDevice(DeviceHandle handle, const char* exportName)
{
    if (handle == 0) {
        return nullptr;
    }
    CTool& tool = CTool::Instance();
    CGraphicsDevice* device = tool.FindDeviceByHandle(handle);
    if (device == nullptr) {
        CToolLog::Instance()->Error << "PRAVIK_ERROR : " << exportName << "() - handle 0x"
                                    << Hex(handle, 8) << " names no device" << std::endl;
        return nullptr;
    }
    tool.SetActiveDevice(device);
    return tool.GetActiveDevice();
}

}  // namespace pravik
