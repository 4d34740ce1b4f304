#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pravik/platform/driver_channel.h"

// The I/O-control protocol of the tools driver: one code per operation, one buffer that carries
// the request in and the reply out. Fields are little-endian; offsets are bytes.
namespace pravik::platform::tools {

// {1232175B-1C34-41FD-B101-342D47B828AC}
inline constexpr Guid kInterfaceGuid{0x1232175B, 0x1C34, 0x41FD, {0xB1, 0x01, 0x34, 0x2D, 0x47, 0xB8, 0x28, 0xAC}};

constexpr std::uint32_t kReadMsr = 0xFFF02804;
constexpr std::uint32_t kWriteMsr = 0xFFF02808;
constexpr std::uint32_t kReadPort = 0xFFF02814;
constexpr std::uint32_t kWritePort = 0xFFF02818;
constexpr std::uint32_t kReadMemory = 0xFFF0281C;
constexpr std::uint32_t kWriteMemory = 0xFFF02820;
constexpr std::uint32_t kSearchMemory = 0xFFF02824;
constexpr std::uint32_t kReadPci = 0xFFF0282C;
constexpr std::uint32_t kWritePci = 0xFFF02830;
constexpr std::uint32_t kReadPciEx = 0xFFF02890;
constexpr std::uint32_t kWritePciEx = 0xFFF02894;
constexpr std::uint32_t kMapMemory = 0xFFF028A4;
constexpr std::uint32_t kUnmapMemory = 0xFFF028A8;

namespace msr {
constexpr std::size_t kSize = 20;
constexpr std::size_t kIndex = 0;      // u32
constexpr std::size_t kValueLow = 4;   // u32
constexpr std::size_t kValueHigh = 8;  // u32
constexpr std::size_t kMaskLow = 12;   // u32
constexpr std::size_t kMaskHigh = 16;  // u32
}  // namespace msr

namespace port {
constexpr std::size_t kSize = 8;
constexpr std::size_t kPort = 0;    // u16
constexpr std::size_t kWidth = 2;   // u16: 1, 2 or 4
constexpr std::size_t kData = 4;    // u32
}  // namespace port

namespace chunk {
constexpr std::size_t kSize = 268;
constexpr std::size_t kMaxData = 256;
constexpr std::size_t kAddress = 0;  // u64
constexpr std::size_t kLength = 8;   // u16
constexpr std::size_t kStatus = 10;  // u16
constexpr std::size_t kData = 12;    // 256 bytes
}  // namespace chunk

namespace search {
constexpr std::size_t kSize = 8482;
constexpr std::size_t kMaxPattern = 256;
constexpr std::size_t kMaxOut = 8192;
constexpr std::size_t kStart = 0;          // u64
constexpr std::size_t kFound = 8;          // u64
constexpr std::size_t kRange = 16;         // u32
constexpr std::size_t kStep = 20;          // u32
constexpr std::size_t kPatternLength = 24; // u32
constexpr std::size_t kOutLength = 28;     // u32
constexpr std::size_t kStatus = 32;        // u16
constexpr std::size_t kPattern = 34;       // 256 bytes
constexpr std::size_t kOut = 290;          // 8192 bytes
}  // namespace search

namespace pci {
constexpr std::size_t kSize = 10;
constexpr std::size_t kBus = 0;       // u8
constexpr std::size_t kDevice = 1;    // u8
constexpr std::size_t kFunction = 2;  // u8
constexpr std::size_t kWidth = 3;     // u8: 1, 2 or 4
constexpr std::size_t kRegister = 4;  // u8
constexpr std::size_t kStatus = 5;    // u8
constexpr std::size_t kData = 6;      // u32
}  // namespace pci

namespace pciex {
constexpr std::size_t kSize = 12;
constexpr std::size_t kSegment = 0;   // u8
constexpr std::size_t kBus = 1;       // u8
constexpr std::size_t kDevice = 2;    // u8
constexpr std::size_t kFunction = 3;  // u8
constexpr std::size_t kWidth = 4;     // u8: 1, 2 or 4
constexpr std::size_t kStatus = 5;    // u8
constexpr std::size_t kRegister = 6;  // u16
constexpr std::size_t kData = 8;      // u32
}  // namespace pciex

namespace map {
constexpr std::size_t kSize = 33;
constexpr std::size_t kPhysical = 0;  // u64
constexpr std::size_t kLength = 8;    // u32
constexpr std::size_t kStatus = 12;   // u16
constexpr std::size_t kHandle = 16;   // u64
constexpr std::size_t kAddress = 24;  // u64: mapped address in the process
constexpr std::size_t kFlag = 32;     // u8
// The flag of a range only read through (the ACPI readers); the host maps it read-only.
constexpr std::uint8_t kFlagReadOnly = 0;
}  // namespace map

// Status values of the stand-in drivers (the protocol only fixes 0 = success).
constexpr std::uint16_t kStatusOk = 0;
constexpr std::uint16_t kStatusInvalidParameter = 1;
constexpr std::uint16_t kStatusNotFound = 2;
constexpr std::uint16_t kStatusNoResources = 3;

// Buffer size of a code, 0 for an unknown code.
std::size_t RequestSize(std::uint32_t code);
// Where the reply's status sits: offset and width in bytes (width 0: the request has none).
struct StatusField {
    std::size_t offset = 0;
    unsigned width = 0;
};
StatusField StatusFieldOf(std::uint32_t code);
// The status the driver wrote in the reply, 0 for requests without one.
std::uint16_t ReplyStatus(std::uint32_t code, std::span<const std::uint8_t> buffer);

}  // namespace pravik::platform::tools
