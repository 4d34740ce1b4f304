#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pravik/frame/pravik_types.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/gpu_register_model.h"

// What the SMC tests of the Tamsel, Farvale and Gorvale families share: the history exports with
// their results checked, the cases of a message's outcome, and a chip file of CAC weight
// registers for the register expressions.
namespace pravik::test {

// A message to the SMC of the chip, answered by the script: the export's result, the Error line
// after "send_cmd() - " (none: no Error line) and the polls of the response it takes.
struct SmcMessageCase {
    const char* name;
    std::uint16_t chip;
    sim::Mailbox::Script script;
    ExportResult result;
    const char* error;
    std::size_t polls;
};

inline void PrintTo(const SmcMessageCase& test, std::ostream* out)
{
    *out << test.name;
}

// The outcomes of a message to a firmware that answers 1 or any other non-zero value for OK,
// 0xFF for not OK and 0xFE for an unknown message (the Error line unknownLine), or not at all
// (3000 polls).
std::vector<SmcMessageCase> FirmwareAnswerCases(std::uint16_t chip, const char* unknownLine);
inline std::string CaseName(const testing::TestParamInfo<SmcMessageCase>& param)
{
    return param.param.name;
}

// The message mailbox of the Varrow SMC class (message 0x96, response 0x97, argument 0xA5) on a
// started board with the register model: message 0x1005D goes out as 0x5D under the script,
// with a response of 1 left by an earlier message and 0xABCD in the upper half of 0x96. Checks
// the result, the polls of 0x97, the old response cleared first (so it never passes for this
// message's), the upper half kept, no argument, no Debug line and the class's Error line.
void ExpectSmcMessageOutcome(DeviceHandle handle, sim::GpuRegisterModel& registers,
                             sim::Mailbox& mailbox, const SmcMessageCase& test,
                             const std::string& className);

// PRAVIK_SMC_UpdateDPMCACHistory with the flags; its overflow result.
std::uint32_t UpdateSmcHistory(DeviceHandle handle, std::uint32_t flags = 0);
std::uint32_t CacHistoryEntries(DeviceHandle handle);
std::uint32_t DpmHistoryEntries(DeviceHandle handle);

// Installs "chips/<file>" with the registers CAC_WEIGHT_0 (0xC000: WEIGHT_A 15:0, WEIGHT_B
// 31:16) and CAC_WEIGHT_1 (0xC004: WEIGHT_C 31:0) and points TOVRELPATH at it.
void InstallCacWeightChip(const std::string& file);

}  // namespace pravik::test
