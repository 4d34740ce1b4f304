/* Function set D's installer: its entries over set A's, then the integrated-GPU entries. */
#include "pravik/asicinit/nexil_set_d.h"

#include "pravik/asicinit/nexil_context.h"

void Nexil_InstallSetD(Nexil_Context* context)
{
    Nexil_InstallSetDEntries(context);
    Nexil_InstallSetDFinalSteps(context);
    Nexil_InstallSetDGating(context);
    Nexil_InstallSetDStatus(context);
    Nexil_InstallSetDVideo(context);
    Nexil_InstallSetDIntegrated(context);
}
