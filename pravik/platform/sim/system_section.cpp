#include "pravik/platform/sim/system_section.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kMaxMegabytes = std::uint64_t{1} << 44;

std::vector<std::string> Texts(const nlohmann::json& object, const char* key,
                               const std::string& where)
{
    const nlohmann::json& list = ArrayOr(object, key, where);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            throw MachineError(Indexed(where + "." + key, i) + ": expected a string");
        }
        texts.push_back(list[i].get<std::string>());
    }
    return texts;
}

void LoadMemory(const nlohmann::json& memory, const std::string& where, platform::SystemInfo& info)
{
    CheckObject(memory, where, {"size_mb", "parts"});
    if (memory.contains("size_mb")) {
        info.memoryBytes = NumberAt(memory["size_mb"], where + ".size_mb", kMaxMegabytes) << 20;
    }
    info.memoryParts = Texts(memory, "parts", where);
}

void LoadDisplays(const nlohmann::json& list, const std::string& where, platform::SystemInfo& info)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = Indexed(where, i);
        CheckObject(list[i], field, {"bits_per_pixel", "width", "height"});
        if (!list[i].contains("bits_per_pixel") || !list[i].contains("width") ||
            !list[i].contains("height")) {
            throw MachineError(field + ": needs bits_per_pixel, width and height");
        }
        info.displayModes.push_back(
            {static_cast<std::uint32_t>(
                 NumberAt(list[i]["bits_per_pixel"], field + ".bits_per_pixel", kU32)),
             static_cast<std::uint32_t>(NumberAt(list[i]["width"], field + ".width", kU32)),
             static_cast<std::uint32_t>(NumberAt(list[i]["height"], field + ".height", kU32))});
    }
}

}  // namespace

platform::SystemInfo LoadSystemSection(const nlohmann::json& section)
{
    const std::string where = "system";
    CheckObject(section, where, {"processors", "memory", "board", "os", "displays"});
    platform::SystemInfo info;
    info.processors = Texts(section, "processors", where);
    LoadMemory(ObjectOr(section, "memory", where), where + ".memory", info);
    const nlohmann::json& board = ObjectOr(section, "board", where);
    CheckObject(board, where + ".board", {"maker", "name"});
    info.boardMaker = TextOr(board, "maker", where + ".board", "");
    info.boardName = TextOr(board, "name", where + ".board", "");
    info.osName = TextOr(section, "os", where, "");
    LoadDisplays(ArrayOr(section, "displays", where), where + ".displays", info);
    return info;
}

}  // namespace pravik::sim
