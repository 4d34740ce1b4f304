// Feeds bytes as one line of an efuse description file through the tokenizer and the number
// check of the efuse control base; the first byte picks the radix of the check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/efuse_control.h"

namespace {

class CFuzzEfuseControl : public CEfuseControl {
public:
    bool ReadEfuseByFile(const char*, bool) override { return false; }
    bool ReadEfuseByIndexFile(const char*, bool, std::uint32_t) override { return false; }
    bool ReadEfuseByIndex(std::uint32_t, std::uint32_t, std::uint64_t*) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static const std::uint8_t kRadixes[] = {2, 10, 16, 8};
    const std::uint8_t radix = kRadixes[data[0] % std::size(kRadixes)];
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    CFuzzEfuseControl control;
    std::vector<std::string> tokens;
    control.SplitEfuseLine(line, tokens);
    for (std::string& token : tokens) {
        control.IsValidNumber(token, radix);
    }
    return 0;
}
