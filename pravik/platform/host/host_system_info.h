#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/platform/backend.h"

namespace pravik::platform::host {

// The host's system facts from the files Linux keeps of them, below a root directory ("" for
// the machine's own): processor packages from /proc/cpuinfo, the memory size from
// /proc/meminfo, the mainboard from /sys/class/dmi/id, the distribution from /etc/os-release
// with the kernel from uname, and the modes of the frame buffers of /sys/class/graphics.
// Linux lists no memory modules to users other than root, so their part numbers stay empty.
class HostSystemInfo : public SystemInfoOps {
public:
    explicit HostSystemInfo(std::string root = "");

    SystemInfo Read() override;

private:
    std::string m_root;
};

// The model name of each physical package, in the order the file first lists them; one name
// when the file gives no package ids.
std::vector<std::string> ProcessorNamesFromCpuinfo(std::string_view text);
// MemTotal, in bytes.
std::optional<std::uint64_t> MemoryBytesFromMeminfo(std::string_view text);
// PRETTY_NAME, else NAME, without its quotes.
std::string DistributionFromOsRelease(std::string_view text);
// A frame buffer's mode from its bits_per_pixel ("32") and virtual_size ("1920,1080") files.
std::optional<DisplayMode> FrameBufferMode(std::string_view bitsPerPixel,
                                           std::string_view virtualSize);

}  // namespace pravik::platform::host
