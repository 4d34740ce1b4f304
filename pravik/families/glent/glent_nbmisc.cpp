#include "pravik/families/glent/glent_nbmisc.h"

#include <stdexcept>
#include <string>

#include "pravik/base/device_access.h"

namespace pravik::glent {

namespace {

constexpr std::uint8_t kHostBridgeDevfn = 0;
constexpr std::uint32_t kIndexRegister = 0x60;
constexpr std::uint32_t kDataRegister = 0x64;
constexpr std::uint32_t kIndexBits = 0x7F;
constexpr std::uint32_t kWriteEnable = 1u << 7;

[[noreturn]] void Fail(const char* owner, const char* operation, const char* what)
{
    throw std::runtime_error(std::string(owner) + "::" + operation + "() - " + what);
}

}  // namespace

std::uint32_t ReadNbmisc(CDeviceAccess& access, const char* owner, std::uint32_t index)
{
    if (!access.WritePCIConfig32(0, kHostBridgeDevfn, kIndexRegister, index & kIndexBits)) {
        Fail(owner, "ReadNBMISC", "PCI write operation of NBMISC index failed");
    }
    std::uint32_t data = 0;
    if (!access.ReadPCIConfig32(0, kHostBridgeDevfn, kDataRegister, &data)) {
        Fail(owner, "ReadNBMISC", "PCI read operation of NBMISC data failed");
    }
    return data;
}

// The failed data write names a read, as the text always has.
void WriteNbmisc(CDeviceAccess& access, const char* owner, std::uint32_t index, std::uint32_t value)
{
    if (!access.WritePCIConfig32(0, kHostBridgeDevfn, kIndexRegister,
                                 (index & kIndexBits) | kWriteEnable)) {
        Fail(owner, "WriteNBMISC", "PCI write operation of NBMISC index failed");
    }
    if (!access.WritePCIConfig32(0, kHostBridgeDevfn, kDataRegister, value)) {
        Fail(owner, "WriteNBMISC", "PCI read operation of NBMISC data failed");
    }
}

}  // namespace pravik::glent
