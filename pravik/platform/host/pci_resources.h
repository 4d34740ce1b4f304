#pragma once

#include <cstdint>
#include <optional>
#include <set>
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

// A function's place in one number: segment in bits 31:16, bus 15:8, device 7:3, function 2:0.
constexpr std::uint32_t FunctionKey(std::uint32_t segment, std::uint32_t bus, std::uint32_t device,
                                    std::uint32_t function)
{
    return segment << 16 | bus << 8 | device << 3 | function;
}

// The functions the devices directory lists, by their entries "ssss:bb:dd.f".
std::set<std::uint32_t> ListPresentFunctions(const std::string& devicesDirectory);

}  // namespace pravik::platform::host
