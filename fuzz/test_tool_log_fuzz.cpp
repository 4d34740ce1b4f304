// Feeds bytes as an external test tool's log ("testid.log") to the counts the memory-controller
// EDC reports take from it; a log that ends its last line counts one failure more with a
// failure line after it. The same bytes as the file the EDC test lines read count the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/test_tool_log.h"
#include "pravik/platform/files.h"

namespace {

void CheckLogFile(std::string_view text, const TestLogCounts& counts)
{
    if (!pravik::platform::WriteWholeFile("testid.log", std::string(text), nullptr)) {
        return;
    }
    const TestLogCounts read = pravik::mc::ReadTestToolLog();
    if (read.fails != counts.fails || read.underflows != counts.underflows) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(static_cast<const char*>(static_cast<const void*>(data)), size);
    const TestLogCounts counts = CountTestLog(text);
    if (counts.fails + counts.underflows > size) {
        __builtin_trap();
    }
    CheckLogFile(text, counts);
    if (size == 0 || data[size - 1] != '\n') {
        return 0;
    }
    const std::string longer = std::string(text) + " Fail \n";
    const TestLogCounts more = CountTestLog(longer);
    if (more.fails != counts.fails + 1 || more.underflows != counts.underflows) {
        __builtin_trap();
    }
    return 0;
}
