// The plain names of the older interface: thin adapters onto the PRAVIK_ exports and the tool
// root, none with state of its own.
#include <cstdint>
#include <optional>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"

namespace {

constexpr std::uint32_t kAutomaticMethod = 0;
constexpr std::uint32_t kVersionBufferSize = 32;
constexpr std::uint32_t kQVXPowerState = 1;
constexpr std::uint32_t kWattmodeSupportQuery = 0;
// The state code the DPM-state translation turns into DPM state 0.
constexpr std::uint32_t kDPMStateZeroCode = 0x80;
// PRAVIK_VCTF_GetManualFanSpeedControl's value for a fan under manual control.
constexpr std::uint32_t kManualFanControl = 0;
constexpr std::uint8_t kHighestCurrentSource = 3;

// The rail a legacy voltage flag selects (low 12 bits, one flag exactly).
std::optional<std::uint32_t> RailOfLegacyFlag(std::uint32_t legacyFlags)
{
    switch (legacyFlags & 0xFFFu) {
    case PRAVIK_LEGACY_VOLTAGE_VDDC:
        return 0;
    case PRAVIK_LEGACY_VOLTAGE_VDDCI:
        return 1;
    case PRAVIK_LEGACY_VOLTAGE_MVDDC:
        return 2;
    case PRAVIK_LEGACY_VOLTAGE_MVDDQ:
        return 3;
    case PRAVIK_LEGACY_VOLTAGE_VDDNB:
        return 4;
    default:
        return std::nullopt;
    }
}

// Calls a family export with a local out-value: that value when it succeeds, else Value{}.
template <class Value, class Export>
Value ValueOrZero(Export&& call)
{
    Value value{};
    return call(&value) == PRAVIK_RESULT_OK ? value : Value{};
}

}  // namespace

