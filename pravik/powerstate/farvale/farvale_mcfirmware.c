/* The memory-controller sequencer firmware the Farvale back end loads on the Morvane chips: a
 * placeholder of the real image's shape, 29 register pairs and 6037 microcode words. */
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/farvale/farvale_hwmgr.h"

static const ZYM_PlaceholderMCShape kMorvane = {29, 6037, 0x65, 0x6E};

static ZYM_PlaceholderMCImage g_image;

const ZYM_MCFirmware* ZylFarvale_GetMcFirmware(void)
{
    return ZYM_BuiltPlaceholderMCFirmware(&g_image, &kMorvane);
}
