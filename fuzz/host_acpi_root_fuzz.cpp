// Feeds arbitrary text to the reader of the host firmware's system table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pravik/platform/host/host_acpi_root.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pravik::platform::host::RootPointerFromSystemTable(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
