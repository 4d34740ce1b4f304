// Feeds bytes as an external test tool's log to the counts the memory-controller EDC report
// takes from it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pravik/families/shared/test_tool_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TestLogCounts counts =
        CountTestLog(std::string_view(reinterpret_cast<const char*>(data), size));
    if (counts.fails + counts.underflows > size) {
        __builtin_trap();
    }
    return 0;
}
