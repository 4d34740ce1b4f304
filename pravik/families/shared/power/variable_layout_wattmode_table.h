#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/wattmode_table.h"

// A power-state table of the variable state-array layout (format 6 or later, content 1): each
// state a level count, a non-clock index and a clock-info index per level. The format check,
// the layout check, the parse and the non-clock lookup of that layout; the family supplies its
// records' fields.
class CVariableLayoutWattmodeTable : public CWattmodeTable {
public:
    using CWattmodeTable::CWattmodeTable;

    bool IsFormatSupported(std::uint8_t format, std::uint8_t content) override;
    void ParseStates() override;
    // Null, with an Error line, for a mode past the states.
    std::uint8_t* FindNonClockInfo(std::uint32_t mode) override;

protected:
    // A table whose state, clock-info or non-clock records do not all lie inside it is refused.
    bool CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                          std::string* problem) override;
};
