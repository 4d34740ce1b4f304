// Feeds bytes as an external test tool's log ("testid.log") to the counts the memory-controller
// EDC reports take from it; a log that ends its last line counts one failure more with a
// failure line after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/families/shared/test_tool_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TestLogCounts counts =
        CountTestLog(std::string_view(reinterpret_cast<const char*>(data), size));
    if (counts.fails + counts.underflows > size) {
        __builtin_trap();
    }
    if (size == 0 || data[size - 1] != '\n') {
        return 0;
    }
    const std::string longer = std::string(reinterpret_cast<const char*>(data), size) + " Fail \n";
    const TestLogCounts more = CountTestLog(longer);
    if (more.fails != counts.fails + 1 || more.underflows != counts.underflows) {
        __builtin_trap();
    }
    return 0;
}
