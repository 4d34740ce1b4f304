#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/powerstate/host.h"

namespace pravik::powerstate {

// The power-state library's host functions over the tool root's active device, resolved
// again at every call.
const KIVO_HostFunctions& DeviceHostFunctions();

// Installs DeviceHostFunctions as the library's host.
void InstallDeviceHost();

// Sets the stream to upper-case hexadecimal, zero-filled to (bits + 3) / 4 digits.
std::ostream& FormatHexBits(std::ostream& out, std::uint32_t bits);

}  // namespace pravik::powerstate
