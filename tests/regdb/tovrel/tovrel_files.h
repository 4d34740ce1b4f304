#pragma once

#include <memory>
#include <string>

#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/tovrel_parser.h"

namespace pravik::test {

// A small valid chip file: a memory-mapped space, an indirect space behind T_INDEX/T_DATA,
// and a block with an enumerated field.
extern const std::string kMinimalChip;

// The CHIP_INFO and CHIP_SPACES sections of kMinimalChip, for files that add their own.
extern const char* const kChipHeader;

// kChipHeader, a block and the given register definitions in its BLOCK_REGISTERS section.
std::string ChipWithRegisters(const std::string& registers);

// kChipHeader and a CHIP_SPACES-like section of its own.
std::string ChipWithSection(const std::string& section);

struct ParseOutcome {
    bool opened = false;
    std::string output;  // what the parse printed on standard output
    std::unique_ptr<cCHIP> chip;
};

// Writes the text to a file of that name in the working directory and parses it.
ParseOutcome ParseText(const std::string& text, int mode = kParseWholeFile, const std::string& fileName = "chip.tovrel");

// Parses an existing file.
ParseOutcome ParseFile(const std::string& path, int mode = kParseWholeFile);

}  // namespace pravik::test
