#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// ACPI tables of the simulated firmware, each with its checksum set. Tests may build malformed
// tables from these and patch them.
namespace pravik::sim {

struct McfgAllocation {
    std::uint64_t base = 0;  // address of bus 0 of the segment
    std::uint16_t segment = 0;
    std::uint8_t startBus = 0;
    std::uint8_t endBus = 0xFF;
};

// A video BIOS image of a VFCT table and the function it belongs to.
struct VfctImage {
    std::uint32_t bus = 0;
    std::uint32_t device = 0;
    std::uint32_t function = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t deviceId = 0;
    std::vector<std::uint8_t> image;
    // The record's length field, when it is to differ from the image's size.
    std::optional<std::uint32_t> declaredLength;
};

// A table: the 36-byte header (signature, length, revision, checksum, the simulated firmware's
// OEM and creator fields), then the body.
std::vector<std::uint8_t> BuildAcpiTable(std::string_view signature, std::uint8_t revision,
                                         std::span<const std::uint8_t> body);
// The 36-byte root pointer "RSD PTR " with both of its checksums.
std::vector<std::uint8_t> BuildRootPointer(std::uint8_t revision, std::uint32_t rsdt, std::uint64_t xsdt);
// An RSDT (4-byte entries) or, when extended, an XSDT (8-byte entries).
std::vector<std::uint8_t> BuildRootTable(bool extended, std::span<const std::uint64_t> entries);
// An ACPI 1.0 FACP (116 bytes) that names no DSDT.
std::vector<std::uint8_t> BuildFacp();
std::vector<std::uint8_t> BuildMcfg(std::span<const McfgAllocation> allocations);
// A VFCT table (pravik/platform/acpi_vfct.h) with one record per image, in order.
std::vector<std::uint8_t> BuildVfct(std::span<const VfctImage> images);

// Sets the byte at offset so that all bytes of data sum to 0 (modulo 256).
void SetAcpiChecksum(std::span<std::uint8_t> data, std::size_t offset);

}  // namespace pravik::sim
