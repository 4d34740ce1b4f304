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
    platform::FileLock lock;
    if (!Lock(lock, &error)) {
        refuse(error);
    }
    if (platform::CanonicalPath(m_path).empty()) {
        m_known.assign(initial.begin(), initial.end());
        if (!Write(m_known, &error)) {
            refuse(error);
        }
        return;
    }
    if (!ReadCurrent(initial.size(), &m_known, &error)) {
        refuse(error);
    }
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

std::optional<std::vector<std::uint8_t>> StateFile::Refresh(std::span<const std::uint8_t> held)
{
    if (!Changed()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> current;
    std::string error;
    if (!ReadCurrent(m_known.size(), &current, &error)) {
        platform::ReportProblem("sim::StateFile - cannot read the chip's content : " + error);
        return std::nullopt;
    }
    std::vector<std::uint8_t> merged = Merged(held, current);
    m_known = std::move(current);
    return Unless(std::move(merged), held);
}

std::optional<std::vector<std::uint8_t>> StateFile::Save(std::span<const std::uint8_t> held)
{
    std::string error;
    platform::FileLock lock;
    std::vector<std::uint8_t> current = m_known;
    if (!Lock(lock, &error) || (Changed() && !ReadCurrent(m_known.size(), &current, &error))) {
        platform::ReportProblem("sim::StateFile - cannot save the chip's content : " + error);
        return std::nullopt;
    }
    std::vector<std::uint8_t> merged = Merged(held, current);
    m_known = std::move(current);
    if (!Write(merged, &error)) {
        platform::ReportProblem("sim::StateFile - cannot save the chip's content : " + error);
    }
    return Unless(std::move(merged), held);
}

// A failure reads "<path>: lock <name>.lock: <reason>", the lock named beside the file.
bool StateFile::Lock(platform::FileLock& lock, std::string* error) const
{
    const std::string lockPath = m_path + ".lock";
    std::string failure;
    if (lock.Acquire(lockPath, &failure, kLockWait)) {
        return true;
    }
    *error = m_path + ": lock " + lockPath.substr(lockPath.rfind('/') + 1) +
             failure.substr(lockPath.size());
    return false;
}

bool StateFile::Changed() const
{
    const std::optional<platform::FileIdentity> identity = platform::IdentityOf(m_path);
    return identity && *identity != m_seen.Identity();
}

bool StateFile::ReadCurrent(std::size_t size, std::vector<std::uint8_t>* content,
                            std::string* error)
{
    platform::InputFile file;
    if (!file.Open(m_path, kLargestFile, error)) {
        return false;
    }
    std::vector<std::uint8_t> bytes(file.Size());
    if (file.Read({reinterpret_cast<char*>(bytes.data()), bytes.size()}) != bytes.size()) {
        *error = m_path + ": cannot read the whole file";
        return false;
    }
    if (const std::string reason = Refusal(bytes, m_chip, size); !reason.empty()) {
        *error = m_path + ": " + reason;
        return false;
    }
    content->assign(bytes.begin() + kHeaderSize, bytes.end());
    m_seen = std::move(file);
    return true;
}

bool StateFile::Write(std::span<const std::uint8_t> content, std::string* error)
{
    if (!platform::WriteWholeFile(m_path, Encode(m_chip, content), error)) {
        return false;
    }
    m_known.assign(content.begin(), content.end());
    if (!m_seen.Open(m_path, kLargestFile, nullptr)) {
        m_seen = platform::InputFile();  // no version seen: the next look reads the file again
    }
    return true;
}

std::vector<std::uint8_t> StateFile::Merged(std::span<const std::uint8_t> held,
                                            std::vector<std::uint8_t> current) const
{
    for (std::size_t index = 0; index < held.size(); ++index) {
        if (held[index] != m_known[index]) {
            current[index] = held[index];
        }
    }
    return current;
}

std::optional<std::vector<std::uint8_t>> StateFile::Unless(std::vector<std::uint8_t> content,
                                                           std::span<const std::uint8_t> held)
{
    if (std::equal(content.begin(), content.end(), held.begin(), held.end())) {
        return std::nullopt;
    }
    return content;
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
