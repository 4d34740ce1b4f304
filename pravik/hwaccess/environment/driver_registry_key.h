#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where the display driver keeps the values of one PCI display device, found in the registry
// records the display outputs' device keys point into: the device's instance below
// SYSTEM\CurrentControlSet\Enum\PCI\VEN_vvvv&DEV_dddd... whose "LocationInformation" names its
// bus, device and function carries its video id in "Device Parameters\VideoID"; the driver's
// key is then System\CurrentControlSet\Control\Video\<video id>\0000.
namespace pravik::environment {

struct PciLocation {
    std::uint32_t bus = 0;
    std::uint32_t device = 0;
    std::uint32_t function = 0;
};

// A "LocationInformation" text: "... (b,d,f)" in the newer form, else the first three runs of
// decimal digits; a number without digits is 0.
PciLocation ParseLocationInformation(std::string_view text);

// The driver's key of the device (without "HKEY_LOCAL_MACHINE\"), or nothing.
std::optional<std::string> FindDriverRegistryKey(std::uint16_t vendorId, std::uint16_t deviceId,
                                                 std::uint8_t bus, std::uint8_t devfn);

}  // namespace pravik::environment
