#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Copies of a set of registers (memory-controller instances, tiles, shader engines) behind a
// select register. A read sees the copy that the select register's copy field names; a write
// reaches that copy, or the copies whose bits its write-mask field sets, or every copy while
// its broadcast bit is set. The select register is a plain register (it reads back what was
// written), so several sets may share one; or the select value comes from elsewhere (a select
// function). A copy that does not exist reads all ones.
class BankedRegisters : public RegisterBlock {
public:
    // The bits (select >> shift) & mask of the select register.
    struct Field {
        std::uint32_t shift = 0;
        std::uint32_t mask = 0;
    };

    struct Layout {
        std::uint32_t select;         // byte offset of the select register (none with a function)
        std::uint32_t first;          // byte offset of the first register of the set
        std::uint32_t count;          // registers of the set, one dword after the other
        std::uint32_t copies;         // 1 to 32
        Field copy;                   // the copy reads see (and writes reach, without the others)
        Field writeMask{};            // a bit per copy that writes reach; mask 0 for none
        std::uint32_t broadcast = 0;  // select bit that makes writes reach every copy; 0 for none
    };

    // Throws std::invalid_argument for a layout that cannot work.
    BankedRegisters(RegisterStore& store, const Layout& layout);
    // The select value is what the function answers at each access.
    BankedRegisters(std::function<std::uint32_t()> select, const Layout& layout);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    // One copy's register, whatever the select register holds, for tests.
    std::uint32_t Peek(std::uint32_t copy, std::uint32_t offset) const;
    void Poke(std::uint32_t copy, std::uint32_t offset, std::uint32_t value);

private:
    static std::uint32_t FieldOf(std::uint32_t select, const Field& field);
    // The copies a write reaches, a bit each.
    std::uint32_t WrittenCopies(std::uint32_t select) const;
    std::size_t Slot(std::uint32_t copy, std::uint32_t offset) const;

    std::function<std::uint32_t()> m_select;
    Layout m_layout;
    std::vector<std::uint32_t> m_values;
};

}  // namespace pravik::sim
