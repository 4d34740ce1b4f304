#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pravik::platform::host {

// One line of a sysfs "resource" file: start, end and flags, each "0x" and 16 hex digits.
struct ResourceLine {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t flags = 0;
};
std::optional<ResourceLine> ParseResourceLine(std::string_view line);

// The file through which a physical range is mapped: the resourceN file of the PCI memory BAR
// that holds it, at the range's offset in the BAR; empty when no BAR holds it.
struct ResourceFile {
    std::string path;
    std::uint64_t offset = 0;
};
std::optional<ResourceFile> FindResourceFile(const std::string& devicesDirectory, std::uint64_t physical,
                                             std::uint64_t length);

}  // namespace pravik::platform::host
