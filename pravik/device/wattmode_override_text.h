#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text override file of the power-state table ("wmtable.txt"): a mode section of
// "[mode m]" blocks with their "Clock Info Offset [j] = i" lines, which is read and dropped,
// then one clock block per clock record:
//
//     [CLOCK ARRAY k]
//     Engine Clock = 50000
//     Memory Clock = 90000
//     VDDC = 1100
//     VDDCI = 1000            (tables of format revision 5 and later only)
//     Flags = 0x00000000
//
// Words are matched whatever their case and spacing; clocks and voltages are decimal, the flags
// hexadecimal with or without 0x. The n-th clock block is the record of index n - 1 whatever
// number its header gives.
namespace wattmode {

struct OverrideClockBlock {
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint32_t vddc = 0;
    std::uint32_t vddci = 0;
    std::uint32_t flags = 0;
};

// The clock blocks of the text; false with *problem ("line 7: ...") at the first line that is
// not one of the file's lines, a value that does not fit its field (24-bit clocks, 16-bit
// voltages, 32-bit flags), a field twice or missing in a block, a field outside a block, a mode
// line after the first block, or a VDDCI line when withVddci is false.
bool ParseOverrideText(std::string_view text, bool withVddci,
                       std::vector<OverrideClockBlock>* blocks, std::string* problem);

// The text of an override file; none when it cannot be read, is a link or is too long for one.
std::optional<std::string> ReadOverrideTextFile(const std::string& file);

// Words and numbers read in turn from a positional override text: a word runs to the next
// white space, a number takes its digits and leaves the rest of its word for the next read. A
// word past 255 characters or a number past 32 bits spoils the text.
class OverrideScanner {
public:
    explicit OverrideScanner(std::string text) : m_text(std::move(text)) {}

    // False when the text ends first.
    bool Words(unsigned count);
    // The next word; empty at the end of the text.
    std::string_view Word();
    // Nothing, and nothing read but white space, when no digit follows.
    std::optional<std::uint32_t> Number(int base = 10);
    // The next word when it is the one given; nothing read but white space otherwise.
    bool Skip(std::string_view word);
    // Words, then a number: the value, or none when either read fails.
    std::optional<std::uint32_t> Line(unsigned words, int base = 10);
    bool AtEnd();
    bool Spoiled() const { return m_spoiled; }

private:
    void SkipSpace();

    std::string m_text;
    std::size_t m_at = 0;
    bool m_spoiled = false;
};

}  // namespace wattmode
