#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/files.h"

namespace pravik::sim {

class Machine;

// The content of a non-volatile chip (a DataFlash, an EEPROM) kept in a file between
// processes. The file is a 32-byte header, then the content:
//   0  "PRAVIKNV"                 magic
//   8  version, 32-bit little-endian (1)
//  12  content size in bytes, 32-bit little-endian
//  16  the chip's name in the machine file, ASCII, zero-padded to 16 bytes
//  32  the content
// Every process on the file shares it: a write takes the lock "<path>.lock" (waiting at most
// kLockWait for another holder), lays the bytes the chip changed over the file's current
// content and writes it whole through a replacement, so the file holds the old content or the
// new. The last version seen stays open, so a new version never takes its identity.
class StateFile {
public:
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::chrono::milliseconds kLockWait{1000};

    // Reads the file, or creates it (with the directories above it) holding the initial
    // content when it is missing, under the lock. Throws MachineError "<where>: <path>: <reason>"
    // when the lock stays taken, the file cannot be created, or is not the state of a chip of
    // that name and content size.
    StateFile(std::string path, std::string chip, std::span<const std::uint8_t> initial,
              const std::string& where);

    const std::string& Path() const { return m_path; }
    // The content as the file held it when it was last read or written.
    const std::vector<std::uint8_t>& Content() const { return m_known; }
    // The chip's content held brought up to date when another holder replaced the file since
    // the last look: the file's content, with the bytes the chip changed since then kept. None
    // when it is up to date.
    std::optional<std::vector<std::uint8_t>> Refresh(std::span<const std::uint8_t> held);
    // Writes the chip's content held: its changes since the last look go over the file's
    // current content. The content the chip holds from then on, when it is not held. A failure
    // leaves an Error line and the file as it was; the changes wait for the next save.
    std::optional<std::vector<std::uint8_t>> Save(std::span<const std::uint8_t> held);

    // The file's bytes for a chip's content.
    static std::vector<std::uint8_t> Encode(const std::string& chip,
                                            std::span<const std::uint8_t> content);
    // Why a file's bytes are not the state of the chip with that content size; empty when they
    // are (a header, then exactly size bytes).
    static std::string Refusal(std::span<const std::uint8_t> bytes, const std::string& chip,
                               std::size_t size);

private:
    bool Lock(platform::FileLock& lock, std::string* error) const;
    bool Changed() const;
    // The content of the file, which must be the state of this chip with size bytes; the
    // version read is kept open as the one seen last. False with *error "<path>: <reason>".
    bool ReadCurrent(std::size_t size, std::vector<std::uint8_t>* content, std::string* error);
    bool Write(std::span<const std::uint8_t> content, std::string* error);
    // The current content with the bytes that held changed against the content last seen.
    std::vector<std::uint8_t> Merged(std::span<const std::uint8_t> held,
                                     std::vector<std::uint8_t> current) const;
    static std::optional<std::vector<std::uint8_t>> Unless(std::vector<std::uint8_t> content,
                                                           std::span<const std::uint8_t> held);

    std::string m_path;
    std::string m_chip;
    std::vector<std::uint8_t> m_known;
    platform::InputFile m_seen;
};

// The path that a chip's "state" option names: "${cache}/..." in the user's cache directory,
// an absolute path as it is, any other path from the machine file's directory. Throws
// MachineError naming the field when it names no file.
std::string StatePath(const Machine& machine, const std::string& option, const std::string& where);

}  // namespace pravik::sim
