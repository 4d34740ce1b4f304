#include "pravik/platform/sim/state_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "pravik/platform/problems.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::string_view kMagic = "PRAVIKNV";
constexpr std::size_t kVersionOffset = 8;
constexpr std::size_t kSizeOffset = 12;
constexpr std::size_t kChipOffset = 16;
constexpr std::size_t kChipLength = StateFile::kHeaderSize - kChipOffset;
constexpr std::string_view kCachePrefix = "${cache}/";
// Larger files are refused unread.
constexpr std::uint64_t kLargestFile = 64u << 20;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (std::size_t index = 0; index < 4; ++index) {
        bytes[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
    }
}

std::uint32_t LittleEndianAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value |= static_cast<std::uint32_t>(bytes[offset + index]) << (8 * index);
    }
    return value;
}

// The chip's name as the header holds it: up to the first zero byte of its field.
std::string ChipNameIn(std::span<const std::uint8_t> bytes)
{
    const auto first = bytes.begin() + kChipOffset;
    return std::string(first, std::find(first, first + kChipLength, 0));
}

// Zero bytes only after the chip's name, as Encode pads it.
bool ChipNamePadded(std::span<const std::uint8_t> bytes)
{
    const auto end = bytes.begin() + StateFile::kHeaderSize;
    return std::all_of(std::find(bytes.begin() + kChipOffset, end, 0), end,
                       [](std::uint8_t byte) { return byte == 0; });
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

StateFile::StateFile(std::string path, std::string chip, std::span<const std::uint8_t> initial,
                     const std::string& where)
    : m_path(std::move(path)), m_chip(std::move(chip))
{
    const auto refuse = [&](const std::string& reason) {
        throw MachineError(where + ": " + reason);
    };
    std::string error;
    const std::string directory = DirectoryOf(m_path);
    if (!directory.empty() && !platform::MakeDirectories(directory, &error)) {
        refuse(error);
    }
    if (!m_lock.Acquire(m_path + ".lock", &error)) {
        refuse(error);
    }
    if (platform::CanonicalPath(m_path).empty()) {
        m_content.assign(initial.begin(), initial.end());
        if (!Write(m_content, &error)) {
            refuse(error);
        }
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(m_path, kLargestFile, &bytes, &error)) {
        refuse(error);
    }
    if (const std::string reason = Refusal(bytes, m_chip, initial.size()); !reason.empty()) {
        refuse(m_path + ": " + reason);
    }
    m_content.assign(bytes.begin() + kHeaderSize, bytes.end());
}

std::string StateFile::Refusal(std::span<const std::uint8_t> bytes, const std::string& chip,
                               std::size_t size)
{
    if (bytes.size() < kHeaderSize ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0 || !ChipNamePadded(bytes)) {
        return "not a state file of a simulated chip";
    }
    if (const std::uint32_t version = LittleEndianAt(bytes, kVersionOffset); version != kVersion) {
        return "state file version " + std::to_string(version) + ", this library reads version " +
               std::to_string(kVersion);
    }
    if (const std::string held = ChipNameIn(bytes); held != chip) {
        return "the state of chip " + held + ", not of " + chip;
    }
    if (LittleEndianAt(bytes, kSizeOffset) != size || bytes.size() != kHeaderSize + size) {
        return "holds " + std::to_string(bytes.size() - kHeaderSize) + " bytes, the chip has " +
               std::to_string(size);
    }
    return std::string();
}

void StateFile::Save(std::span<const std::uint8_t> content)
{
    std::string error;
    if (!Write(content, &error)) {
        platform::ReportProblem("sim::StateFile - cannot save the chip's content : " + error);
    }
}

bool StateFile::Write(std::span<const std::uint8_t> content, std::string* error) const
{
    return platform::WriteWholeFile(m_path, Encode(m_chip, content), error);
}

std::vector<std::uint8_t> StateFile::Encode(const std::string& chip,
                                            std::span<const std::uint8_t> content)
{
    std::vector<std::uint8_t> bytes(kHeaderSize, 0);
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    PutLittleEndian(bytes, kVersionOffset, kVersion);
    PutLittleEndian(bytes, kSizeOffset, static_cast<std::uint32_t>(content.size()));
    std::copy_n(chip.begin(), std::min(chip.size(), kChipLength), bytes.begin() + kChipOffset);
    bytes.insert(bytes.end(), content.begin(), content.end());
    return bytes;
}

std::string StatePath(const Machine& machine, const std::string& option, const std::string& where)
{
    if (option.empty() || option.back() == '/') {
        throw MachineError(where + ": names no file");
    }
    if (!option.starts_with(kCachePrefix)) {
        return option.front() == '/' ? option : machine.Directory() + option;
    }
    const std::string cache = platform::UserCacheDirectory();
    if (cache.empty()) {
        throw MachineError(where +
                           ": no user cache directory (neither XDG_CACHE_HOME nor HOME is set)");
    }
    return cache + option.substr(kCachePrefix.size());
}

}  // namespace pravik::sim
