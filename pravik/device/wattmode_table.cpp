#include "pravik/device/wattmode_table.h"

std::uint32_t CWattmodeTable::GetTableSize()
{
    return 0;
}

const std::uint8_t* CWattmodeTable::GetTableData()
{
    return nullptr;
}
