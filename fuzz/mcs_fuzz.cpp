// Feeds arbitrary text to the .MCS reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flashapp/core/mcs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMCSFile file;
    const char* text = reinterpret_cast<const char*>(data);
    const bool clean = file.Parse(text, size);
    std::size_t bytes = 0;
    for (const CMCSRecord& block : file.GetBlocks()) {
        bytes += block.GetLength();
    }
    // Every byte of a block takes two digits of the text.
    if (bytes * 2 > size || clean != (file.GetErrorCount() == 0)) {
        std::abort();
    }
    // A second parse replaces the blocks and the log, and counts the same faults.
    const std::int32_t errors = file.GetErrorCount();
    const std::string log = file.GetLog();
    file.Parse(text, size);
    if (file.GetErrorCount() != errors || file.GetLog() != log) {
        std::abort();
    }
    return 0;
}
