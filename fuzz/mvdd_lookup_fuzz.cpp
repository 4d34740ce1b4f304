// Feeds bytes as an MVDD lookup table file to the reader of the SVI2 boards' potentiometer rails:
// the code chosen for any voltage is one that the table read holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "pravik/board/svid2_voltage_control.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Control = CSVID2VoltageControl;
    const Control::LookupTable table =
        Control::ParseMVDDLookupTable({reinterpret_cast<const char*>(data), size});
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (const double volts : {-1.0, 0.0, 0.55, 1.0, 1.2, 1.55, 1e30, kNaN, kInfinity}) {
        const std::optional<std::uint8_t> code = Control::NearestCode(table, volts);
        if (code &&
            std::none_of(table.begin(), table.end(),
                         [&](const Control::LookupEntry& entry) { return entry.code == *code; })) {
            __builtin_trap();
        }
    }
    return 0;
}
