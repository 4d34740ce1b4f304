#include "pravik/families/varrow/varrow_sdma_control.h"

CVarrowSDMAControl::CVarrowSDMAControl(CGraphicsDevice* device)
    : CSDMAUcodeControl(device, kImage, kEngines)
{
}
