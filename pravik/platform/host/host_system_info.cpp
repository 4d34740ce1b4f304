#include "pravik/platform/host/host_system_info.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/utsname.h>

namespace pravik::platform::host {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Calls take(key, value) for each "key<separator>value" line, both trimmed.
template <class Take>
void ForEachField(std::string_view text, char separator, Take take)
{
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t split = line.find(separator);
        if (split != std::string_view::npos) {
            take(Trimmed(line.substr(0, split)), Trimmed(line.substr(split + 1)));
        }
    }
}

std::optional<std::uint64_t> Number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> Number32(std::string_view text)
{
    const std::optional<std::uint64_t> value = Number(text);
    if (!value || *value > 0xFFFFFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A whole file of /proc or /sys, whose size the kernel reports as 0 or a page; empty when it
// cannot be read.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
              : std::string();
}

std::string KernelText()
{
    utsname names{};
    if (uname(&names) != 0) {
        return {};
    }
    return std::string(names.sysname) + " " + names.release;
}

std::string OsName(const std::string& root)
{
    const std::string distribution = DistributionFromOsRelease(FileText(root + "/etc/os-release"));
    const std::string kernel = KernelText();
    if (distribution.empty() || kernel.empty()) {
        return distribution + kernel;
    }
    return distribution + ", " + kernel;
}

std::vector<DisplayMode> FrameBufferModes(const std::string& root)
{
    std::vector<std::filesystem::path> buffers;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(root + "/sys/class/graphics", error)) {
        if (entry.path().filename().string().starts_with("fb")) {
            buffers.push_back(entry.path());
        }
    }
    std::sort(buffers.begin(), buffers.end());
    std::vector<DisplayMode> modes;
    for (const std::filesystem::path& buffer : buffers) {
        if (const auto mode = FrameBufferMode(FileText((buffer / "bits_per_pixel").string()),
                                              FileText((buffer / "virtual_size").string()))) {
            modes.push_back(*mode);
        }
    }
    return modes;
}

}  // namespace

std::vector<std::string> ProcessorNamesFromCpuinfo(std::string_view text)
{
    std::vector<std::string> packages;
    std::vector<std::string> names;
    std::string name;
    ForEachField(text, ':', [&](std::string_view key, std::string_view value) {
        if (key == "model name") {
            name = value;
            if (names.empty()) {
                names.push_back(name);
            }
        } else if (key == "physical id" &&
                   std::find(packages.begin(), packages.end(), value) == packages.end()) {
            packages.emplace_back(value);
            names.resize(packages.size() - 1);
            names.push_back(name);
        }
    });
    return names;
}

std::optional<std::uint64_t> MemoryBytesFromMeminfo(std::string_view text)
{
    std::optional<std::uint64_t> bytes;
    ForEachField(text, ':', [&](std::string_view key, std::string_view value) {
        const std::optional<std::uint64_t> kilobytes = Number(value);
        if (key == "MemTotal" && kilobytes && value.ends_with("kB") &&
            *kilobytes <= (~std::uint64_t{0} >> 10)) {
            bytes = *kilobytes << 10;
        }
    });
    return bytes;
}

std::string DistributionFromOsRelease(std::string_view text)
{
    std::string pretty;
    std::string name;
    ForEachField(text, '=', [&](std::string_view key, std::string_view value) {
        if (key == "PRETTY_NAME") {
            pretty = Unquoted(value);
        } else if (key == "NAME") {
            name = Unquoted(value);
        }
    });
    return pretty.empty() ? name : pretty;
}

std::optional<DisplayMode> FrameBufferMode(std::string_view bitsPerPixel,
                                           std::string_view virtualSize)
{
    virtualSize = Trimmed(virtualSize);
    const std::size_t comma = virtualSize.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> bits = Number32(Trimmed(bitsPerPixel));
    const std::optional<std::uint32_t> width = Number32(virtualSize.substr(0, comma));
    const std::optional<std::uint32_t> height = Number32(virtualSize.substr(comma + 1));
    if (!bits || !width || !height) {
        return std::nullopt;
    }
    return DisplayMode{*bits, *width, *height};
}

HostSystemInfo::HostSystemInfo(std::string root) : m_root(std::move(root)) {}

SystemInfo HostSystemInfo::Read()
{
    SystemInfo info;
    info.processors = ProcessorNamesFromCpuinfo(FileText(m_root + "/proc/cpuinfo"));
    info.memoryBytes = MemoryBytesFromMeminfo(FileText(m_root + "/proc/meminfo"));
    info.boardMaker = Trimmed(FileText(m_root + "/sys/class/dmi/id/board_vendor"));
    info.boardName = Trimmed(FileText(m_root + "/sys/class/dmi/id/board_name"));
    info.osName = OsName(m_root);
    info.displayModes = FrameBufferModes(m_root);
    return info;
}

}  // namespace pravik::platform::host
