/* The host headers of the C-style libraries, compiled as C with the project's warnings. */
#include <stddef.h>

#include "pravik/asicinit/host.h"
#include "pravik/powerstate/common/host.h"

size_t CallbackTableSlotCount(void);

size_t CallbackTableSlotCount(void)
{
    return (offsetof(DRAVO_CallbackTable, gpuPowerControl) -
            offsetof(DRAVO_CallbackTable, getPciConfigData)) /
               sizeof(DRAVO_Callback) +
           1;
}
