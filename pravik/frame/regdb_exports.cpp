// Exports that evaluate register expressions of a device's register database.
#include <cstdint>
#include <string>

#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

// Runs operation with the expression on the register-capture control of the handle's device,
// made the active device: 1 without a device, 3 when the device has no control, else 0 or 1
// from operation, which writes the out-values only when it succeeds. Nothing is caught.
template <class Operation>
ExportResult RegCaptureExport(DeviceHandle handle, const char* exportName, const char* expression,
                              Operation operation)
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    CRegCaptureControl* control = device->GetRegCaptureControl();
    if (control == nullptr) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    return pravik::ResultOf(operation(*control, std::string(expression)));
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_EvaluateRegisterExpression(DeviceHandle handle, const char* expression,
                                                          uint32_t* offset, uint32_t* value, uint32_t* isRead,
                                                          char* valueName, uint32_t valueNameSize)
try {
    if (!pravik::PointersSet("PRAVIK_EvaluateRegisterExpression", {{"expression", expression},
                                                                   {"offset", offset},
                                                                   {"value", value},
                                                                   {"isRead", isRead},
                                                                   {"valueName", valueName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    const auto evaluate = [&](CRegCaptureControl& control, const std::string& text) {
        std::uint32_t readOffset = 0;
        std::uint32_t readValue = 0;
        std::string name;
        bool read = false;
        if (!control.EvaluateRegisterExpression(text, &readOffset, &readValue, name, &read)) {
            return false;
        }
        *offset = readOffset;
        *value = readValue;
        pravik::CopyTextToBuffer(name, valueName, valueNameSize);
        *isRead = read ? 1 : 0;
        return true;
    };
    return RegCaptureExport(handle, "PRAVIK_EvaluateRegisterExpression", expression, evaluate);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_RetrieveRegisterDetails(DeviceHandle handle, const char* expression,
                                                       uint32_t* space, uint32_t* offset, uint32_t* fieldStart,
                                                       uint32_t* fieldEnd)
try {
    if (!pravik::PointersSet("PRAVIK_RetrieveRegisterDetails", {{"expression", expression},
                                                                {"space", space},
                                                                {"offset", offset},
                                                                {"fieldStart", fieldStart},
                                                                {"fieldEnd", fieldEnd}})) {
        return PRAVIK_RESULT_FAILED;
    }
    const auto retrieve = [&](CRegCaptureControl& control, const std::string& text) {
        std::uint32_t foundSpace = 0;
        std::uint32_t foundOffset = 0;
        std::uint32_t foundStart = 0;
        std::uint32_t foundEnd = 0;
        if (!control.RetrieveRegisterDetails(text, &foundSpace, &foundOffset, &foundStart,
                                             &foundEnd)) {
            return false;
        }
        *space = foundSpace;
        *offset = foundOffset;
        *fieldStart = foundStart;
        *fieldEnd = foundEnd;
        return true;
    };
    return RegCaptureExport(handle, "PRAVIK_RetrieveRegisterDetails", expression, retrieve);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
