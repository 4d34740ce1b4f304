#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/powerstate/common/host.h"

class CGraphicsDevice;

namespace pravik::powerstate {

// The power-state library's host functions over the device of each call's host context. No
// exception leaves them: one that would gives an Error line and the failure result the KIVO_
// functions give without a host.
const KIVO_HostFunctions& DeviceHostFunctions();

// Makes the device the one every host call of the instance whose host context this is acts
// on. An instance record taken back from a saved pool names the device it was saved with:
// bind it again.
void BindDevice(KIVO_Context& context, CGraphicsDevice* device);
// The device a host context names, or null.
CGraphicsDevice* DeviceOf(const KIVO_Context* context);

// Installs DeviceHostFunctions as the library's host.
void InstallDeviceHost();

// Sets the stream to upper-case hexadecimal, zero-filled to (bits + 3) / 4 digits.
std::ostream& FormatHexBits(std::ostream& out, std::uint32_t bits);

}  // namespace pravik::powerstate
