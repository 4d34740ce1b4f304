#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Rebuilding a power-state table with grown arrays: the old header, the arrays as the layout
// writes them, then the sub-tables behind them, each offset field renamed to its new place.
namespace wattmode {

// A block the extended header names: the offset field inside the extended header, where the
// block is in the old table and how long.
struct ExtendedBlock {
    std::uint32_t field;
    std::uint32_t offset;
    std::uint32_t length;
};

class GrownTable {
public:
    GrownTable(const std::uint8_t* table, std::uint32_t size) : m_old(table), m_oldSize(size) {}

    // Old bytes; a range outside the old table fails the rebuild.
    void Copy(std::uint32_t offset, std::uint32_t length);
    // length new bytes, zero-filled up to size.
    void Append(const std::uint8_t* bytes, std::uint32_t length, std::uint32_t size);
    void Byte(std::uint8_t value) { m_new.push_back(value); }

    std::uint32_t Position() const { return static_cast<std::uint32_t>(m_new.size()); }
    std::uint8_t& At(std::uint32_t position) { return m_new[position]; }
    // The sub-tables behind the arrays, then the extended header's blocks given, its copy
    // pointing at them; the array and boot-record offsets, the structure size, a header above
    // 88 bytes cut to 88. False when a copy fell outside the old table or the new one passes
    // 64 KB.
    bool Finish(std::uint32_t stateArray, std::uint32_t clockArray, std::uint32_t nonClockArray,
                const std::vector<ExtendedBlock>& blocks = {});
    const std::uint8_t* Data() const { return m_new.data(); }

private:
    void Field(std::uint32_t field, std::uint32_t value);

    const std::uint8_t* m_old;
    std::uint32_t m_oldSize;
    std::vector<std::uint8_t> m_new;
    bool m_failed = false;
};

// A kind of block the extended header names at its field: a revision byte, then a count byte and
// its records, behind them the limits that name records by index (3 bytes each) and a state
// table (2 bytes each) where the kind has them. A kind with a fixed length has no count: that
// many bytes follow the revision byte.
struct ExtendedBlockKind {
    std::uint32_t field;
    std::uint32_t recordSize;
    bool limits;
    bool states;
    const char* name;
    std::uint32_t fixedLength = 0;
};

inline constexpr std::uint32_t kBlockLimitSize = 3;
inline constexpr std::uint32_t kBlockStateSize = 2;

// Where a block's arrays start (their count bytes; 0 for one the kind has not) and its end.
struct ExtendedBlockParts {
    std::uint32_t records = 0;
    std::uint32_t limits = 0;
    std::uint32_t states = 0;
    std::uint32_t end = 0;
};

// The parts of the block at offset; false when they pass size.
bool LayExtendedBlock(const std::uint8_t* table, std::uint32_t size, std::uint32_t offset,
                      const ExtendedBlockKind& kind, ExtendedBlockParts* parts);

// The blocks the extended header of a checked table names, for a rebuild to move; false when
// it names one of no kind given or one that passes the table.
bool MovableBlocks(const std::uint8_t* table, std::span<const ExtendedBlockKind> kinds,
                   std::vector<ExtendedBlock>* blocks);

// Whether the extended header names blocks of its own, whose offsets a move would leave
// pointing into other bytes.
bool ExtendedHeaderNamesBlocks(const std::uint8_t* table);

}  // namespace wattmode
