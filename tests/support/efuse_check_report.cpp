#include "tests/support/efuse_check_report.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/frame/pravik_storage.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

std::string LineTag(int line)
{
    char number[8];
    std::snprintf(number, sizeof number, "%4d", line);
    return kReportRed + "ERROR(line#" + number + ")" + kReportPlain;
}

}  // namespace

void ExpectEfuseFields(DeviceHandle handle, std::span<const EfuseField> fields)
{
    for (const EfuseField& field : fields) {
        std::uint32_t value = 7;
        ASSERT_EQ(PRAVIK_ReadEfuseByIndex(handle, field.first, field.last, &value),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(value, field.value) << field.first << "-" << field.last;
    }
}

void ExpectEfuseRegisterFilesRefused(CEfuseControl& control, std::span<const BadEfuseFile> files)
{
    for (const BadEfuseFile& file : files) {
        const EfuseReport report = CheckEfuseRegisters(control, file.content);
        EXPECT_FALSE(report.result) << file.content;
        EXPECT_EQ(report.text, file.report) << file.content;
    }
}

const std::string kReportRed = "\x1b[1;31m";
const std::string kReportPlain = "\x1b[0m";

std::string EfuseMismatch(int line, const char* value, const char* expected)
{
    return LineTag(line) + ": Read value[0x" + value + "] does NOT match the expected value[0x" +
           expected + "]\n";
}

std::string EfuseInvalidFormat(int line, const std::string& field, const std::string& advice)
{
    return LineTag(line) + ": Invalid Format(\"" + field + "\") is detected" + advice + "\n";
}

std::string EfuseTotal(int mismatches)
{
    return "TOTAL OF " + kReportRed + std::to_string(mismatches) + kReportPlain +
           " INCORRECT MATCHES.\n";
}

std::string EfuseLinesTotal(int mismatches, int lines)
{
    return kReportRed + std::to_string(mismatches) + kReportPlain +
           " INCORRECT MATCH(ES) OUT OF TOTAL " + std::to_string(lines) + " LINES.\n";
}

std::string EfuseFileNotFound()
{
    return kReportRed + "ERROR" + kReportPlain + ": The File is NOT Found!\n";
}

EfuseReport CheckEfuseRegisters(CEfuseControl& control, const std::string& content,
                                bool stopAtFirstMismatch)
{
    WriteFile("checks.txt", content);
    CaptureStdout();
    const bool result = control.ReadEfuseByFile("checks.txt", stopAtFirstMismatch);
    return {result, GetCapturedStdout()};
}

EfuseReport CheckEfuseFields(CEfuseControl& control, const std::string& content,
                             bool stopAtFirstMismatch, std::uint32_t option)
{
    WriteFile("fuses.txt", content);
    CaptureStdout();
    const bool result = control.ReadEfuseByIndexFile("fuses.txt", stopAtFirstMismatch, option);
    return {result, GetCapturedStdout()};
}

}  // namespace pravik::test
