#include "pravik/device/wattmode_table_rebuild.h"

#include "pravik/device/wattmode_table_layout.h"

namespace wattmode {

namespace {

constexpr std::uint32_t kMaxTableSize = 0xFFFF;

// An offset of the old table moved by the same amount as the array it points into; 0 stays 0.
std::uint32_t Moved(std::uint32_t offset, std::uint32_t oldArray, std::uint32_t newArray)
{
    return offset == 0 ? 0 : (offset - oldArray + newArray) & 0xFFFF;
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
