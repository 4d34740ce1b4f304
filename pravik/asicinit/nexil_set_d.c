/* Function set D's installer: its entries over set A's. */
#include "pravik/asicinit/nexil_set_d.h"

#include "pravik/asicinit/nexil_context.h"

void Nexil_InstallSetD(Nexil_Context* context)
{
    Nexil_InstallSetDEntries(context);
}
