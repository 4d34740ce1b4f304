#include "pravik/powerstate/common/mc_register_table.h"

#include <stddef.h>

const ZYM_SmcMCAddress ZYM_MCRegisterPartners[ZYM_MCAddressPairs] = {
    {0xA9B, 0xA28}, {0xA9C, 0xA29}, {0xA9D, 0xA2A}, {0xA9E, 0xA2B}, {0xAC7, 0xA2D},
    {0xAC8, 0xA2E}, {0xA9F, 0xA2F}, {0xAA0, 0xA30}, {0xAA1, 0xA83}, {0xAA2, 0xAAB},
    {0xAD2, 0xAD1}, {0xA81, 0xA81}, {0xA82, 0xA82}, {0xA8B, 0xA8B},
};

WM_MCRegisterTableView ZYM_MCRegisterTableView(ZYM_MCRegisterTable* table)
{
    const WM_MCRegisterTableView view = {
        &table->addressCount, &table->entryCount,        &table->validMask,
        table->entries,       sizeof table->entries[0],  offsetof(ZYM_MCRegisterEntry, values),
        table->addresses,     sizeof table->addresses[0]};
    return view;
}

uint16_t ZYM_MCInUseMask(ZYM_MCRegisterTable* table)
{
    const WM_MCRegisterTableView view = ZYM_MCRegisterTableView(table);
    return (uint16_t)WM_MCRegisterTable_DifferingRegisters(&view, ZYM_MCRegisters);
}
