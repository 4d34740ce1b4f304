#include "pravik/device/wattmode_table_rebuild.h"

#include <algorithm>

#include "pravik/device/wattmode_table_layout.h"

namespace wattmode {

namespace {

constexpr std::uint32_t kMaxTableSize = 0xFFFF;

// An offset of the old table moved by the same amount as the array it points into; 0 stays 0.
std::uint32_t Moved(std::uint32_t offset, std::uint32_t oldArray, std::uint32_t newArray)
{
    return offset == 0 ? 0 : (offset - oldArray + newArray) & 0xFFFF;
}

// Steps over the count byte at position and its records; false when they pass size.
bool StepOver(const std::uint8_t* table, std::uint32_t size, std::uint32_t recordSize,
              std::uint32_t* position)
{
    if (!Inside(size, *position, 1) ||
        !Inside(size, *position + 1, table[*position] * recordSize)) {
        return false;
    }
    *position += 1 + table[*position] * recordSize;
    return true;
}

}  // namespace

void GrownTable::Copy(std::uint32_t offset, std::uint32_t length)
{
    if (!Inside(m_oldSize, offset, length)) {
        m_failed = true;
        return;
    }
    m_new.insert(m_new.end(), m_old + offset, m_old + offset + length);
}

void GrownTable::Append(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t size)
{
    m_new.insert(m_new.end(), bytes, bytes + length);
    m_new.insert(m_new.end(), size - length, 0);
}

void GrownTable::Field(std::uint32_t field, std::uint32_t value)
{
    StoreWord(m_new.data() + field, value);
}

bool GrownTable::Finish(std::uint32_t stateArray, std::uint32_t clockArray,
                        std::uint32_t nonClockArray, const std::vector<ExtendedBlock>& blocks)
{
    for (const SubTable& piece : SubTables(m_old)) {
        const std::uint32_t position = Position();
        Copy(piece.offset, piece.length);
        if (!m_failed) {
            Field(piece.field, position);
        }
    }
    for (const ExtendedBlock& block : blocks) {
        const std::uint32_t position = Position();
        Copy(block.offset, block.length);
        if (!m_failed) {
            Field(Word(m_new.data() + kExtendedHeaderOffset) + block.field, position);
        }
    }
    if (m_failed || Position() > kMaxTableSize) {
        return false;
    }
    Field(kStateArrayOffset, stateArray);
    Field(kClockArrayOffset, clockArray);
    Field(kNonClockArrayOffset, nonClockArray);
    Field(kBootClockInfoOffset,
          Moved(Word(m_old + kBootClockInfoOffset), Word(m_old + kClockArrayOffset), clockArray));
    Field(kBootNonClockOffset, Moved(Word(m_old + kBootNonClockOffset),
                                     Word(m_old + kNonClockArrayOffset), nonClockArray));
    if (Word(m_old + kHeaderSize) > kTdpHeaderSize) {
        Field(kHeaderSize, kTdpHeaderSize);
    }
    Field(kStructureSize, Position());
    return true;
}

bool LayExtendedBlock(const std::uint8_t* table, std::uint32_t size, std::uint32_t offset,
                      const ExtendedBlockKind& kind, ExtendedBlockParts* parts)
{
    if (kind.fixedLength != 0) {
        *parts = {};
        parts->end = offset + 1 + kind.fixedLength;
        return Inside(size, offset, 1 + kind.fixedLength);
    }
    std::uint32_t position = offset + 1;
    parts->records = position;
    if (!StepOver(table, size, kind.recordSize, &position)) {
        return false;
    }
    parts->limits = kind.limits ? position : 0;
    if (kind.limits && !StepOver(table, size, kBlockLimitSize, &position)) {
        return false;
    }
    parts->states = kind.states ? position : 0;
    if (kind.states && !StepOver(table, size, kBlockStateSize, &position)) {
        return false;
    }
    parts->end = position;
    return true;
}

bool MovableBlocks(const std::uint8_t* table, std::span<const ExtendedBlockKind> kinds,
                   std::vector<ExtendedBlock>* blocks)
{
    if (Word(table + kHeaderSize) < kFanHeaderSize || Word(table + kExtendedHeaderOffset) == 0) {
        return true;
    }
    const std::uint32_t extended = Word(table + kExtendedHeaderOffset);
    for (std::uint32_t field = kFirstExtendedBlock; field + 2 <= Word(table + extended);
         field += 2) {
        const std::uint32_t offset = Word(table + extended + field);
        if (offset == 0) {
            continue;
        }
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [field](const auto& k) { return k.field == field; });
        ExtendedBlockParts parts;
        if (kind == kinds.end() ||
            !LayExtendedBlock(table, Word(table + kStructureSize), offset, *kind, &parts)) {
            return false;
        }
        blocks->push_back({field, offset, parts.end - offset});
    }
    return true;
}

bool ExtendedHeaderNamesBlocks(const std::uint8_t* table)
{
    if (Word(table + kHeaderSize) < kFanHeaderSize) {
        return false;
    }
    const std::uint32_t extended = Word(table + kExtendedHeaderOffset);
    if (extended == 0) {
        return false;
    }
    const std::uint32_t size = Word(table + extended);
    for (std::uint32_t field = kFirstExtendedBlock; field + 2 <= size; field += 2) {
        if (Word(table + extended + field) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace wattmode
