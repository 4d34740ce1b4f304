#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the efuses of a device, by bit range or against an efuse description file. The base
// holds the description-line tokenizer and the number check the family readers share.
class CEfuseControl {
public:
    CEfuseControl() = default;
    virtual ~CEfuseControl() = default;

    CEfuseControl(const CEfuseControl&) = delete;
    CEfuseControl& operator=(const CEfuseControl&) = delete;

    virtual bool ReadEfuseByFile(const char* fileName, bool stopAtFirstMismatch) = 0;
    virtual bool ReadEfuseByIndexFile(const char* fileName, bool stopAtFirstMismatch,
                                      std::uint32_t option) = 0;
    // Appends the tokens of one description line: ';' and ',' separate tokens (and are
    // dropped), '#' ends the line and stays with the token before it. Always true.
    virtual bool SplitEfuseLine(const std::string& line, std::vector<std::string>& tokens);
    // Cuts the token at the first '[' or '(' or at a blank after its first character, then
    // checks its digits for radix 2, 10 or 16; any other radix is refused.
    virtual bool IsValidNumber(std::string& token, std::uint8_t radix);
    // Bits firstBit to lastBit (lastBit 0: firstBit alone), the first at bit 0 of value.
    virtual bool ReadEfuseByIndex(std::uint32_t firstBit, std::uint32_t lastBit,
                                  std::uint64_t* value) = 0;
};
