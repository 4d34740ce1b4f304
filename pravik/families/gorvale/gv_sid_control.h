#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/tamsel/tamsel_sid_control.h"

// The serial id of Gorvale GPUs: the Tamsel fields with the revision written as three
// characters (a letter, a numeral, a letter), and the answers of a completed read kept until a
// read is asked to refresh them.
class CGVSIDControl : public CTamselSIDControl {
public:
    using CTamselSIDControl::CTamselSIDControl;

    bool ReadSerialID(bool refresh) override;
    // The 12-bit code as a mixed-radix number: letter digit (27) last, numeral digit (11)
    // before it, a letter digit of the rest first.
    std::string DecodeAsicRevCode(std::uint32_t code) override;
    // 0 a blank, 1 to 26 "A" to "Z"; any other value "#" after an Error line.
    char LookupAsicRevCodeChar(std::uint32_t n);
    // 0 a blank, 1 to 9 "1" to "9", 10 "0"; any other value "#" after an Error line.
    char LookupAsicRevCodeNum(std::uint32_t n);

protected:
    // The class the Error lines name.
    virtual const char* ClassName() const { return "CGVSIDControl"; }
};
