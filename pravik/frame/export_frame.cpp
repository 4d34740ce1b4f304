#include "pravik/frame/export_frame.h"

#include <sstream>
#include <string>
#include <string_view>

#include "pravik/base/callback_barrier.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/settings.h"
#include "pravik/frame/tool.h"

namespace pravik {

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

bool PointersSet(const char* exportName, std::initializer_list<PointerArgument> arguments)
{
    for (const PointerArgument& argument : arguments) {
        if (argument.pointer == nullptr) {
            RefuseArgument(exportName, std::string(argument.name) + " is NULL");
            return false;
        }
    }
    return true;
}

void RefuseArgument(const char* exportName, std::string_view reason)
{
    CToolLog::Instance()->Error << "PRAVIK_ERROR : " << exportName << "() - " << reason
                                << std::endl;
}

bool VoltsInRange(const char* exportName, double volts)
{
    // The largest voltage whose millivolts fit the 16-bit levels the controls program.
    constexpr double kHighestVolts = 65.535;
    if (volts >= 0.0 && volts <= kHighestVolts) {
        return true;
    }
    std::ostringstream reason;
    reason << "volts " << volts << " is no voltage from 0 to " << kHighestVolts << " V";
    RefuseArgument(exportName, reason.str());
    return false;
}

bool TextBufferHasRoom(const char* exportName, std::uint32_t size)
{
    if (size == 0) {
        RefuseArgument(exportName, "a buffer of size 0 holds no text");
        return false;
    }
    return true;
}

bool PciLocationInRange(const char* exportName, std::uint32_t bus, std::uint32_t device,
                        std::uint32_t function)
{
    constexpr std::uint32_t kLastBus = 255;
    constexpr std::uint32_t kLastDevice = 31;
    constexpr std::uint32_t kLastFunction = 7;
    if (bus <= kLastBus && device <= kLastDevice && function <= kLastFunction) {
        return true;
    }
    RefuseArgument(exportName,
                   "bus " + std::to_string(bus) + ", device " + std::to_string(device) +
                       ", function " + std::to_string(function) +
                       " is no PCI location (bus 0 to 255, device 0 to 31, function 0 to 7)");
    return false;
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
    return device;
}

}  // namespace pravik
