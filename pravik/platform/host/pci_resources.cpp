#include "pravik/platform/host/pci_resources.h"

#include <charconv>
#include <cstdio>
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

std::set<std::uint32_t> ListPresentFunctions(const std::string& devicesDirectory)
{
    std::set<std::uint32_t> present;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(devicesDirectory, ignored)) {
        unsigned segment = 0, bus = 0, device = 0, function = 0;
        char end = 0;
        if (std::sscanf(entry.path().filename().c_str(), "%4x:%2x:%2x.%1x%c", &segment, &bus,
                        &device, &function, &end) == 4 &&
            device < 32 && function < 8) {
            present.insert(FunctionKey(segment, bus, device, function));
        }
    }
    return present;
}

}  // namespace pravik::platform::host
