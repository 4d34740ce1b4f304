#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pravik/device/controls/efuse_control.h"

class CGraphicsDevice;

// The efuses of Tamsel-family GPUs, fuse word w at index 512 + w of the pair 64/65 (bit n of
// the fuses is bit n mod 32 of word n / 32), and the two checkers of expected-value files a
// person writes, which print a report with ANSI colours on the standard output. Lines are split
// at ',' and ';'; "#" ends a line, and a line of only a comment counts for the line numbers.
//
// A file of register checks (ReadEfuseByFile) may write registers (access type 1). It is read
// and checked whole before any register is touched, and refused at its first bad line.
class CTamselEfuseControl : public CEfuseControl {
public:
    // How a family's checkers read their files and report.
    struct CheckStyle {
        // Text after "is detected" of the invalid-format line.
        const char* invalidFormatAdvice;
        // An empty line ends the file.
        bool emptyLineEnds;
        // Fuse lines hold one expected value ("FT" or "WS": the line is not read) and at most
        // an empty fifth field; their summary counts every line read, comment lines included,
        // and a bad line ends the check without it.
        bool singleExpected;
    };

    explicit CTamselEfuseControl(CGraphicsDevice* device);

    // Lines of six fields (registers are dword indices below 0x40000000): access type (decimal; 0
    // read register A, 1 write B to A and read C, other types read nothing and see 0), register A,
    // value B, register C, mask (not 0) and expected value (hexadecimal, "0x" allowed). The read
    // value, masked and shifted down to the mask's lowest bit, must equal the expected value.
    bool ReadEfuseByFile(const char* fileName, bool stopAtFirstMismatch) override;
    // Lines of a field name, first and last fuse bit (decimal, at most 64 bits apart), two
    // expected values (binary digits; option not 0 takes the first, else the second) and a
    // description. Reading ends at the first bad line, after the lines before it were checked.
    bool ReadEfuseByIndexFile(const char* fileName, bool stopAtFirstMismatch,
                              std::uint32_t option) override;
    // At most 64 bits from firstBit on; false for a lastBit below firstBit or a longer field.
    bool ReadEfuseByIndex(std::uint32_t firstBit, std::uint32_t lastBit,
                          std::uint64_t* value) override;

    // The lines of a checks file that yield fields, with their line numbers.
    struct Line {
        int number;
        std::vector<std::string> fields;
    };

protected:
    CTamselEfuseControl(CGraphicsDevice* device, const CheckStyle& style);
    // One 32-bit word of the fuses: index 512 + word of the pair 64/65.
    virtual std::uint32_t ReadFuseWord(std::uint32_t word);

    CGraphicsDevice* m_pDevice;

private:
    struct RegisterCheck {
        int line;
        std::uint32_t access;
        std::uint32_t registerA;
        std::uint32_t valueB;
        std::uint32_t registerC;
        std::uint32_t mask;
        std::uint32_t expected;
    };

    // A fuse line's value read and the value expected.
    struct FuseCheck {
        std::uint64_t value;
        std::uint64_t expected;
    };

    std::optional<std::vector<Line>> ReadCheckLines(const char* fileName);
    // The checks of every line, or nothing after the report of the first bad line.
    std::optional<std::vector<RegisterCheck>> ParseRegisterChecks(const std::vector<Line>& lines);
    std::uint32_t ReadCheckedRegister(const RegisterCheck& check);
    // A line counted but not read checks as a match.
    std::variant<FuseCheck, std::size_t> ReadFuseLine(const Line& line, std::size_t expectedField);
    // A fuse line of the single-expected style whose fifth field holds text.
    bool HasStrayField(const Line& line) const;
    std::optional<std::uint64_t> Number(std::string field, std::uint8_t radix,
                                        std::uint64_t maximum);

    const CheckStyle& m_style;
};
