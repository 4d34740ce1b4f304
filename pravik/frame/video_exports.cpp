// Exports of a device's video engines: the decoder's and encoder's PLLs, their status, the
// decoder's error counter and the ACP block's status.
#include <array>
#include <cstdint>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/qvn_control.h"
#include "pravik/device/controls/qvx_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"

namespace {

using pravik::ResultOf;

using PLLGetter = CQVXPLLControl* (CGraphicsDevice::*)();
using DriverClocks = bool (CClockControl::*)(std::uint32_t, std::uint32_t);

constexpr std::uint32_t kFirstClockFirst = 0x20;
constexpr std::uint32_t kSecondClockFirst = 0x10;
constexpr std::uint32_t kModeFirstClock = 2;
constexpr std::uint32_t kModeSecondClock = 1;
constexpr std::uint32_t kModeSummed = 0;
constexpr std::uint32_t kSpreadSpectrumOn = 1;
constexpr std::uint32_t kSpreadSpectrumOff = 2;
constexpr std::uint32_t kSpreadSpectrumUnknown = 4;
constexpr std::uint32_t kPoweredOff = 2;
constexpr std::uint32_t kDecodeErrorSeen = 2;
constexpr std::uint32_t kFamilyItem = 11;
// The family codes of the devices with an ACP block (Varrow, Moxen, Yarrel).
constexpr std::array<std::uint32_t, 3> kACPFamilies = {0x10, 0x15, 0x17};

template <class Body>
ExportResult WithPLL(DeviceHandle handle, const char* exportName, PLLGetter getter, Body&& body)
{
    return pravik::WithControl(handle, exportName, getter, PRAVIK_RESULT_FAILED,
                               [&](CQVXPLLControl& pll) { return ResultOf(body(pll)); });
}

// A value the PLL writes, given back only when the query succeeds.
ExportResult PLLValue(DeviceHandle handle, const char* exportName, PLLGetter getter,
                      pravik::PointerArgument argument, std::uint32_t* value,
                      bool (CQVXPLLControl::*query)(std::uint32_t*))
{
    if (!pravik::PointersSet(exportName, {argument})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithPLL(handle, exportName, getter, [&](CQVXPLLControl& pll) {
        std::uint32_t read = 0;
        if (!(pll.*query)(&read)) {
            return false;
        }
        *value = read;
        return true;
    });
}

// The PLL's clock-selection mode of the flags' low byte.
std::uint32_t ClockMode(std::uint32_t flags)
{
    if ((flags & kFirstClockFirst) != 0) {
        return kModeFirstClock;
    }
    return (flags & kSecondClockFirst) != 0 ? kModeSecondClock : kModeSummed;
}

ExportResult SetClocks(DeviceHandle handle, const char* exportName, PLLGetter getter,
                       DriverClocks tellDriver, std::uint32_t clock1, std::uint32_t* clock1Set,
                       std::uint32_t clock2, std::uint32_t* clock2Set, std::uint32_t flags)
{
    if (!pravik::PointersSet(exportName, {{"clock1Set", clock1Set}, {"clock2Set", clock2Set}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    CQVXPLLControl* pll = device != nullptr ? (device->*getter)() : nullptr;
    std::uint32_t reached1 = 0;
    std::uint32_t reached2 = 0;
    if (pll == nullptr || !pll->SetClocks(clock1, &reached1, clock2, &reached2, ClockMode(flags))) {
        return PRAVIK_RESULT_FAILED;
    }
    *clock1Set = reached1;
    *clock2Set = reached2;
    CClockControl* clocks = device->GetClockControl();
    if (clocks != nullptr && clock1 != 0 && clock2 != 0) {
        (clocks->*tellDriver)(clock1, clock2);
    }
    return PRAVIK_RESULT_OK;
}

ExportResult GetClocks(DeviceHandle handle, const char* exportName, PLLGetter getter,
                       std::uint32_t* clock1, std::uint32_t* clock2)
{
    if (!pravik::PointersSet(exportName, {{"clock1", clock1}, {"clock2", clock2}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithPLL(handle, exportName, getter, [&](CQVXPLLControl& pll) {
        std::uint32_t read1 = 0;
        std::uint32_t read2 = 0;
        if (!pll.GetQVXCLK(&read1, &read2)) {
            return false;
        }
        *clock1 = read1;
        *clock2 = read2;
        return true;
    });
}

ExportResult GetSpreadSpectrumStatus(DeviceHandle handle, const char* exportName, PLLGetter getter,
                                     std::uint32_t* status)
{
    if (!pravik::PointersSet(exportName, {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::WithControl(
        handle, exportName, getter, PRAVIK_RESULT_FAILED, [&](CQVXPLLControl& pll) {
            const std::uint32_t read = pll.QueryUPLLSpreadSpectrum()
                                           ? pll.GetUPLLSpreadSpectrumStatus()
                                           : kSpreadSpectrumUnknown;
            *status = read == kSpreadSpectrumOn || read == kSpreadSpectrumOff
                          ? read
                          : kSpreadSpectrumUnknown;
            return PRAVIK_RESULT_OK;
        });
}

ExportResult SetSpreadSpectrumStatus(DeviceHandle handle, const char* exportName, PLLGetter getter,
                                     std::uint32_t status)
{
    return WithPLL(handle, exportName, getter, [&](CQVXPLLControl& pll) {
        return (status == kSpreadSpectrumOn || status == kSpreadSpectrumOff) &&
               pll.SetUPLLSpreadSpectrumStatus(status);
    });
}

ExportResult GetSpreadSpectrum(DeviceHandle handle, const char* exportName, PLLGetter getter,
                               std::uint32_t* modulationKHz, double* depthPercent)
{
    if (!pravik::PointersSet(exportName,
                             {{"modulationKHz", modulationKHz}, {"depthPercent", depthPercent}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithPLL(handle, exportName, getter, [&](CQVXPLLControl& pll) {
        std::uint32_t modulation = 0;
        double depth = 0.0;
        if (!pll.GetUPLLSpreadSpectrum(&modulation, &depth)) {
            return false;
        }
        *modulationKHz = modulation;
        *depthPercent = depth;
        return true;
    });
}

// The status answer of a which with the engine's control; none for an unknown which.
template <class Control>
using StatusReader = std::uint32_t (*)(Control& control);

// Writes the presence answer for which 0 (also without the control), the reader's value for
// the others; 1 without the control, and 1 with the unknown-id line for a which without a
// reader.
template <class Control, std::size_t N>
ExportResult EngineStatus(DeviceHandle handle, const char* exportName,
                          Control* (CGraphicsDevice::*getter)(),
                          const std::array<StatusReader<Control>, N>& readers, std::uint32_t which,
                          std::uint32_t* status)
{
    if (!pravik::PointersSet(exportName, {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    Control* control = (device->*getter)();
    if (which == 0 && control == nullptr) {
        *status = 0;
        return PRAVIK_RESULT_OK;
    }
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    if (which >= N) {
        Error() << exportName << "(), unknown id = " << std::to_string(which) << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    *status = readers[which](*control);
    return PRAVIK_RESULT_OK;
}

constexpr std::array<StatusReader<CQVXControl>, 4> kQVXStatus = {
    [](CQVXControl& qvx) -> std::uint32_t { return qvx.GetQVXStatus() ? 1 : 0; },
    [](CQVXControl& qvx) -> std::uint32_t {
        return qvx.IsQVXPoweredOff() ? kPoweredOff : (qvx.IsQVXActive() ? 1 : 0);
    },
    [](CQVXControl& qvx) -> std::uint32_t {
        return qvx.IsDecodeErrorDetected() ? kDecodeErrorSeen : 0;
    },
    [](CQVXControl& qvx) -> std::uint32_t { return qvx.IsErrorCountEnabled() != 0 ? 1 : 0; },
};

constexpr std::array<StatusReader<CQVNControl>, 2> kQVNStatus = {
    [](CQVNControl& qvn) -> std::uint32_t { return qvn.GetQVNStatus() ? 1 : 0; },
    [](CQVNControl& qvn) -> std::uint32_t {
        return qvn.IsQVNPoweredOff() ? kPoweredOff : (qvn.IsQVNActive() ? 1 : 0);
    },
};

// The decoder's commands 0 to 4.
using QVXCommand = bool (*)(CQVXControl& control);
constexpr std::array<QVXCommand, 5> kQVXCommands = {
    [](CQVXControl& qvx) { return qvx.EnableErrorCount(1); },
    [](CQVXControl& qvx) { return qvx.EnableErrorCount(0); },
    [](CQVXControl& qvx) { return qvx.CountDecodeError(); },
    [](CQVXControl& qvx) { return qvx.ResetCounter(); },
    [](CQVXControl& qvx) { return qvx.ClearDecodeError(); },
};

bool IsACPFamily(DeviceHandle handle)
{
    std::uint32_t family = 0;
    if (PRAVIK_GetDeviceInfo(handle, kFamilyItem, &family) != PRAVIK_RESULT_OK) {
        return false;
    }
    for (std::uint32_t code : kACPFamilies) {
        if (family == code) {
            return true;
        }
    }
    return false;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLVCO(DeviceHandle handle, uint32_t* vco)
try {
    return PLLValue(handle, "PRAVIK_QVX_GetUPLLVCO", &CGraphicsDevice::GetQVXPLLControl,
                    {"vco", vco}, vco, &CQVXPLLControl::GetUPLLVCO);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLVCO(DeviceHandle handle, uint32_t* vco)
try {
    return PLLValue(handle, "PRAVIK_QVN_GetQVNPLLVCO", &CGraphicsDevice::GetQVNPLLControl,
                    {"vco", vco}, vco, &CQVXPLLControl::GetUPLLVCO);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_UpdateUPLL(DeviceHandle handle, uint32_t updateAsic)
try {
    return WithPLL(handle, "PRAVIK_QVX_UpdateUPLL", &CGraphicsDevice::GetQVXPLLControl,
                   [&](CQVXPLLControl& pll) { return pll.UpdateUPLL(updateAsic & 1); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_UpdateQVNPLL(DeviceHandle handle, uint32_t updateAsic)
try {
    return WithPLL(handle, "PRAVIK_QVN_UpdateQVNPLL", &CGraphicsDevice::GetQVNPLLControl,
                   [&](CQVXPLLControl& pll) { return pll.UpdateUPLL(updateAsic & 1); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_SetQVXCLK(DeviceHandle handle, uint32_t clock1,
                                             uint32_t* clock1Set, uint32_t clock2,
                                             uint32_t* clock2Set, uint32_t flags)
try {
    return SetClocks(handle, "PRAVIK_QVX_SetQVXCLK", &CGraphicsDevice::GetQVXPLLControl,
                     &CClockControl::SetDriverQVXClocks, clock1, clock1Set, clock2, clock2Set,
                     flags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_SetQVNCLK(DeviceHandle handle, uint32_t clock1,
                                             uint32_t* clock1Set, uint32_t clock2,
                                             uint32_t* clock2Set, uint32_t flags)
try {
    return SetClocks(handle, "PRAVIK_QVN_SetQVNCLK", &CGraphicsDevice::GetQVNPLLControl,
                     &CClockControl::SetDriverQVNClocks, clock1, clock1Set, clock2, clock2Set,
                     flags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_GetQVXCLK(DeviceHandle handle, uint32_t* clock1,
                                             uint32_t* clock2)
try {
    return GetClocks(handle, "PRAVIK_QVX_GetQVXCLK", &CGraphicsDevice::GetQVXPLLControl, clock1,
                     clock2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_GetQVNCLK(DeviceHandle handle, uint32_t* clock1,
                                             uint32_t* clock2)
try {
    return GetClocks(handle, "PRAVIK_QVN_GetQVNCLK", &CGraphicsDevice::GetQVNPLLControl, clock1,
                     clock2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_SetUPLLMaxVCO(DeviceHandle handle, uint32_t maxVco)
try {
    return WithPLL(handle, "PRAVIK_QVX_SetUPLLMaxVCO", &CGraphicsDevice::GetQVXPLLControl,
                   [&](CQVXPLLControl& pll) { return pll.SetMaxVCO(maxVco); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_SetQVNPLLMaxVCO(DeviceHandle handle, uint32_t maxVco)
try {
    return WithPLL(handle, "PRAVIK_QVN_SetQVNPLLMaxVCO", &CGraphicsDevice::GetQVNPLLControl,
                   [&](CQVXPLLControl& pll) { return pll.SetMaxVCO(maxVco); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLMaxVCO(DeviceHandle handle, uint32_t* maxVco)
try {
    return PLLValue(handle, "PRAVIK_QVX_GetUPLLMaxVCO", &CGraphicsDevice::GetQVXPLLControl,
                    {"maxVco", maxVco}, maxVco, &CQVXPLLControl::GetUPLLMaxVCO);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLMaxVCO(DeviceHandle handle, uint32_t* maxVco)
try {
    return PLLValue(handle, "PRAVIK_QVN_GetQVNPLLMaxVCO", &CGraphicsDevice::GetQVNPLLControl,
                    {"maxVco", maxVco}, maxVco, &CQVXPLLControl::GetUPLLMaxVCO);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                               uint32_t* status)
try {
    return GetSpreadSpectrumStatus(handle, "PRAVIK_QVX_GetUPLLSpreadSpectrumStatus",
                                   &CGraphicsDevice::GetQVXPLLControl, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t* status)
try {
    return GetSpreadSpectrumStatus(handle, "PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus",
                                   &CGraphicsDevice::GetQVNPLLControl, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(DeviceHandle handle, uint32_t status)
try {
    return SetSpreadSpectrumStatus(handle, "PRAVIK_QVX_SetUPLLSpreadSpectrumStatus",
                                   &CGraphicsDevice::GetQVXPLLControl, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_SetQVNPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t status)
try {
    return SetSpreadSpectrumStatus(handle, "PRAVIK_QVN_SetQVNPLLSpreadSpectrumStatus",
                                   &CGraphicsDevice::GetQVNPLLControl, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_SetUPLLSpreadSpectrum(DeviceHandle handle,
                                                         uint32_t modulationKHz,
                                                         double depthPercent)
try {
    if (!pravik::NumbersFinite("PRAVIK_QVX_SetUPLLSpreadSpectrum",
                               {{"depthPercent", depthPercent}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithPLL(handle, "PRAVIK_QVX_SetUPLLSpreadSpectrum", &CGraphicsDevice::GetQVXPLLControl,
                   [&](CQVXPLLControl& pll) {
                       return pll.SetUPLLSpreadSpectrum(modulationKHz, depthPercent);
                   });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_SetQVNPLLSpreadSpectrum(DeviceHandle handle,
                                                           uint32_t modulationKHz,
                                                           double depthPercent)
try {
    if (!pravik::NumbersFinite("PRAVIK_QVN_SetQVNPLLSpreadSpectrum",
                               {{"depthPercent", depthPercent}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithPLL(handle, "PRAVIK_QVN_SetQVNPLLSpreadSpectrum", &CGraphicsDevice::GetQVNPLLControl,
                   [&](CQVXPLLControl& pll) {
                       return pll.SetUPLLSpreadSpectrum(modulationKHz, depthPercent);
                   });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLSpreadSpectrum(DeviceHandle handle,
                                                         uint32_t* modulationKHz,
                                                         double* depthPercent)
try {
    return GetSpreadSpectrum(handle, "PRAVIK_QVX_GetUPLLSpreadSpectrum",
                             &CGraphicsDevice::GetQVXPLLControl, modulationKHz, depthPercent);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLSpreadSpectrum(DeviceHandle handle,
                                                           uint32_t* modulationKHz,
                                                           double* depthPercent)
try {
    return GetSpreadSpectrum(handle, "PRAVIK_QVN_GetQVNPLLSpreadSpectrum",
                             &CGraphicsDevice::GetQVNPLLControl, modulationKHz, depthPercent);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_SetQVXClockGating(DeviceHandle handle, uint32_t gatingFlags)
try {
    return WithPLL(handle, "PRAVIK_QVX_SetQVXClockGating", &CGraphicsDevice::GetQVXPLLControl,
                   [&](CQVXPLLControl& pll) { return pll.SetQVXClockGating(gatingFlags); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_GetQVXClockGating(DeviceHandle handle, uint32_t* gatingFlags)
try {
    return PLLValue(handle, "PRAVIK_QVX_GetQVXClockGating", &CGraphicsDevice::GetQVXPLLControl,
                    {"gatingFlags", gatingFlags}, gatingFlags, &CQVXPLLControl::GetQVXClockGating);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_SetQVXControl(DeviceHandle handle, uint32_t command)
try {
    return pravik::WithControl(
        handle, "PRAVIK_QVX_SetQVXControl", &CGraphicsDevice::GetQVXControl, PRAVIK_RESULT_FAILED,
        [&](CQVXControl& qvx) {
            return ResultOf(command < kQVXCommands.size() && kQVXCommands[command](qvx));
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_GetCounter(DeviceHandle handle, uint32_t index, uint32_t* count)
try {
    if (!pravik::PointersSet("PRAVIK_QVX_GetCounter", {{"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::WithControl(handle, "PRAVIK_QVX_GetCounter", &CGraphicsDevice::GetQVXControl,
                               PRAVIK_RESULT_FAILED, [&](CQVXControl& qvx) {
                                   if (index != 0) {
                                       return PRAVIK_RESULT_FAILED;
                                   }
                                   *count = qvx.GetCounter();
                                   return PRAVIK_RESULT_OK;
                               });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVX_GetQVXStatus(DeviceHandle handle, uint32_t which,
                                                uint32_t* status)
try {
    return EngineStatus(handle, "PRAVIK_QVX_GetQVXStatus", &CGraphicsDevice::GetQVXControl,
                        kQVXStatus, which, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QVN_GetQVNStatus(DeviceHandle handle, uint32_t which,
                                                uint32_t* status)
try {
    return EngineStatus(handle, "PRAVIK_QVN_GetQVNStatus", &CGraphicsDevice::GetQVNControl,
                        kQVNStatus, which, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_ACP_GetACPStatus(DeviceHandle handle, uint32_t which,
                                                uint32_t* status)
try {
    if (!pravik::PointersSet("PRAVIK_ACP_GetACPStatus", {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_ACP_GetACPStatus");
    if (device == nullptr || which > 1) {
        return PRAVIK_RESULT_FAILED;
    }
    const bool hasACP = IsACPFamily(handle);
    if (which == 0) {
        *status = hasACP ? 1 : 0;
        return PRAVIK_RESULT_OK;
    }
    if (!hasACP) {
        return PRAVIK_RESULT_OK;  // nothing to read; the status is left as it is
    }
    std::uint8_t acp = 0;
    if (!device->GetACPStatus(&acp)) {
        return PRAVIK_RESULT_FAILED;
    }
    *status = acp == 0 ? 1 : 0;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
