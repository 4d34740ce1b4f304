#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pravik/frame/pravik.h"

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

// A field of the fuses as PRAVIK_ReadEfuseByIndex takes it (first and last bit) and the value it
// holds on the board.
struct EfuseField {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t value;
};

// Each field through PRAVIK_ReadEfuseByIndex.
void ExpectEfuseFields(DeviceHandle handle, std::span<const EfuseField> fields);

// A register-check file with a bad line and the report it gets.
struct BadEfuseFile {
    const char* content;
    std::string report;
};

// Each file refused (false) with its report.
void ExpectEfuseRegisterFilesRefused(CEfuseControl& control, std::span<const BadEfuseFile> files);

EfuseReport CheckEfuseRegisters(CEfuseControl& control, const std::string& content,
                                bool stopAtFirstMismatch = false);
EfuseReport CheckEfuseFields(CEfuseControl& control, const std::string& content,
                             bool stopAtFirstMismatch, std::uint32_t option);

}  // namespace pravik::test
