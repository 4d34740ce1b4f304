// Feeds arbitrary text to the readers of the host's /proc, /etc and /sys files of system facts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pravik/platform/host/host_system_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& name : pravik::platform::host::ProcessorNamesFromCpuinfo(text)) {
        if (name.size() > size) {
            std::abort();
        }
    }
    pravik::platform::host::MemoryBytesFromMeminfo(text);
    if (pravik::platform::host::DistributionFromOsRelease(text).size() > size) {
        std::abort();
    }
    const std::size_t half = size / 2;
    pravik::platform::host::FrameBufferMode(text.substr(0, half), text.substr(half));
    return 0;
}
