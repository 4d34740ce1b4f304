#pragma once

#include <cstdint>

class CDeviceAccess;

// The NBMISC registers behind the host bridge's configuration dwords 0x60 (index, bits 6:0; bit
// 7 enables a write) and 0x64 (data). A failed access throws std::runtime_error with the owner's
// text ("CGlentGraphicsDevice::ReadNBMISC() - PCI write operation of NBMISC index failed").
namespace pravik::glent {

std::uint32_t ReadNbmisc(CDeviceAccess& access, const char* owner, std::uint32_t index);
void WriteNbmisc(CDeviceAccess& access, const char* owner, std::uint32_t index,
                 std::uint32_t value);

}  // namespace pravik::glent
