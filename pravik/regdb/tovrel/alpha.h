#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/ar_base_object.h"

// The value names of an enumerated (ALPHA) field: a table indexed by field value. The names
// share one text buffer and the table holds entries only up to the highest index given, so
// wide fields cost nothing for unnamed values.
class cALPHA : public cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kMaxWidth = 32;
    static constexpr std::uint32_t kMaxTableSize = 1024;

    // Table of 2^width entries below 10 bits, 1024 from 10 to 32 bits; other widths are
    // refused and keep the old table.
    bool setWidth(std::uint32_t bits);
    std::uint32_t tableSize() const { return size; }

    void setCurrentName(std::string_view value) { currentName = value; }
    // Stores the current name at the index; refused without a table, beyond it or when the
    // index already holds a name.
    bool setAlpha(std::uint32_t index);
    // The name at the index, or null for a reserved value or an index beyond the table.
    const char* getAlpha(std::uint32_t index) const;
    bool isReserved(std::uint32_t index) const;

private:
    // Name at an index inside the table, without messages; null when none is stored.
    const char* nameAt(std::uint32_t index) const;

    // Each stored name ends in a zero in the text; an entry is a name's start + 1, 0 for none.
    std::string nameText;
    std::vector<std::uint32_t> entries;
    std::string currentName;
    std::uint32_t width = 0;
    std::uint32_t size = 0;
    bool hasTable = false;
};
