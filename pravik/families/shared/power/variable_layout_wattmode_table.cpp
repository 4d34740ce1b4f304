#include "pravik/families/shared/power/variable_layout_wattmode_table.h"

namespace {

constexpr std::uint8_t kMinFormatRevision = 6;

}  // namespace

bool CVariableLayoutWattmodeTable::IsFormatSupported(std::uint8_t format, std::uint8_t content)
{
    return FormatFrom(format, content, kMinFormatRevision);
}

bool CVariableLayoutWattmodeTable::CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                                                    std::string* problem)
{
    return CheckVariableLayout(table, size, problem);
}

void CVariableLayoutWattmodeTable::ParseStates()
{
    ParseVariableStates();
}

std::uint8_t* CVariableLayoutWattmodeTable::FindNonClockInfo(std::uint32_t mode)
{
    return FindVariableNonClockInfo(mode);
}
