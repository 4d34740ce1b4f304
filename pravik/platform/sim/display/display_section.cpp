#include "pravik/platform/sim/display/display_section.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/display_protocol.h"
#include "pravik/platform/sim/display/sim_display_driver.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

namespace display = platform::display;

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kIndexLimit = 0x7FFFFFFF;

std::string FileOf(const std::string& choice, const std::string& where, const char* first,
                   const char* second, const char* firstName, const char* secondName)
{
    if (choice == firstName) {
        return first;
    }
    if (choice == secondName) {
        return second;
    }
    if (choice != "none") {
        throw MachineError(where + ": expected \"" + firstName + "\", \"" + secondName +
                           "\" or \"none\"");
    }
    return {};
}

int ResultAt(const nlohmann::json& value, const std::string& where)
{
    if (!value.is_number_integer()) {
        throw MachineError(where + ": expected an integer result");
    }
    return value.get<int>();
}

PciPlace PlaceAt(const nlohmann::json& entry, const std::string& where)
{
    CheckObject(entry, where, {"bus", "device", "function"});
    return {static_cast<std::uint32_t>(NumberOr(entry, "bus", where, 255, 0)),
            static_cast<std::uint32_t>(NumberOr(entry, "device", where, 31, 0)),
            static_cast<std::uint32_t>(NumberOr(entry, "function", where, 7, 0))};
}

void LoadPowerStates(const nlohmann::json& section, const std::string& where, DisplayAdapter& adapter)
{
    CheckObject(section, where, {"levels", "table", "reported_size", "current", "restart_writes"});
    adapter.levels = static_cast<std::uint32_t>(NumberOr(section, "levels", where, kU32, 0));
    if (section.contains("table")) {
        adapter.table = BytesAt(section["table"], where + ".table");
    }
    if (section.contains("reported_size")) {
        adapter.reportedSize = static_cast<std::uint32_t>(NumberOr(section, "reported_size", where, kU32, 0));
    }
    adapter.currentState = static_cast<std::uint32_t>(NumberOr(section, "current", where, kU32, 0));
    for (const auto& [address, value] :
         NumberMap(ObjectOr(section, "restart_writes", where), where + ".restart_writes", kU32)) {
        adapter.restartWrites.emplace_back(address, value);
    }
}

void LoadResults(const nlohmann::json& section, const std::string& where, DisplayAdapter& adapter)
{
    for (const auto& [code, result] : section.items()) {
        const std::string field = where + "." + code;
        adapter.results[static_cast<std::uint32_t>(NumberAt(nlohmann::json(code), field, kU32))] =
            ResultAt(result, field);
    }
}

void LoadMultiGpu(const nlohmann::json& section, const std::string& where, DisplayAdapter& adapter)
{
    CheckObject(section, where, {"secondaries", "reported_count"});
    const nlohmann::json& secondaries = ArrayOr(section, "secondaries", where);
    for (std::size_t i = 0; i < secondaries.size(); ++i) {
        adapter.group.push_back(PlaceAt(secondaries[i], Indexed(where + ".secondaries", i)));
    }
    if (section.contains("reported_count")) {
        adapter.reportedSecondaries =
            static_cast<std::uint32_t>(NumberOr(section, "reported_count", where, kU32, 0));
    }
}

DisplayAdapter AdapterAt(const nlohmann::json& entry, const std::string& where, int position)
{
    CheckObject(entry, where,
                {"index", "bus", "device", "function", "name", "active", "active_result", "ulps",
                 "accessibility_result", "power_states", "results", "multi_gpu", "escape_index"});
    DisplayAdapter adapter;
    adapter.index = static_cast<int>(NumberOr(entry, "index", where, kIndexLimit, static_cast<std::uint64_t>(position)));
    adapter.bus = static_cast<std::uint32_t>(NumberOr(entry, "bus", where, 255, 0));
    adapter.device = static_cast<std::uint32_t>(NumberOr(entry, "device", where, 31, 0));
    adapter.function = static_cast<std::uint32_t>(NumberOr(entry, "function", where, 7, 0));
    adapter.name = TextOr(entry, "name", where, "\\\\.\\DISPLAY" + std::to_string(position + 1));
    adapter.active = BoolOr(entry, "active", where, true);
    adapter.ulps = BoolOr(entry, "ulps", where, false);
    if (entry.contains("active_result")) {
        adapter.activeResult = ResultAt(entry["active_result"], where + ".active_result");
    }
    if (entry.contains("accessibility_result")) {
        adapter.accessibilityResult = ResultAt(entry["accessibility_result"], where + ".accessibility_result");
    }
    adapter.escapeIndex = static_cast<std::uint32_t>(NumberOr(entry, "escape_index", where, kU32, 0));
    LoadPowerStates(ObjectOr(entry, "power_states", where), where + ".power_states", adapter);
    LoadResults(ObjectOr(entry, "results", where), where + ".results", adapter);
    LoadMultiGpu(ObjectOr(entry, "multi_gpu", where), where + ".multi_gpu", adapter);
    return adapter;
}

}  // namespace

void LoadDisplayDriverSection(const nlohmann::json& section, SimDisplayDriver& driver)
{
    const std::string where = "display_driver";
    CheckObject(section, where,
                {"present", "library", "escape_library", "missing_entry", "create_result",
                 "adapter_count_result", "adapters"});
    driver.present = BoolOr(section, "present", where, true);
    driver.libraryFile = FileOf(TextOr(section, "library", where, "primary"), where + ".library",
                                display::kLibraryPrimary, display::kLibrarySecondary, "primary",
                                "secondary");
    driver.escapeFile = FileOf(TextOr(section, "escape_library", where, "64"),
                               where + ".escape_library", display::kEscapeLibrary64,
                               display::kEscapeLibrary32, "64", "32");
    driver.missingEntry = TextOr(section, "missing_entry", where, "");
    if (section.contains("create_result")) {
        driver.createResult = ResultAt(section["create_result"], where + ".create_result");
    }
    if (section.contains("adapter_count_result")) {
        driver.adapterCountResult = ResultAt(section["adapter_count_result"], where + ".adapter_count_result");
    }
    const nlohmann::json& adapters = ArrayOr(section, "adapters", where);
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        driver.adapters.push_back(AdapterAt(adapters[i], Indexed(where + ".adapters", i), static_cast<int>(i)));
    }
}

}  // namespace pravik::sim
