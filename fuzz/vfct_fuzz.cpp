// Feeds arbitrary bytes to the walk over a VFCT table's image records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "pravik/platform/acpi_vfct.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> table(data, size);
    std::string problem;
    const auto image = pravik::platform::FindVfctImage(table, {1, 0, 0}, &problem);
    if (image && (image->data() < data || image->data() + image->size() > data + size)) {
        std::abort();
    }
    return 0;
}
