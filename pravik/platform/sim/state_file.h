#pragma once

#include <cstdint>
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
// A process holds the file locked (through "<path>.lock") for as long as its chip lives, and
// writes it whole through a replacement, so the file holds the old content or the new.
class StateFile {
public:
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::uint32_t kVersion = 1;

    // Locks and reads the file, or creates it (with the directories above it) holding the
    // initial content when it is missing. Throws MachineError "<where>: <path>: <reason>" when
    // the file is in use by another holder, cannot be created, or is not the state of a chip
    // of that name and content size.
    StateFile(std::string path, std::string chip, std::span<const std::uint8_t> initial,
              const std::string& where);

    const std::string& Path() const { return m_path; }
    // The content read, or the initial content of a new file.
    const std::vector<std::uint8_t>& Content() const { return m_content; }
    // Replaces the file's content; a failure leaves an Error line and the file as it was.
    void Save(std::span<const std::uint8_t> content);

    // The file's bytes for a chip's content.
    static std::vector<std::uint8_t> Encode(const std::string& chip,
                                            std::span<const std::uint8_t> content);
    // Why a file's bytes are not the state of the chip with that content size; empty when they
    // are (a header, then exactly size bytes).
    static std::string Refusal(std::span<const std::uint8_t> bytes, const std::string& chip,
                               std::size_t size);

private:
    bool Write(std::span<const std::uint8_t> content, std::string* error) const;

    std::string m_path;
    std::string m_chip;
    platform::FileLock m_lock;
    std::vector<std::uint8_t> m_content;
};

// The path that a chip's "state" option names: "${cache}/..." in the user's cache directory,
// an absolute path as it is, any other path from the machine file's directory. Throws
// MachineError naming the field when it names no file.
std::string StatePath(const Machine& machine, const std::string& option, const std::string& where);

}  // namespace pravik::sim
