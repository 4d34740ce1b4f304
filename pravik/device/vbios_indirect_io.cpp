#include "pravik/device/vbios_indirect_io.h"

#include <sstream>
#include <string>

#include "pravik/device/command_table_hardware.h"
#include "pravik/device/vbios_image_view.h"

namespace {

constexpr std::uint32_t kTableHeaderSize = 4;
constexpr std::uint8_t kEntrySizes[] = {1, 2, 3, 3, 3, 3, 4, 4, 4, 3};
constexpr std::uint8_t kProgramStart = 1;
constexpr std::uint8_t kProgramEnd = 9;

std::uint32_t ShiftLeft(std::uint32_t value, std::uint32_t count)
{
    return count >= 32 ? 0 : value << count;
}

std::uint32_t ShiftRight(std::uint32_t value, std::uint32_t count)
{
    return count >= 32 ? 0 : value >> count;
}

// The low width bits; 0 and widths from 32 on give all 32 bits.
std::uint32_t LowBits(std::uint32_t width)
{
    return width == 0 || width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

std::uint32_t InsertBits(std::uint32_t target, std::uint32_t width, std::uint32_t from,
                         std::uint32_t to, std::uint32_t source)
{
    const std::uint32_t field = ShiftLeft(LowBits(width), to);
    return (target & ~field) | (ShiftLeft(ShiftRight(source, from), to) & field);
}

std::string Hex(std::uint32_t value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

}  // namespace

CIndirectIoTable::CIndirectIoTable(const CVbiosImageView& view, CCommandTableHardware& callbacks)
    : image(view), hardware(callbacks)
{
}

bool CIndirectIoTable::Run(std::uint8_t programId, IndirectIoAccess& access)
{
    if (table == 0) {
        table = image.DataTableOffset(CVbiosImageView::kIndirectIoTable);
        if (table == 0) {
            StopMalformed("indirect I/O program " + Hex(programId) +
                          " used but the image has no indirect I/O table");
        }
    }
    const std::uint32_t end = TableEnd(table);
    std::uint32_t position = FindProgram(programId, end);
    if (position == 0) {
        return false;
    }
    position += EntrySize(position, end);
    while (true) {
        if (position >= end) {
            StopMalformed("indirect I/O program " + Hex(programId) + " runs off its table");
        }
        const std::uint32_t size = EntrySize(position, end);
        if (image.Byte(position) == kProgramEnd) {
            return true;
        }
        RunEntry(position, access);
        position += size;
    }
}

// Position of the program's start entry, or 0 when a 0 byte ends the table before it.
std::uint32_t CIndirectIoTable::FindProgram(std::uint8_t programId, std::uint32_t end) const
{
    std::uint32_t position = table + kTableHeaderSize;
    while (position < end) {
        const std::uint8_t op = image.Byte(position);
        if (op == 0) {
            return 0;
        }
        const std::uint32_t size = EntrySize(position, end);
        if (op == kProgramStart && image.Byte(position + 1) == programId) {
            return position;
        }
        position += size;
    }
    StopMalformed("indirect I/O table at " + Hex(table) + " has no terminating 0 byte");
}

std::uint32_t CIndirectIoTable::TableEnd(std::uint32_t start) const
{
    const std::uint32_t size = image.Word(start);
    if (size < kTableHeaderSize || !image.Contains(start, size)) {
        StopMalformed("indirect I/O table at " + Hex(start) + " of size " + Hex(size) +
                      " lies outside the image");
    }
    return start + size;
}

std::uint32_t CIndirectIoTable::EntrySize(std::uint32_t position, std::uint32_t end) const
{
    const std::uint8_t op = image.Byte(position);
    if (op >= sizeof kEntrySizes) {
        StopMalformed("unknown indirect I/O op " + Hex(op) + " at " + Hex(position));
    }
    if (kEntrySizes[op] > end - position) {
        StopMalformed("indirect I/O entry at " + Hex(position) + " runs off its table");
    }
    return kEntrySizes[op];
}

void CIndirectIoTable::RunEntry(std::uint32_t position, IndirectIoAccess& access)
{
    const auto operand = [this, position](std::uint32_t byte) { return image.Byte(position + byte); };
    std::uint32_t& temporary = access.temporary;
    switch (image.Byte(position)) {
    case 2:
        temporary = hardware.ReadIndReg32(image.Word(position + 1));
        break;
    case 3:
        hardware.WriteIndReg32(image.Word(position + 1), temporary);
        break;
    case 4:
        temporary &= ~ShiftLeft(LowBits(operand(1)), operand(2));
        break;
    case 5:
        temporary |= ShiftLeft(LowBits(operand(1)), operand(2));
        break;
    case 6:
        temporary = InsertBits(temporary, operand(1), operand(2), operand(3), access.registerIndex);
        break;
    case 7:
        temporary = InsertBits(temporary, operand(1), operand(2), operand(3), access.portAttribute);
        break;
    case 8:
        temporary = InsertBits(temporary, operand(1), operand(2), operand(3), access.value);
        break;
    default:  // 0 and 1: nothing to do
        break;
    }
}
