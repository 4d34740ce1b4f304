#include "pravik/platform/host/pci_resources.h"

#include <charconv>
#include <filesystem>
#include <fstream>

namespace pravik::platform::host {

namespace {

constexpr std::uint64_t kMemoryResource = 0x200;
constexpr int kBarCount = 6;

bool ParseHexField(std::string_view& text, std::uint64_t* value)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    text.remove_prefix(2);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, 16);
    if (error != std::errc()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

std::optional<ResourceLine> ParseResourceLine(std::string_view line)
{
    ResourceLine parsed;
    if (!ParseHexField(line, &parsed.start) || !ParseHexField(line, &parsed.end) ||
        !ParseHexField(line, &parsed.flags) || parsed.end < parsed.start) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<ResourceFile> FindResourceFile(const std::string& devicesDirectory, std::uint64_t physical,
                                             std::uint64_t length)
{
    std::error_code ignored;
    for (const auto& device : std::filesystem::directory_iterator(devicesDirectory, ignored)) {
        std::ifstream resources(device.path() / "resource");
        std::string line;
        for (int index = 0; index < kBarCount && std::getline(resources, line); ++index) {
            const auto parsed = ParseResourceLine(line);
            if (!parsed || (parsed->flags & kMemoryResource) == 0 || physical < parsed->start ||
                physical > parsed->end || length == 0 || length - 1 > parsed->end - physical) {
                continue;
            }
            return ResourceFile{(device.path() / ("resource" + std::to_string(index))).string(),
                                physical - parsed->start};
        }
    }
    return std::nullopt;
}

}  // namespace pravik::platform::host
