#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The firmware's "VFCT" table, which carries the video BIOS images of the graphics functions it
// started: the 36-byte ACPI header, a 16-byte identifier, the offset of the first image record
// (u32 at byte 52), further offsets and reserved words up to byte 76. Each image record is 28
// bytes (bus, device and function as u32, vendor, device, subsystem vendor and subsystem ids as
// u16, a u32 revision and the u32 image length) followed by the image; the next record follows
// the image.
namespace pravik::platform {

constexpr std::uint32_t kVfctImageOffsetField = 52;
constexpr std::uint32_t kVfctHeaderLength = 76;
constexpr std::uint32_t kVfctRecordHeaderLength = 28;
constexpr std::uint32_t kVfctRecordBus = 0;
constexpr std::uint32_t kVfctRecordDevice = 4;
constexpr std::uint32_t kVfctRecordFunction = 8;
constexpr std::uint32_t kVfctRecordVendorId = 12;
constexpr std::uint32_t kVfctRecordDeviceId = 14;
constexpr std::uint32_t kVfctRecordImageLength = 24;

struct VfctLocation {
    std::uint32_t bus = 0;
    std::uint32_t device = 0;
    std::uint32_t function = 0;
};

// The image of the function's record, inside the table. Empty when no record names the
// function, or, with the reason in *problem, when a record or the offset field lies outside
// the table.
std::optional<std::span<const std::uint8_t>> FindVfctImage(std::span<const std::uint8_t> table,
                                                           const VfctLocation& location,
                                                           std::string* problem);

}  // namespace pravik::platform
