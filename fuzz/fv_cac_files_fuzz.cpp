// Feeds bytes as the Farvale CAC text files: the master file, the firmware table, and an input
// and mapping pair (the input split off at the first NUL byte). Every expression built names a
// register and a value, and no mapping line is longer than the limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/families/farvale/fv_smc_control_cac_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fv_cac::CacSettings settings;
    fv_cac::ApplyMasterText(text, &settings);
    if (settings.collectionMode > 3) {
        __builtin_trap();
    }
    std::vector<fv_cac::TableEntry> entries;
    std::string badToken;
    if (!fv_cac::ReadFirmwareTable(text, &entries, &badToken) && badToken.empty()) {
        __builtin_trap();
    }
    const std::size_t split = text.find('\0');
    const std::string_view input = text.substr(0, split);
    std::vector<std::string> mapping;
    if (split == std::string_view::npos || !fv_cac::SplitLines(text.substr(split + 1), &mapping)) {
        return 0;
    }
    for (const std::string& line : mapping) {
        if (line.size() > fv_cac::kLongestLine) {
            __builtin_trap();
        }
    }
    std::vector<std::string> lines;
    if (!fv_cac::SplitLines(input, &lines)) {
        return 0;
    }
    for (const std::string& line : lines) {
        std::vector<std::string> expressions;
        const fv_cac::LineKind kind = fv_cac::SplitConfigLine(mapping, line, &expressions);
        if ((kind == fv_cac::LineKind::kExpressions) == expressions.empty()) {
            __builtin_trap();
        }
        for (const std::string& expression : expressions) {
            if (expression.find(" = 0x") == std::string::npos) {
                __builtin_trap();
            }
        }
    }
    fv_cac::MappedRegisters(mapping);
    return 0;
}
