// Process-wide exports that ask the tool root or its environment object.
#include "pravik/frame/pravik.h"

#include "pravik/frame/export_frame.h"
#include "pravik/frame/tool.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

using pravik::ResultOf;

}  // namespace

PRAVIK_API ExportResult PRAVIK_SetPCIBusEnd(uint32_t busEnd)
try {
    return ResultOf(CTool::Instance().SetEndOfBusNo(busEnd));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetReadROMFailedList(uint32_t* handles, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_GetReadROMFailedList",
                             {{"handles", handles}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(CTool::Instance().GetReadROMFailedList(handles, count));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetULPSEnabledList(uint32_t* indices, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_GetULPSEnabledList",
                             {{"indices", indices}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(CTool::Instance().GetULPSEnabledList(indices, count));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_EnableULPS(uint32_t bus, uint32_t device, uint32_t function,
                                          uint32_t value)
try {
    if (!pravik::PciLocationInRange("PRAVIK_EnableULPS", bus, device, function)) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(CTool::Instance().GetEnvironment()->EnableULPS(
        static_cast<uint8_t>(bus), static_cast<uint8_t>(device), static_cast<uint8_t>(function), value));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SYSTEM_GetInfo(uint32_t kind, char* buffer, uint32_t size)
try {
    if (!pravik::PointersSet("PRAVIK_SYSTEM_GetInfo", {{"buffer", buffer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    if (!pravik::TextBufferHasRoom("PRAVIK_SYSTEM_GetInfo", size)) {
        return PRAVIK_RESULT_FAILED;
    }
    CEnvironment* environment = CTool::Instance().GetEnvironment();
    switch (kind) {
    case 1:
        return ResultOf(environment->GetProcessorName(buffer, size));
    case 2:
        return ResultOf(environment->GetMotherboardName(buffer, size));
    case 3:
        return ResultOf(environment->GetOSName(buffer, size));
    case 4:
        return ResultOf(environment->GetDisplayMode(buffer, size));
    default:
        return PRAVIK_RESULT_FAILED;
    }
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
