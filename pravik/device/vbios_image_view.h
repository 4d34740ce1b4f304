#pragma once

#include <cstdint>
#include <string>

// Ends a command-table run with a result; the reason is logged by the interpreter.
struct CommandTableStop {
    std::uint32_t result;
    std::string reason;
};

[[noreturn]] void StopMalformed(const std::string& reason);

// Bounds-checked little-endian reads of a video BIOS image and its master tables; a read
// outside the image ends the run as malformed.
class CVbiosImageView {
public:
    static constexpr std::uint8_t kIndirectIoTable = 23;

    CVbiosImageView(const std::uint8_t* bytes, std::uint32_t length) : data(bytes), size(length) {}

    std::uint32_t Size() const { return size; }
    const std::uint8_t* Data() const { return data; }
    bool Contains(std::uint32_t offset, std::uint32_t length) const
    {
        return offset <= size && length <= size - offset;
    }

    std::uint8_t Byte(std::uint32_t offset) const;
    std::uint16_t Word(std::uint32_t offset) const;
    std::uint32_t Dword(std::uint32_t offset) const;

    // Offsets of a command or data table in the image; 0 when the table is absent.
    std::uint16_t CommandTableOffset(std::uint8_t index) const;
    std::uint16_t DataTableOffset(std::uint8_t index) const;

private:
    std::uint16_t MasterTableEntry(std::uint32_t romHeaderField, std::uint8_t index) const;
    void Check(std::uint32_t offset, std::uint32_t length) const;

    const std::uint8_t* data;
    std::uint32_t size;
};
