#include "pravik/powerstate/zym_modules.h"

#include <stddef.h>

/* No back end, table reader or thermal selection is part of this build yet. */
const ZYM_Modules ZYM_BuiltInModules = {0};

static const ZYM_Modules* g_modules = &ZYM_BuiltInModules;

void ZYM_SetModules(const ZYM_Modules* modules)
{
    g_modules = modules != NULL ? modules : &ZYM_BuiltInModules;
}

const ZYM_Modules* ZYM_GetModules(void)
{
    return g_modules;
}
