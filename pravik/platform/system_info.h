#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Facts of the running system in place of the operating system's management queries: the
// processors, the memory, the mainboard, the operating system and the modes of the active
// display controllers. The simulated machine takes them from its machine file; the Linux host
// reads /proc/cpuinfo, /proc/meminfo, /sys/class/dmi/id, /etc/os-release, uname and the frame
// buffers of /sys/class/graphics. A fact that cannot be found is left empty.
namespace pravik::platform {

struct DisplayMode {
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const DisplayMode&) const = default;
};

struct SystemInfo {
    // One name per processor package.
    std::vector<std::string> processors;
    std::optional<std::uint64_t> memoryBytes;
    // One part number per memory module.
    std::vector<std::string> memoryParts;
    std::string boardMaker;
    std::string boardName;
    std::string osName;
    // One mode per active display controller.
    std::vector<DisplayMode> displayModes;
};

SystemInfo ReadSystemInfo();

}  // namespace pravik::platform
