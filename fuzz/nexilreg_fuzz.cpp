// Feeds bytes as the ASIC-initialisation library's option file ("nexilreg.dat") through the
// virtual registry's reader, then runs the library's five entry points with those options on
// a test host (an ASIC of the family group the first byte picks). Options reach capability
// bits, gating masks, the memory layout and the link set-up; nothing may read or write out of
// bounds whatever they say.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "pravik/base/registry_store.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

constexpr std::array<std::uint16_t, 10> kAsics = {0x1300, 0x6888, 0x6880, 0x6720, 0x6700,
                                                  0x9900, 0x6600, 0x6640, 0x9830, 0x6900};

// The store's dump lines, "name = 0x<value>", as the host's option values.
void TakeOptions(const CRegistryStore& store, pravik::test::FakeAsicHost& host)
{
    std::ostringstream dump;
    store.WriteEntries(dump);
    std::istringstream lines(dump.str());
    std::string name;
    std::string equals;
    std::string value;
    while (lines >> name >> equals >> value) {
        host.options[name] = {static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 16))};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CRegistryStore store(CRegistryStore::kKindAsicInit, "");
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    store.ReadEntries(input);
    pravik::test::FakeAsicHost host(kAsics[size > 0 ? data[0] % kAsics.size() : 0]);
    host.AddStandardTopology();
    TakeOptions(store, host);
    (void)host.RunAll();
    return 0;
}
