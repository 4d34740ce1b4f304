#include "pravik/frame/export_frame.h"

#include "pravik/frame/base/hex_field.h"
#include "pravik/frame/tool.h"

namespace pravik {

CGraphicsDevice* ActivateDevice(DeviceHandle handle, const char* exportName)
{
    if (handle == 0) {
        return nullptr;
    }
    CTool& tool = CTool::Instance();
    CGraphicsDevice* device = tool.FindDeviceByHandle(handle);
    if (device == nullptr) {
        CToolLog::Instance()->Error << "PRAVIK_ERROR : " << exportName << "() - handle 0x"
                                    << Hex(handle, 8) << " names no device" << std::endl;
        return nullptr;
    }
    tool.SetActiveDevice(device);
    return tool.GetActiveDevice();
}

}  // namespace pravik
