#include "pravik/families/varrow/varrow_wattmode_control.h"

CVarrowWattmodeControl::CVarrowWattmodeControl(CGraphicsDevice* device) : CGVWattmodeControl(device)
{
}
