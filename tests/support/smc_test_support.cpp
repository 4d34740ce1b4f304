/*
 * Drives the SMC exports against the simulated mailbox and checks the results through the register
 * trace and the log. FirmwareAnswerCases supplies the scripted outcomes, and
 * ExpectSmcMessageOutcome runs one of them on a board that is already started. The history helpers
 * check the export's result and return its value, while InstallCacWeightChip prepares a chip file
 * in the working directory.
 */
#include "tests/support/smc_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "pravik/frame/pravik_smc.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

const char* const kCacWeightChip =
    R"(SECTION_START CHIP_INFO DESCRIPTION = "t"; RELEASE = "1"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
SECTION_END
SECTION_START BLOCK_INFO BLOCK_NAME = "B"; DESCRIPTION = "b"; SECTION_END
SECTION_START BLOCK_REGISTERS
  CAC_WEIGHT_0 <GPUF0REG:0xC000> 32 { WEIGHT_A 15:0 NUM; WEIGHT_B 31:16 NUM; };
  CAC_WEIGHT_1 <GPUF0REG:0xC004> 32 { WEIGHT_C 31:0 NUM; };
SECTION_END
)";

}  // namespace

std::vector<SmcMessageCase> FirmwareAnswerCases(std::uint16_t chip, const char* unknownLine)
{
    using Answer = sim::Mailbox::Answer;
    // Any non-zero answer other than 0xFF and 0xFE counts as success, hence the cases with 2 and
    // 5. An answered message takes one poll, an unanswered one runs to the limit of 3000.
    constexpr ExportResult kOk = PRAVIK_RESULT_OK;
    constexpr ExportResult kFailed = PRAVIK_RESULT_FAILED;
    return {
        {"Ok", chip, {Answer::kSuccess, 1, {}}, kOk, nullptr, 1},
        {"Two", chip, {Answer::kSuccess, 2, {}}, kOk, nullptr, 1},
        {"OtherNonZero", chip, {Answer::kSuccess, 5, {}}, kOk, nullptr, 1},
        {"NotOk", chip, {Answer::kNotOk, 0xFF, {}}, kFailed, "SMC response not OK", 1},
        {"Unknown", chip, {Answer::kNotOk, 0xFE, {}}, kFailed, unknownLine, 1},
        {"NoResponse",
         chip,
         {Answer::kNever, {}, {}},
         kFailed,
         "Timed out waiting for SMC response",
         3000},
    };
}

void ExpectSmcMessageOutcome(DeviceHandle handle, sim::GpuRegisterModel& registers,
                             sim::Mailbox& mailbox, const SmcMessageCase& test,
                             const std::string& className)
{
    constexpr std::uint32_t kMessage = 0x96;
    constexpr std::uint32_t kResponse = 0x97;
    constexpr std::uint32_t kArgument = 0xA5;
    // Byte offset 0x25C is the response register, 0x97 * 4.
    const std::string responseReads = " READ direct offset=0x25C ";
    using Words = std::vector<std::uint32_t>;
    // A leftover 1 reads as success, so the send has to clear it before polling.
    registers.PokeIndex(kResponse, 1);
    registers.PokeIndex(kMessage, 0xABCD0000);
    mailbox.SetScript(0x5D, test.script);
    const std::size_t reads = TraceLines(responseReads).size();
    // Taken after the setup, so the write checks below cover only what the send itself does.
    const std::size_t from = TraceLines().size();

    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x1005D, nullptr, nullptr), test.result);
    EXPECT_EQ(TraceLines(responseReads).size() - reads, test.polls);
    EXPECT_EQ(RegisterWrites(kResponse, from), Words{0});
    // Only the low half of the register changes: 0xABCD0000 with message 0x5D becomes 0xABCD005D.
    EXPECT_EQ(RegisterWrites(kMessage, from), Words{0xABCD005D});
    EXPECT_TRUE(RegisterWrites(kArgument, from).empty());
    // The log checks search the whole file and the mailbox must hold exactly one entry, so this
    // helper expects no earlier message in the same test.
    EXPECT_TRUE(LogLines("sending message id").empty()) << "the short form logs no Debug line";
    if (test.error != nullptr) {
        EXPECT_EQ(LogLines("(Error) " + className + "::send_cmd() - " + test.error).size(), 1u);
    } else {
        EXPECT_TRUE(LogLines("(Error) " + className).empty());
    }
    // ASSERT returns from the function on a mismatch, so an empty log is not indexed below.
    ASSERT_EQ(mailbox.Log().size(), 1u);
    EXPECT_EQ(mailbox.Log()[0].message, 0x5Du);
}

std::uint32_t UpdateSmcHistory(DeviceHandle handle, std::uint32_t flags)
{
    // Starts at 7 so that an export which leaves the result unwritten does not look like a plain
    // 0.
    std::uint32_t overflow = 7;
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, flags), PRAVIK_RESULT_OK);
    return overflow;
}

std::uint32_t CacHistoryEntries(DeviceHandle handle)
{
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_SMC_GetCACHistoryNumEntries(handle, &count), PRAVIK_RESULT_OK);
    return count;
}

std::uint32_t DpmHistoryEntries(DeviceHandle handle)
{
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_SMC_GetDPMHistoryNumEntries(handle, &count), PRAVIK_RESULT_OK);
    return count;
}

void InstallCacWeightChip(const std::string& file)
{
    std::filesystem::create_directory("chips");
    WriteFile("chips/" + file, kCacWeightChip);
    // The path is absolute, so it still holds if the working directory changes later. The setting
    // replaces an existing TOVRELPATH for the whole process.
    setenv("TOVRELPATH", (std::filesystem::current_path() / "chips").c_str(), 1);
}

}  // namespace pravik::test
