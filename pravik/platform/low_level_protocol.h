#pragma once

#include <cstdint>

// The low-level kernel driver's request codes: buffered I/O controls of device type 0x9C40, one
// function number per request. All request and reply fields are little-endian u32 words; the
// 64-bit layout carries addresses as low and high words and widens sizes to two words.
namespace pravik::platform::lowlevel {

enum Function : std::uint32_t {
    kPortRead = 0x94B,
    kPortWrite = 0x94C,
    kPhysicalRegisterRead = 0x94D,
    kPhysicalRegisterWrite = 0x94E,
    kConfigRead = 0x94F,
    kConfigWrite = 0x950,
    kMemoryRead = 0x951,
    kMemoryWrite = 0x952,
    kMapMemory = 0x953,
    kMsrRead = 0x954,
    kMsrWrite = 0x955,
    kKernelMemoryRead = 0x95C,
};

constexpr std::uint32_t kDeviceType = 0x9C40;

constexpr std::uint32_t CodeOf(std::uint32_t function)
{
    return (kDeviceType << 16) | (function << 2);
}

constexpr std::uint32_t FunctionOf(std::uint32_t code)
{
    return (code >> 2) & 0xFFF;
}

// Path of the device a running driver service of that name opens.
constexpr const char* kDevicePrefix = "\\\\.\\";

}  // namespace pravik::platform::lowlevel
