#include "pravik/families/tezlin/tezlin_sdma_control.h"

#include "pravik/families/varrow/varrow_sdma_control.h"

CTezlinSDMAControl::CTezlinSDMAControl(CGraphicsDevice* device)
    : CSDMAUcodeControl(device, kImage, CVarrowSDMAControl::kEngines)
{
}
