// Feeds arbitrary text to the reader of sysfs "resource" lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pravik/platform/host/pci_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto line = pravik::platform::host::ParseResourceLine(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (line && line->end < line->start) {
        std::abort();
    }
    return 0;
}
