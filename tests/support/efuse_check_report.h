#pragma once

#include <cstdint>
#include <string>

class CEfuseControl;

// The coloured report lines of the efuse checkers (standard output), and the checkers run over a
// file written for them, with their output captured.
namespace pravik::test {

extern const std::string kReportRed;
extern const std::string kReportPlain;

std::string EfuseMismatch(int line, const char* value, const char* expected);
// The invalid-format line; advice is the text a family adds after "is detected".
std::string EfuseInvalidFormat(int line, const std::string& field, const std::string& advice = "");
std::string EfuseTotal(int mismatches);
std::string EfuseLinesTotal(int mismatches, int lines);
std::string EfuseFileNotFound();

// The checker's result and what it printed.
struct EfuseReport {
    bool result;
    std::string text;
};

EfuseReport CheckEfuseRegisters(CEfuseControl& control, const std::string& content,
                                bool stopAtFirstMismatch = false);
EfuseReport CheckEfuseFields(CEfuseControl& control, const std::string& content,
                             bool stopAtFirstMismatch, std::uint32_t option);

}  // namespace pravik::test
