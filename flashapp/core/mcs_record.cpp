#include "flashapp/core/mcs_record.h"

CMCSRecord::CMCSRecord(std::uint32_t upper, std::uint32_t loadOffset)
    : upperAddress(upper), offset(loadOffset)
{
}

std::uint32_t CMCSRecord::GetLength() const
{
    return static_cast<std::uint32_t>(data.size());
}
