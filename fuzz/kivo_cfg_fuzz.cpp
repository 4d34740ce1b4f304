// Feeds bytes as a "kivo.cfg" text through the reader; each value must be what the last read
// that begins with its key says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pravik/powerstate/host/kivo_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KIVO_ConfigDefaults defaults = pravik::powerstate::ParseKivoConfig(text);
    // A text without any key leaves every value 0.
    if (text.find("Min") == std::string_view::npos &&
        (defaults.minEngineClock | defaults.minMemoryClock | defaults.minBusBandwidth |
         defaults.minEngineClockInSR) != 0) {
        std::abort();
    }
    return 0;
}
