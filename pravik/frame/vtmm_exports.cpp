// Exports of the VTMM measurement chip on a display I2C line.
#include <cstdint>

#include "pravik/base/settings.h"
#include "pravik/device/controls/vtmm_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/i2c_line_codes.h"
#include "pravik/frame/pravik.h"

namespace {

using pravik::ResultOf;

CVTMMControl* GetVTMMControlForHandle(DeviceHandle handle, const char* exportName)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return nullptr;
    }
    CVTMMControl* control = device->GetVTMMControl();
    if (control == nullptr) {
        g_LastErrorMessage = "VTMM control not supported on this device";
    }
    return control;
}

bool RunCommand(CVTMMControl& control, std::int32_t command, std::int8_t option)
{
    switch (command) {
    case 0:
    case 1:
        return control.Control(static_cast<std::uint32_t>(command));
    case 2:
        return option == 0 ? control.IsPresent() : control.CanRead();
    default:
        return false;
    }
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_VCTF_VTMM_SetI2CLine(DeviceHandle handle, uint32_t line)
try {
    CVTMMControl* control = GetVTMMControlForHandle(handle, __func__);
    return ResultOf(control != nullptr && control->SetI2CLine(pravik::I2CLineCode(line)));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_VTMM_Control(DeviceHandle handle, int32_t command,
                                                 int8_t option)
try {
    CVTMMControl* control = GetVTMMControlForHandle(handle, __func__);
    return ResultOf(control != nullptr && RunCommand(*control, command, option));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_VTMM_GetItemValue(DeviceHandle handle, int32_t item,
                                                      double* value)
try {
    if (!pravik::PointersSet(__func__, {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CVTMMControl* control = GetVTMMControlForHandle(handle, __func__);
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    switch (item) {
    case 0:
        return ResultOf(control->ReadChannel0(value));
    case 1:
        return ResultOf(control->ReadChannel1(value));
    default:
        return PRAVIK_RESULT_FAILED;
    }
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
