// Feeds arbitrary driver replies to the readers of what the display driver returns: its
// power-state table with any reported size into the bounded import, and multi-GPU replies with
// any reported count and entry index. Layout of an input: u32 reported table size, u32
// reported secondary count, u8 entry index, then the driver's table bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/hwaccess/environment/yadx_wrapper.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

constexpr std::uint32_t kSizeLimit = 0x20000;

pravik::sim::DisplayAdapter& Adapter()
{
    static bool installed = pravik::sim::InstallMachine(nlohmann::json{
        {"display_driver",
         {{"adapters",
           {{{"index", 0}, {"name", "\\\\.\\DISPLAY1"},
             {"multi_gpu", {{"secondaries", {{{"bus", 3}}, {{"bus", 4}}}}}}}}}}}});
    static_cast<void>(installed);
    return *pravik::sim::ActiveMachine()->DisplayDriver().Adapter(0);
}

std::uint32_t Word(const std::uint8_t* data)
{
    return data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9) {
        return 0;
    }
    pravik::sim::DisplayAdapter& adapter = Adapter();
    adapter.reportedSize = Word(data) % kSizeLimit;
    adapter.reportedSecondaries = Word(data + 4);
    adapter.table.assign(data + 9, data + size);
    static CEnvironmentWin32 environment;
    CYadxWrapper& wrapper = *environment.GetYadxWrapper();
    std::uint32_t reported = 0;
    if (wrapper.GetWMTableSize(0, &reported) == 0) {
        std::vector<std::uint8_t> buffer(reported);
        if (wrapper.GetWMTable(0, buffer.data(), reported) == 0) {
            CWattmodeTable table(nullptr);
            table.ImportWattmodeTableBounded(buffer.data(), reported);
        }
    }
    environment.LoadEscapeLibrary();
    sDriverIDInfo out{};
    environment.GetTandemaxData("\\\\.\\DISPLAY1", static_cast<std::int8_t>(data[8]), &out);
    return 0;
}