PRAVIK_API ExportResult GetPravikVersion(char* buffer)
try {
    return PRAVIK_GetVersion(buffer, kVersionBufferSize);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetReadROMFailedList(uint32_t* handles, uint32_t* count)
try {
    if (!pravik::PointersSet("GetReadROMFailedList", {{"handles", handles}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return CTool::Instance().GetReadROMFailedList(handles, count) ? 1u : 0u;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetROMReadFromFile(uint32_t* handles, uint32_t* count)
try {
    if (!pravik::PointersSet("GetROMReadFromFile", {{"handles", handles}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return CTool::Instance().GetROMReadFromFileList(handles, count) ? 1u : 0u;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetVoltage(DeviceHandle handle, double* volts, uint32_t legacyFlags)
try {
    const std::optional<std::uint32_t> rail = RailOfLegacyFlag(legacyFlags);
    if (!rail) {
        return PRAVIK_RESULT_FAILED;
    }
    std::uint32_t methodUsed = 0;
    return PRAVIK_VCTF_GetVoltage(handle, volts, *rail, kAutomaticMethod, &methodUsed);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetVoltage(DeviceHandle handle, double volts, double* readBack,
                                   uint32_t legacyFlags)
try {
    const std::optional<std::uint32_t> rail = RailOfLegacyFlag(legacyFlags);
    if (!rail) {
        return PRAVIK_RESULT_FAILED;
    }
    // Refused before the set, which would otherwise change the rail and read nothing back.
    if (!pravik::PointersSet("SetVoltage", {{"readBack", readBack}})) {
        return PRAVIK_RESULT_FAILED;
    }
    std::uint32_t methodUsed = 0;
    if (PRAVIK_VCTF_SetVoltage(handle, volts, *rail, kAutomaticMethod, &methodUsed) !=
        PRAVIK_RESULT_OK) {
        return PRAVIK_RESULT_FAILED;
    }
    return PRAVIK_VCTF_GetVoltage(handle, readBack, *rail, kAutomaticMethod, &methodUsed) ==
                   PRAVIK_RESULT_OK
               ? PRAVIK_RESULT_OK
               : PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API uint32_t GetManualFanSpeedControl(DeviceHandle handle)
try {
    std::uint32_t manual = 0;
    if (PRAVIK_VCTF_GetManualFanSpeedControl(handle, &manual) != PRAVIK_RESULT_OK) {
        return 0;
    }
    return manual == kManualFanControl ? 1u : 0u;
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API ExportResult SetManualFanSpeedControl(DeviceHandle handle, uint32_t on)
try {
    // The family export takes 0 for manual control: the setter shares the getter's sense.
    return PRAVIK_VCTF_SetManualFanSpeedControl(handle, on != 0 ? kManualFanControl : 1u);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API uint8_t GetFanSpeed(DeviceHandle handle)
try {
    return ValueOrZero<std::uint8_t>(
        [&](std::uint8_t* speed) { return PRAVIK_VCTF_GetFanSpeed(handle, speed); });
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API uint32_t GetRPMs(DeviceHandle handle)
try {
    return ValueOrZero<std::uint32_t>(
        [&](std::uint32_t* rpm) { return PRAVIK_VCTF_GetFanRPM(handle, rpm); });
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API double GetCurrent(DeviceHandle handle, uint8_t source)
try {
    const std::uint32_t passed = source <= kHighestCurrentSource ? source : 0u;
    return ValueOrZero<double>(
        [&](double* amperes) { return PRAVIK_VCTF_GetCurrent(handle, amperes, passed); });
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API double GetRemoteTemperature(DeviceHandle handle)
try {
    return ValueOrZero<double>(
        [&](double* degrees) { return PRAVIK_VCTF_GetRemoteTemperature(handle, degrees); });
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API uint32_t GetDeviceID(DeviceHandle handle)
try {
    return ValueOrZero<std::uint32_t>([&](std::uint32_t* id) {
        return PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_DEVICE_ID, id);
    });
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API uint32_t MMRegRead32(DeviceHandle handle, uint32_t index)
try {
    return ValueOrZero<std::uint32_t>(
        [&](std::uint32_t* value) { return PRAVIK_MMRegRead32(handle, index, value); });
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API ExportResult GetQVXStatus(DeviceHandle handle, uint32_t* status)
try {
    return PRAVIK_QVX_GetQVXStatus(handle, kQVXPowerState, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_QueryWattmodeSupport(DeviceHandle handle)
try {
    return PRAVIK_WM_QueryWattmodeSupport(handle, kWattmodeSupportQuery);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_ForceDPMState(DeviceHandle handle, uint32_t value)
try {
    return PRAVIK_WM_ForceDPMState(handle, kDPMStateZeroCode, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McDisplayAcParams(DeviceHandle handle)
try {
    return PRAVIK_MC_DisplayAcParams(handle, 0);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API void MicroSecondDelay(DeviceHandle handle, uint32_t microseconds)
try {
    PRAVIK_MicroSecondDelay(handle, microseconds);
}
PRAVIK_EXPORT_BARRIER(pravik::kNoResult)

PRAVIK_API ExportResult SetBoardID(void)
try {
    return PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetASICType(void)
try {
    return PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_GetTable(void)
try {
    return PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetCGPerfMonitorControl(void)
try {
    return PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetCGPerfMonitorStatus(void)
try {
    return PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API double GetTSSCurrent(void)
try {
    return 0.0;
}
PRAVIK_EXPORT_BARRIER(0)

PRAVIK_API ExportResult SetVerbosity(uint32_t level)
try {
    return PRAVIK_SetVerbosity(level);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ConfigurePravik(uint32_t flags)
try {
    return PRAVIK_Configure(flags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetBoardID(DeviceHandle handle, char* boardId)
try {
    return PRAVIK_GetBoardID(handle, boardId);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetDeviceInfo(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    return PRAVIK_GetDeviceInfo(handle, item, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult OverrideBoardID(const char* boardId)
try {
    return PRAVIK_OverrideBoardID(boardId);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult MMRegWrite32(DeviceHandle handle, uint32_t index, uint32_t value)
try {
    return PRAVIK_MMRegWrite32(handle, index, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ReadPCIConfigReg32(uint32_t bus, uint32_t device, uint32_t function,
                                           uint16_t reg, uint32_t* value)
try {
    return PRAVIK_ReadPCIConfigReg32(bus, device, function, reg, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WritePCIConfigReg32(uint32_t bus, uint32_t device, uint32_t function,
                                            uint16_t reg, uint32_t value)
try {
    return PRAVIK_WritePCIConfigReg32(bus, device, function, reg, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetFanSpeed(DeviceHandle handle, uint32_t speed)
try {
    return PRAVIK_VCTF_SetFanSpeed(handle, speed);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetNoOfControllers(DeviceHandle handle, uint32_t* count)
try {
    return PRAVIK_DC_GetNoOfControllers(handle, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetNoOfCounters(DeviceHandle handle, uint32_t* count)
try {
    return PRAVIK_DC_GetNoOfCounters(handle, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetCounterName(DeviceHandle handle, uint32_t counter, char* text,
                                         uint32_t size)
try {
    return PRAVIK_DC_GetCounterName(handle, counter, text, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCRefreshCounters(DeviceHandle handle, uint32_t controller)
try {
    return PRAVIK_DC_RefreshCounters(handle, controller);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCReadCounter(DeviceHandle handle, uint32_t controller, uint32_t counter,
                                      uint32_t* value)
try {
    return PRAVIK_DC_ReadCounter(handle, controller, counter, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCResetCounter(DeviceHandle handle, uint32_t controller)
try {
    return PRAVIK_DC_ResetCounter(handle, controller);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCEnableCounter(DeviceHandle handle, uint32_t controller, uint32_t enable)
try {
    return PRAVIK_DC_EnableCounter(handle, controller, enable);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetCounterStatus(DeviceHandle handle, uint32_t controller,
                                           uint32_t* state)
try {
    return PRAVIK_DC_GetCounterStatus(handle, controller, state);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetNoOfCommonCounters(DeviceHandle handle, uint32_t* count)
try {
    return PRAVIK_DC_GetNoOfCommonCounters(handle, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetCommonCounterName(DeviceHandle handle, uint32_t index, char* text,
                                               uint32_t size)
try {
    return PRAVIK_DC_GetCommonCounterName(handle, index, text, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCRefreshCommonCounters(DeviceHandle handle)
try {
    return PRAVIK_DC_RefreshCommonCounters(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCReadCommonCounter(DeviceHandle handle, uint32_t index, uint32_t* value)
try {
    return PRAVIK_DC_ReadCommonCounter(handle, index, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCResetCommonCounter(DeviceHandle handle)
try {
    return PRAVIK_DC_ResetCommonCounter(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCEnableCommonCounter(DeviceHandle handle, uint32_t enable)
try {
    return PRAVIK_DC_EnableCommonCounter(handle, enable);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetCommonCounterStatus(DeviceHandle handle, uint32_t* state)
try {
    return PRAVIK_DC_GetCommonCounterStatus(handle, state);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCSetSWCounterStatus(DeviceHandle handle, uint32_t enable)
try {
    return PRAVIK_DC_SetSWCounterStatus(handle, enable);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetSWCounterStatus(DeviceHandle handle, uint32_t* state)
try {
    return PRAVIK_DC_GetSWCounterStatus(handle, state);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetCommonCounterSourceSelSupport(DeviceHandle handle, uint32_t* state)
try {
    return PRAVIK_DC_GetCommonCounterSourceSelSupport(handle, state);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCSetCommonCounterSource(DeviceHandle handle, uint32_t source)
try {
    return PRAVIK_DC_SetCommonCounterSource(handle, source);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCSetCommonCounterUrgentOnly(DeviceHandle handle, uint32_t on)
try {
    return PRAVIK_DC_SetCommonCounterUrgentOnly(handle, on);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult DCGetCommonCounterUrgentOnly(DeviceHandle handle, uint32_t* state)
try {
    return PRAVIK_DC_GetCommonCounterUrgentOnly(handle, state);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetClocks(DeviceHandle handle, uint32_t engineClock,
                                  uint32_t* engineClockOut, uint32_t memoryClock,
                                  uint32_t* memoryClockOut, uint32_t flags)
try {
    return PRAVIK_CLOCK_SetClocks(handle, engineClock, engineClockOut, memoryClock, memoryClockOut,
                                  flags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetClocks(DeviceHandle handle, uint32_t* engineClock, uint32_t* memoryClock,
                                  uint32_t flags)
try {
    return PRAVIK_CLOCK_GetClocks(handle, engineClock, memoryClock, flags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetDefaultClocks(DeviceHandle handle, uint32_t* engineClock,
                                         uint32_t* memoryClock)
try {
    return PRAVIK_CLOCK_GetDefaultClocks(handle, engineClock, memoryClock);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RealTimeClockInfo(DeviceHandle handle)
try {
    return PRAVIK_CLOCK_RealTimeClockInfo(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetRealTimeClockInfo(DeviceHandle handle, uint32_t* firstClock,
                                             uint32_t* secondClock, uint32_t argument)
try {
    return PRAVIK_CLOCK_GetRealTimeClockInfo(handle, firstClock, secondClock, argument);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetCGOutputClockDescription(DeviceHandle handle, uint32_t pin,
                                                    uint32_t clock, char* description)
try {
    return PRAVIK_CLOCK_GetCGOutputClockDescription(handle, pin, clock, description);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetClockCounter(DeviceHandle handle, char* name, uint32_t counterId,
                                        uint32_t* clock)
try {
    return PRAVIK_CLOCK_GetClockCounter(handle, name, counterId, clock);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetCGClockOuputPinControl(DeviceHandle handle, uint32_t pin, uint32_t clock)
try {
    return PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, pin, clock);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetDPMMonitorControl(DeviceHandle handle, uint32_t argument1,
                                             uint32_t argument2)
try {
    return PRAVIK_DPM_SetDPMMonitorControl(handle, argument1, argument2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetDPMMonitorStatus(DeviceHandle handle, uint32_t argument1,
                                            uint32_t argument2)
try {
    return PRAVIK_DPM_GetDPMMonitorStatus(handle, argument1, argument2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetUPLLVCO(DeviceHandle handle, uint32_t* vco)
try {
    return PRAVIK_QVX_GetUPLLVCO(handle, vco);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult UpdateUPLL(DeviceHandle handle, uint32_t updateAsic)
try {
    return PRAVIK_QVX_UpdateUPLL(handle, updateAsic);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetQVXCLK(DeviceHandle handle, uint32_t clock1, uint32_t* clock1Set,
                                  uint32_t clock2, uint32_t* clock2Set, uint32_t flags)
try {
    return PRAVIK_QVX_SetQVXCLK(handle, clock1, clock1Set, clock2, clock2Set, flags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetUPLLMaxVCO(DeviceHandle handle, uint32_t maxVco)
try {
    return PRAVIK_QVX_SetUPLLMaxVCO(handle, maxVco);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetUPLLMaxVCO(DeviceHandle handle, uint32_t* maxVco)
try {
    return PRAVIK_QVX_GetUPLLMaxVCO(handle, maxVco);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetQVXCLK(DeviceHandle handle, uint32_t* clock1, uint32_t* clock2)
try {
    return PRAVIK_QVX_GetQVXCLK(handle, clock1, clock2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetQVXClockGating(DeviceHandle handle, uint32_t gatingFlags)
try {
    return PRAVIK_QVX_SetQVXClockGating(handle, gatingFlags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetQVXClockGating(DeviceHandle handle, uint32_t* gatingFlags)
try {
    return PRAVIK_QVX_GetQVXClockGating(handle, gatingFlags);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetUPLLSpreadSpectrumStatus(DeviceHandle handle, uint32_t* status)
try {
    return PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetUPLLSpreadSpectrumStatus(DeviceHandle handle, uint32_t status)
try {
    return PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(handle, status);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SetUPLLSpreadSpectrum(DeviceHandle handle, uint32_t modulationKHz,
                                              double depthPercent)
try {
    return PRAVIK_QVX_SetUPLLSpreadSpectrum(handle, modulationKHz, depthPercent);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetUPLLSpreadSpectrum(DeviceHandle handle, uint32_t* modulationKHz,
                                              double* depthPercent)
try {
    return PRAVIK_QVX_GetUPLLSpreadSpectrum(handle, modulationKHz, depthPercent);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_GetVDDCListEntry(DeviceHandle handle, uint32_t index, uint32_t* value)
try {
    return PRAVIK_WM_GetVDDCListEntry(handle, index, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_GetVDDCListSize(DeviceHandle handle, uint32_t* size)
try {
    return PRAVIK_WM_GetVDDCListSize(handle, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_SetWattmodeMode(DeviceHandle handle, uint32_t mode)
try {
    return PRAVIK_WM_SetWattmodeMode(handle, mode);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_GetWattmodeMode(DeviceHandle handle, uint32_t* mode)
try {
    return PRAVIK_WM_GetWattmodeMode(handle, mode);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_QueryWattmodeMode(DeviceHandle handle, char* text, uint32_t textSize,
                                                uint32_t mode, uint16_t kind)
try {
    return PRAVIK_WM_QueryWattmodeMode(handle, text, textSize, mode, kind);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_GetWattmodeModeFromName(DeviceHandle handle, uint32_t* mode,
                                                      const char* name)
try {
    return PRAVIK_WM_GetWattmodeModeFromName(handle, mode, name);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_DumpWMTableForOverride(DeviceHandle handle)
try {
    return PRAVIK_WM_DumpWMTableForOverride(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_DumpWMTableToBinFile(DeviceHandle handle, const char* fileName)
try {
    return PRAVIK_WM_DumpWMTableToBinFile(handle, fileName);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_OverrideWMTable(DeviceHandle handle)
try {
    return PRAVIK_WM_OverrideWMTable(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_OverrideWMTableFromBinFile(DeviceHandle handle, const char* fileName)
try {
    return PRAVIK_WM_OverrideWMTableFromBinFile(handle, fileName);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_GetNumWMModes(DeviceHandle handle, uint32_t* count)
try {
    return PRAVIK_WM_GetNumWMModes(handle, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_QueryDPMStatus(DeviceHandle handle, char* report, uint32_t reportSize)
try {
    return PRAVIK_WM_QueryDPMStatusReport(handle, report, reportSize);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult WMLIB_SetClock(DeviceHandle handle, uint32_t stateId, uint32_t level)
try {
    return PRAVIK_WM_SetClock(handle, stateId, level);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult Display_GetDebugStatus(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    return PRAVIK_DISPLAY_GetDebugStatus(handle, item, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PCIE_GetDebugStatus(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    return PRAVIK_PCIE_GetDebugStatus(handle, item, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PCIE_SetDebugControl(DeviceHandle handle, uint32_t item, uint32_t value)
try {
    return PRAVIK_PCIE_SetDebugControl(handle, item, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult VIP_Init(DeviceHandle handle)
try {
    return PRAVIK_VIP_Init(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult VIP_RegRead(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                    uint32_t* value)
try {
    return PRAVIK_VIP_RegRead(handle, vipDevice, reg, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult VIP_RegWrite(DeviceHandle handle, uint32_t vipDevice, uint32_t reg,
                                     uint32_t value)
try {
    return PRAVIK_VIP_RegWrite(handle, vipDevice, reg, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ResetDevice(DeviceHandle handle, uint32_t branch, uint32_t blockMask)
try {
    return PRAVIK_RESET_ResetDevice(handle, branch, blockMask);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ResetGetControlBranchCount(DeviceHandle handle, uint32_t branch,
                                                   uint32_t* count)
try {
    return PRAVIK_RESET_GetControlBranchCount(handle, branch, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ResetGetControlBranchName(DeviceHandle handle, uint32_t branch,
                                                  uint32_t block, char* name)
try {
    return PRAVIK_RESET_GetControlBranchName(handle, branch, block, name);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ResetGetStatusCount(DeviceHandle handle, uint32_t branch, uint32_t* count)
try {
    return PRAVIK_RESET_GetStatusCount(handle, branch, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ResetGetStatus(DeviceHandle handle, uint32_t branch, uint32_t index,
                                       char* name, uint32_t* value)
try {
    return PRAVIK_RESET_GetStatus(handle, branch, index, name, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SIDGetNoOfFields(DeviceHandle handle, uint32_t* count)
try {
    return PRAVIK_SID_GetNoOfFields(handle, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SIDGetFieldName(DeviceHandle handle, uint32_t field, char* text,
                                        uint32_t size)
try {
    return PRAVIK_SID_GetFieldName(handle, field, text, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SIDGetFieldValue(DeviceHandle handle, uint32_t field, char* text,
                                         uint32_t size)
try {
    return PRAVIK_SID_GetFieldValue(handle, field, text, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SIDGetSerialIdDataSizeInBytes(DeviceHandle handle, uint32_t* size)
try {
    return PRAVIK_SID_GetSerialIdDataSizeInBytes(handle, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult SIDGetSerialIDData(DeviceHandle handle, uint32_t index, uint8_t* value)
try {
    return PRAVIK_SID_GetSerialIDData(handle, index, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RomSelect(DeviceHandle handle, uint32_t selector, uint32_t index)
try {
    return PRAVIK_ROM_Select(handle, selector, index);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RomGetInfoStr(DeviceHandle handle, uint32_t item, char* text)
try {
    return PRAVIK_ROM_GetInfoStr(handle, item, text);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RomGetInfoVal(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    return PRAVIK_ROM_GetInfoVal(handle, item, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RomRead(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                uint8_t* buffer)
try {
    return PRAVIK_ROM_Read(handle, offset, length, buffer);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RomErase(DeviceHandle handle, uint32_t offset, uint32_t* length)
try {
    return PRAVIK_ROM_Erase(handle, offset, length);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RomWrite(DeviceHandle handle, uint32_t offset, uint32_t* length,
                                 const uint8_t* buffer)
try {
    return PRAVIK_ROM_Write(handle, offset, length, buffer);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult RomMiscFunc(DeviceHandle handle, uint32_t function, uint32_t argument)
try {
    return PRAVIK_ROM_MiscFunc(handle, function, argument);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ReadEfuseByFile(DeviceHandle handle, const char* path,
                                        bool stopAtFirstMismatch)
try {
    return PRAVIK_ReadEfuseByFile(handle, path, stopAtFirstMismatch);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ReadEfuseByIndexFile(DeviceHandle handle, const char* path,
                                             bool stopAtFirstMismatch, bool secondFlag)
try {
    return PRAVIK_ReadEfuseByIndexFile(handle, path, stopAtFirstMismatch, secondFlag);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult ReadEfuseByIndex(DeviceHandle handle, uint32_t firstBit, uint32_t lastBit,
                                         uint32_t* value)
try {
    return PRAVIK_ReadEfuseByIndex(handle, firstBit, lastBit, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetBiosPN(DeviceHandle handle, char* text, uint32_t size)
try {
    return PRAVIK_GetBiosPN(handle, text, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetROMInfo(DeviceHandle handle, uint8_t* buffer, uint32_t count,
                                   uint16_t* vendorId, uint16_t* deviceId)
try {
    return PRAVIK_GetROMInfo(handle, buffer, count, vendorId, deviceId);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetShaderConfig(DeviceHandle handle, char* text, uint32_t size)
try {
    return PRAVIK_GetShaderConfig(handle, text, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetSIMDConfig(DeviceHandle handle, char* text, uint32_t size)
try {
    return PRAVIK_GetSIMDConfig(handle, text, size);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult GetLeakageID(DeviceHandle handle, uint32_t* leakageId,
                                     float* leakageCurrent)
try {
    return PRAVIK_GetLeakageID(handle, leakageId, leakageCurrent);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetChannel(DeviceHandle handle, char* text)
try {
    return PRAVIK_MC_GetChannel(handle, text);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetChannel(DeviceHandle handle, const char* text)
try {
    return PRAVIK_MC_SetChannel(handle, text);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                 uint32_t* adj2, uint32_t* adj3)
try {
    return PRAVIK_MC_GetAdj(handle, adj0, adj1, adj2, adj3);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetAdj(DeviceHandle handle, uint32_t* adj0, uint32_t* adj1,
                                 uint32_t* adj2, uint32_t* adj3)
try {
    return PRAVIK_MC_SetAdj(handle, adj0, adj1, adj2, adj3);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                  uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                  uint32_t* wdly5, uint32_t* wdly6)
try {
    return PRAVIK_MC_GetWdly(handle, wdly0, wdly1, wdly2, wdly3, wdly4, wdly5, wdly6);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetWdly(DeviceHandle handle, uint32_t* wdly0, uint32_t* wdly1,
                                  uint32_t* wdly2, uint32_t* wdly3, uint32_t* wdly4,
                                  uint32_t* wdly5, uint32_t* wdly6)
try {
    return PRAVIK_MC_SetWdly(handle, wdly0, wdly1, wdly2, wdly3, wdly4, wdly5, wdly6);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetTRxoffset(DeviceHandle handle, uint32_t* txOffset, uint32_t* rxOffset,
                                       uint32_t* offset2)
try {
    return PRAVIK_MC_GetTRxoffset(handle, txOffset, rxOffset, offset2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetTRxoffset(DeviceHandle handle, uint32_t* txOffset, uint32_t* rxOffset,
                                       uint32_t* offset2)
try {
    return PRAVIK_MC_SetTRxoffset(handle, txOffset, rxOffset, offset2);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetAutocal(DeviceHandle handle, uint32_t* autocal0, uint32_t* autocal1,
                                     uint32_t* autocal2, uint32_t* enable, uint32_t* extra)
try {
    return PRAVIK_MC_GetAutocal(handle, autocal0, autocal1, autocal2, enable, extra);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetAutocal(DeviceHandle handle, uint32_t autocal0, uint32_t autocal1,
                                     uint32_t autocal2, uint32_t* enable, uint32_t* extra)
try {
    return PRAVIK_MC_SetAutocal(handle, autocal0, autocal1, autocal2, enable, extra);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1)
try {
    return PRAVIK_MC_GetRcvdc(handle, rcvdc0, rcvdc1);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetRcvdc(DeviceHandle handle, uint32_t* rcvdc0, uint32_t* rcvdc1)
try {
    return PRAVIK_MC_SetRcvdc(handle, rcvdc0, rcvdc1);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                   uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4)
try {
    return PRAVIK_MC_GetDrvdc(handle, drvdc0, drvdc1, drvdc2, drvdc3, drvdc4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetDrvdc(DeviceHandle handle, uint32_t* drvdc0, uint32_t* drvdc1,
                                   uint32_t* drvdc2, uint32_t* drvdc3, uint32_t* drvdc4)
try {
    return PRAVIK_MC_SetDrvdc(handle, drvdc0, drvdc1, drvdc2, drvdc3, drvdc4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                 uint32_t* drv2, uint32_t* drv3, uint32_t* drv4)
try {
    return PRAVIK_MC_GetDrv(handle, drv0, drv1, drv2, drv3, drv4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetDrv(DeviceHandle handle, uint32_t* drv0, uint32_t* drv1,
                                 uint32_t* drv2, uint32_t* drv3, uint32_t* drv4)
try {
    return PRAVIK_MC_SetDrv(handle, drv0, drv1, drv2, drv3, drv4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                 uint32_t* str2, uint32_t* str3, uint32_t* str4)
try {
    return PRAVIK_MC_GetStr(handle, str0, str1, str2, str3, str4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetStr(DeviceHandle handle, uint32_t* str0, uint32_t* str1,
                                 uint32_t* str2, uint32_t* str3, uint32_t* str4)
try {
    return PRAVIK_MC_SetStr(handle, str0, str1, str2, str3, str4);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetTerm(DeviceHandle handle, uint32_t* dataTerm, uint32_t* strobeTerm)
try {
    return PRAVIK_MC_GetTerm(handle, dataTerm, strobeTerm);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetTerm(DeviceHandle handle, uint32_t* dataTerm, uint32_t* strobeTerm)
try {
    return PRAVIK_MC_SetTerm(handle, dataTerm, strobeTerm);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McDecodeDrv(DeviceHandle handle, uint32_t code, uint32_t* first,
                                    uint32_t* second)
try {
    return PRAVIK_MC_DecodeDrv(handle, code, first, second);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McDecodeTerm(DeviceHandle handle, uint32_t code, uint32_t* first,
                                     uint32_t* second)
try {
    return PRAVIK_MC_DecodeTerm(handle, code, first, second);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McReadReg(DeviceHandle handle, uint32_t offset, uint32_t* value)
try {
    return PRAVIK_MC_ReadReg(handle, offset, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McWriteReg(DeviceHandle handle, uint32_t offset, uint32_t value)
try {
    return PRAVIK_MC_WriteReg(handle, offset, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McRegOffToName(DeviceHandle handle, uint32_t offset, uint32_t instance,
                                       uint32_t flag, char* name)
try {
    return PRAVIK_MC_RegOffToName(handle, offset, instance, flag, name);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McRegNameToOff(DeviceHandle handle, const char* name, uint32_t* offset)
try {
    return PRAVIK_MC_RegNameToOff(handle, name, offset);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetRegList(DeviceHandle handle, uint32_t* offsets, uint32_t* instances,
                                     uint32_t includeAll, uint32_t* count)
try {
    return PRAVIK_MC_GetRegList(handle, offsets, instances, includeAll, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McReadRegList(DeviceHandle handle, const uint32_t* offsets,
                                      const uint32_t* instances, uint32_t flag, uint32_t* values,
                                      uint32_t* count)
try {
    return PRAVIK_MC_ReadRegList(handle, offsets, instances, flag, values, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McWriteRegList(DeviceHandle handle, const uint32_t* offsets,
                                       const uint32_t* instances, const uint32_t* values,
                                       uint32_t* count)
try {
    return PRAVIK_MC_WriteRegList(handle, offsets, instances, values, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McReadRegGroup(DeviceHandle handle, uint32_t offset, uint32_t* offsets,
                                       uint32_t* instances, uint32_t includeAll, uint32_t* values,
                                       uint32_t* count)
try {
    return PRAVIK_MC_ReadRegGroup(handle, offset, offsets, instances, includeAll, values, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McWriteRegGroup(DeviceHandle handle, uint32_t offset, uint32_t value,
                                        uint32_t* offsets, uint32_t* instances, uint32_t includeAll,
                                        uint32_t* count)
try {
    return PRAVIK_MC_WriteRegGroup(handle, offset, value, offsets, instances, includeAll, count);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McRegOffToGroupName(DeviceHandle handle, uint32_t offset, int32_t flag,
                                            char* name)
try {
    return PRAVIK_MC_RegOffToGroupName(handle, offset, flag, name);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McRegGroupNameToOff(DeviceHandle handle, const char* name, uint32_t* offset,
                                            uint32_t flag)
try {
    return PRAVIK_MC_RegGroupNameToOff(handle, name, offset, flag);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGetConfig(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    return PRAVIK_MC_GetConfig(handle, item, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetConfig(DeviceHandle handle, uint32_t item, uint32_t value)
try {
    return PRAVIK_MC_SetConfig(handle, item, value);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSyncMclkYclk(DeviceHandle handle)
try {
    return PRAVIK_MC_SyncMclkYclk(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McResetAsicDll(DeviceHandle handle)
try {
    return PRAVIK_MC_ResetAsicDll(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McHelp(DeviceHandle handle, uint32_t extended)
try {
    return PRAVIK_MC_Help(handle, extended);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McDisplaySettings(DeviceHandle handle)
try {
    return PRAVIK_MC_DisplaySettings(handle);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McSetVref(DeviceHandle handle, uint32_t mode, uint32_t* dqPercent,
                                  int32_t* dqOffset, uint32_t* qsPercent, int32_t* qsOffset)
try {
    return PRAVIK_MC_SetVref(handle, mode, dqPercent, dqOffset, qsPercent, qsOffset);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McGddr5Functions(DeviceHandle handle, uint32_t function, uint32_t* value,
                                         char* text)
try {
    return PRAVIK_MC_Gddr5Functions(handle, function, value, text);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult McMiscFunctions(DeviceHandle handle, uint32_t function, uint32_t* value,
                                        uint32_t* extra)
try {
    return PRAVIK_MC_MiscFunctions(handle, function, value, extra);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
