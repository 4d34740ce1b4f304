#pragma once

#include <cstdint>
#include <span>
#include <string>

// Modules the display driver installs, loaded at run time by absolute name, and the escape a
// display device takes. The Linux host has neither: every module is absent and every escape
// fails, which the library handles as a machine without the display driver.
namespace pravik::platform {

using ModuleHandle = std::intptr_t;
constexpr ModuleHandle kNoModule = 0;
// Cast to the entry's own type before the call.
using ModuleEntry = void (*)();

constexpr std::uint32_t kErrorModuleNotFound = 126;
constexpr std::uint32_t kErrorProcedureNotFound = 127;
constexpr std::uint32_t kErrorInvalidName = 123;

// False where the display driver's modules cannot exist (the Linux host): loading them is not
// even attempted there.
bool DisplayModulesPresent();
// kNoModule with LastError set when the module is absent; a name that is not absolute is
// refused with kErrorInvalidName, so no module is ever taken from the working directory.
ModuleHandle LoadModule(const std::string& absoluteName);
// Null with LastError set when the module has no such entry.
ModuleEntry FindModuleEntry(ModuleHandle module, const std::string& entry);
bool FreeModule(ModuleHandle module);

// The display driver's escape to the display device of that name (through a device context);
// the driver's result (0 is success), -1 when there is no such device.
int DisplayDeviceEscape(const std::string& deviceName, std::uint32_t code,
                        std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

}  // namespace pravik::platform
