// Feeds bytes as a virtual registry input file through the store's reader, then checks that
// the store's dump reads back to the same dump.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "pravik/base/registry_store.h"

namespace {

std::string DumpOf(const CRegistryStore& store)
{
    std::ostringstream text;
    store.WriteEntries(text);
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint32_t kind = size > 0 ? data[0] & 1u : 0u;
    CRegistryStore store(kind, "");
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    store.ReadEntries(input);
    std::uint32_t value = 0;
    store.ReadValue("Key", &value, 7);

    const std::string dump = DumpOf(store);
    CRegistryStore reread(kind, "");
    std::istringstream dumped(dump);
    reread.ReadEntries(dumped);
    if (DumpOf(reread) != dump) {
        std::abort();
    }
    return 0;
}
