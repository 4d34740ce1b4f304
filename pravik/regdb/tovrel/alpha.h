#pragma once

#include <cstdint>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/pool_text.h"

class TextPool;

// The value names of an enumerated (ALPHA) field: a table indexed by field value. Names and
// table live in the pool the value set was made with; the table holds entries only up to the
// highest index given, so wide fields cost nothing for unnamed values.
class cALPHA : public cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kMaxWidth = 32;
    static constexpr std::uint32_t kMaxTableSize = 1024;

    explicit cALPHA(TextPool& textPool) : pool(&textPool) {}

    TextPool& texts() const { return *pool; }

    // Table of 2^width entries below 10 bits, 1024 from 10 to 32 bits; other widths are
    // refused and keep the old table.
    bool setWidth(std::uint32_t bits);
    std::uint32_t tableSize() const;

    // The name the next setAlpha stores: a text of the pool, or a literal.
    void setCurrentName(PoolText valueName) { currentName = valueName; }
    // Stores the current name at the index; refused without a table, beyond it or when the
    // index already holds a name.
    bool setAlpha(std::uint32_t index)
    {
        // A free index inside the room is inside the table: no check can fail.
        if (index < room && nameAt(index) == nullptr) {
            put(index);
            return true;
        }
        return checkAndSetAlpha(index);
    }
    // The name at the index, or null for a reserved value or an index beyond the table.
    const char* getAlpha(std::uint32_t index) const;
    bool isReserved(std::uint32_t index) const;

private:
    // Name at an index inside the table, without messages; null when none is stored.
    const char* nameAt(std::uint32_t index) const { return index < used ? entries[index].text() : nullptr; }
    // setAlpha with its checks and messages, making room as needed.
    bool checkAndSetAlpha(std::uint32_t index);
    // Makes room for entries up to an index beyond the room, keeping those stored.
    void growTo(std::uint32_t index);
    // Stores the current name at an index inside the room; the values skipped over are reserved.
    void put(std::uint32_t index)
    {
        for (; used < index; ++used) {
            entries[used] = PoolText();
        }
        used = index >= used ? index + 1 : used;
        entries[index] = currentName;
    }

    // The width first: it fills the room at the end of the base.
    std::uint32_t width = 0;
    std::uint32_t used = 0;
    std::uint32_t room = 0;
    TextPool* pool;
    PoolText* entries = nullptr;
    PoolText currentName;
};
