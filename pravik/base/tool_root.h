#pragma once

#include <cstdint>

class CEnvironment;
class CGraphicsDevice;

// What device and family code asks of the tool root. The tool root (CTool,
// pravik/frame/tool.h) defines these; code below the exports includes this header, never
// the tool root's own.
namespace pravik::toolroot {

// The process's environment object (display driver, ACPI and timing services).
CEnvironment* Environment();
// Makes the device the one the current export works on. Only the exports and the graphics
// device's initialisation set it; nothing below the exports reads it: each library instance
// and control carries its own device.
void SetActiveDevice(CGraphicsDevice* device);
// Number of display-class functions (function 0) the last PCI walk saw.
std::uint32_t VGADeviceCount();

}  // namespace pravik::toolroot
