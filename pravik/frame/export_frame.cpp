/*
 * Writes the Error lines for what the exports refuse and for exceptions that reach their barrier.
 * The number, voltage, PCI and null-pointer refusals each build a reason and pass it to
 * RefuseArgument, which gives them one line form. RefuseHandle and ReportEscapedException write
 * lines of their own, and the latter also keeps its text as the last error message.
 */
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
    // Building the text or writing the line can itself throw, and leaving a noexcept function
    // would end the process. The message is stored before the line is written, so a failing log
    // doesn't lose it.
    try {
        g_LastErrorMessage = std::string(exportName) + "() : " + HandledExceptionText();
        Error() << "PRAVIK_ERROR : " << g_LastErrorMessage << std::endl;
    } catch (...) {
        // Out of memory or no log: the export still returns its failure.
    }
    return failure;
}

void RefuseNullPointer(const char* exportName, const char* name)
{
    RefuseArgument(exportName, std::string(name) + " is NULL");
}

void RefuseArgument(const char* exportName, std::string_view reason)
{
    Error() << "PRAVIK_ERROR : " << exportName << "() - " << reason << std::endl;
}

void RefuseNonFinite(const char* exportName, const NumberArgument& argument)
{
    std::ostringstream reason;
    reason << argument.name << " " << argument.value << " is no finite number";
    RefuseArgument(exportName, reason.str());
}

void RefuseVolts(const char* exportName, double volts)
{
    // NaN ends here too, because it fails both comparisons in VoltsInRange. Six significant digits
    // are printed by default, so 70.1234567 shows as 70.1235.
    std::ostringstream reason;
    reason << "volts " << volts << " is no voltage from 0 to " << kHighestVolts << " V";
    RefuseArgument(exportName, reason.str());
}

void RefusePciLocation(const char* exportName, std::uint32_t bus, std::uint32_t device,
                       std::uint32_t function)
{
    RefuseArgument(exportName,
                   "bus " + std::to_string(bus) + ", device " + std::to_string(device) +
                       ", function " + std::to_string(function) +
                       " is no PCI location (bus 0 to 255, device 0 to 31, function 0 to 7)");
}

CGraphicsDevice* RefuseHandle(DeviceHandle handle, const char* exportName)
{
    if (handle == 0) {
        return nullptr;
    }
    // The tool is built, as by any export that takes a handle.
    CTool::Instance();
    Error() << "PRAVIK_ERROR : " << exportName << "() - handle 0x" << Hex(handle, 8)
            << " names no device" << std::endl;
    return nullptr;
}

}  // namespace pravik
