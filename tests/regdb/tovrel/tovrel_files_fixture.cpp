/*
 * Builds chip texts and runs the parser on them for the tests. The text helpers put kChipHeader in
 * front of what a test supplies, ParseText writes a text to disk, and ParseFile parses it into a
 * new chip while it captures standard output. The chip is returned after a failed parse too, so
 * tests can look at what was read before the failure.
 */
#include "tests/regdb/tovrel/tovrel_files.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace pravik::test {

const char* const kChipHeader = R"(SECTION_START CHIP_INFO  DESCRIPTION = "t";  RELEASE = "1";  SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
  CHIP_SPACE TESTIND  { TYPE = INT; SIZE = 4 KB;
                        INDEX_FLD_REG_NAME = "T_INDEX"; INDEX_FLD_NAME = "T_INDEX";
                        DATA_FLD_REG_NAME = "T_DATA";   DATA_FLD_NAME = "T_DATA"; };
SECTION_END
)";

const std::string kMinimalChip = std::string(kChipHeader) + R"(SECTION_START BLOCK_INFO  BLOCK_NAME = "B"; DESCRIPTION = "b";  SECTION_END
SECTION_START BLOCK_REGISTERS
  REG_A   <GPUF0REG:0x1234> 32 R W { FLD 15:8 ALPHA { "OFF", "ON" } R W; LOW 3:0 NUM R W; };
  T_INDEX <GPUF0REG:0x0038> 32 R W { T_INDEX 7:0 INDEX = TESTIND R W; };
  T_DATA  <GPUF0REG:0x003C> 32 R W { T_DATA 31:0 DATA = TESTIND R W; };
  REG_I   <TESTIND:0x10> 32 R W { X 31:0 NUM R W; };
SECTION_END
)";

std::string ChipWithRegisters(const std::string& registers)
{
    return std::string(kChipHeader) +
           "SECTION_START BLOCK_INFO BLOCK_NAME = \"B\"; DESCRIPTION = \"b\"; SECTION_END\n"
           "SECTION_START BLOCK_REGISTERS\n" +
           registers + "\nSECTION_END\n";
}

std::string ChipWithSection(const std::string& section)
{
    return std::string(kChipHeader) + section + "\n";
}

ParseOutcome ParseFile(const std::string& path, int mode)
{
    ParseOutcome outcome;
    outcome.chip = std::make_unique<cCHIP>();
    // The capture must end before another one starts, so the parse stands alone between these two
    // calls and the caller must hold no capture of its own.
    testing::internal::CaptureStdout();
    outcome.opened = ar_openChipTovrel(outcome.chip.get(), path.c_str(), mode);
    outcome.output = testing::internal::GetCapturedStdout();
    return outcome;
}

ParseOutcome ParseText(const std::string& text, int mode, const std::string& fileName)
{
    WriteFile(fileName, text);
    return ParseFile(fileName, mode);
}

}  // namespace pravik::test
