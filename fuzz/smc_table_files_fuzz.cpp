// Feeds bytes as the SMC's "cactable.txt" and "dpm2table.txt" to their readers, and as table
// words to the dumps; a reader never gives more values than its table has words.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/families/shared/smc/smc_table_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint32_t> values;
    std::string error;
    if (smc_tables::ReadCacTableText(text, &values, &error) &&
        values.size() > smc_tables::kCacWords) {
        __builtin_trap();
    }
    values.clear();
    if (smc_tables::ReadDpm2TableText(text, &values, &error) &&
        values.size() > smc_tables::kDpm2Words) {
        __builtin_trap();
    }
    smc_tables::CacTable cac{};
    smc_tables::Dpm2Table dpm2{};
    std::memcpy(cac.data(), data, std::min(size, sizeof cac));
    std::memcpy(dpm2.data(), data, std::min(size, sizeof dpm2));
    if (smc_tables::CacDump(cac).empty() || smc_tables::Dpm2Dump(dpm2).empty()) {
        __builtin_trap();
    }
    return 0;
}
