#include "pravik/powerstate/common/cg_register_triples.h"

#include "pravik/powerstate/common/wmregaccess.h"

void ZYM_ProgramRegisterTriples(ZYM_HwMgr* hwMgr, const ZylAmbrelRegisterTable* table)
{
    uint32_t i;
    for (i = 0; i < table->count; ++i) {
        const ZylAmbrelRegisterTriple* triple = &table->triples[i];
        ZYM_WriteRegister(hwMgr, triple->dword,
                          (ZYM_ReadRegister(hwMgr, triple->dword) & ~triple->mask) |
                              (triple->value & triple->mask));
    }
}
