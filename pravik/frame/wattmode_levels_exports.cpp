// Exports that apply power states: a power-state table level's clocks and voltages in the
// safe order, clocks and voltages written into every level of the table, and the
// power-management control's power level.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/power_management_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_voltage.h"
#include "pravik/frame/pravik_wattmode_levels.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kFirstLeakageIndex = 0xFF01;
constexpr std::uint32_t kLastLeakageIndex = 0xFF04;
constexpr double kMillivoltsPerVolt = 1000.0;
constexpr std::uint32_t kVDDCRail = 0;
constexpr std::uint32_t kVDDCIRail = 1;
constexpr std::uint32_t kVDDNBRail = 4;
constexpr std::uint32_t kAutomaticMethod = 0;
constexpr std::uint32_t kHardwareMethod = 1;
constexpr std::uint32_t kVIDMethod = 2;
constexpr std::uint32_t kVDDNBWriteFlags = 1;
constexpr std::uint32_t kWriteVDDC = 0x4;
constexpr std::uint32_t kWriteVDDCI = 0x8;
constexpr std::uint32_t kWritePCIEGen = 0x10;
constexpr std::uint32_t kSetPowerLevel = 0;
constexpr std::uint32_t kCurrentPowerLevel = 1;

// What a level of a state asks for: clocks in 10 kHz, table voltages in millivolts (VDDC may
// be a leakage index), VDDNB in volts.
struct LevelTargets {
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    std::uint32_t vddc = 0;
    std::uint32_t vddci = 0;
    double vddnb = 0.0;
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
};

// The APU families whose power-state table gives a VDDNB.
bool SuppliesVDDNB(CGraphicsDevice& device)
{
    return pravik::IsGlentDevice(&device) || pravik::IsHobrinDevice(&device) ||
           pravik::IsRuxonDevice(&device) || pravik::IsRuxonAltDevice(&device) ||
           pravik::IsCalvikDevice(&device);
}

LevelTargets ReadTargets(CGraphicsDevice& device, CWattmodeTable& table, std::uint32_t state,
                         std::uint32_t level)
{
    LevelTargets targets;
    if (SuppliesVDDNB(device)) {
        targets.vddnb = table.GetVDDNB(state, level);
    }
    targets.engine = table.GetEngineClock(state, level);
    targets.memory = table.GetMemoryClock(state, level);
    targets.vddc = table.GetVDDC(state, level);
    targets.vddci = table.GetVDDCI(state, level);
    targets.vclk = table.GetVCLK(state);
    targets.dclk = table.GetDCLK(state);
    Debug() << "WMLIB_SetClock" << std::endl;
    Debug() << std::dec << "eng = " << targets.engine << std::endl;
    Debug() << "mem = " << targets.memory << std::endl;
    Debug() << "vddc = " << targets.vddc << std::endl;
    Debug() << "vddci = " << targets.vddci << std::endl;
    Debug() << "vddnb = " << targets.vddnb << std::endl;
    Debug() << "vclk = " << targets.vclk << std::endl;
    Debug() << "dclk = " << targets.dclk << std::endl;
    return targets;
}

// The rail's present voltage through the voltage export; none, with the warning, when it
// cannot be read.
std::optional<double> PresentVoltage(DeviceHandle handle, std::uint32_t rail, std::uint32_t method,
                                     const char* railName)
{
    double volts = 0.0;
    std::uint32_t used = 0;
    if (PRAVIK_VCTF_GetVoltage(handle, &volts, rail, method, &used) == PRAVIK_RESULT_OK) {
        return volts;
    }
    Warning() << "PRAVIK_WM_SetClock() - Failed to retrieve current " << railName
              << " level via VANTABIOS method. Assuming voltage change not "
                 "allowed."
              << std::endl;
    return std::nullopt;
}

// A voltage change and a clock change in the safe order: the voltage first when it rises, the
// clocks first when it does not. A step that fails ends it with false before the other runs,
// so raised clocks never run on a voltage that was not raised, and a voltage is never lowered
// under clocks that were not lowered.
bool ApplyInSafeOrder(bool raising, const std::function<bool()>& setVoltage,
                      const std::function<bool()>& setClocks)
{
    return raising ? setVoltage() && setClocks() : setClocks() && setVoltage();
}

// The engine and memory clocks through the device's clock control, if it has one.
bool SetTableClocks(CGraphicsDevice& device, std::uint32_t engine, std::uint32_t memory)
{
    CClockControl* clocks = device.GetClockControl();
    if (clocks == nullptr) {
        return true;
    }
    std::uint32_t engineSet = 0;
    std::uint32_t memorySet = 0;
    if (clocks->SetClocks(engine, &engineSet, memory, &memorySet, ClockFlags{})) {
        return true;
    }
    Error() << "PRAVIK_WM_SetClock() - Failed to set engine and memory clocks!!" << std::endl;
    return false;
}

bool SetVDDCStage(CGraphicsDevice& device, CVoltageControl& vid, const LevelTargets& targets,
                  double vddc, double present)
{
    // A VDDCI the control does not serve is left to the board.
    const bool withVDDCI = targets.vddci != 0 && vid.VDDCISupported;
    const auto setVoltage = [&] {
        const bool set =
            vid.SetVDDC(vddc) && (!withVDDCI || vid.SetVDDCI(targets.vddci / kMillivoltsPerVolt));
        if (!set) {
            Error() << "PRAVIK_WM_SetClock() - Failed to set VDDC/VDDCI!!" << std::endl;
        }
        return set;
    };
    return ApplyInSafeOrder(vddc > present, setVoltage,
                            [&] { return SetTableClocks(device, targets.engine, targets.memory); });
}

bool SetVDDNBStage(CGraphicsDevice& device, CVoltageControl& voltage, const LevelTargets& targets,
                   double present)
{
    const auto setVoltage = [&] {
        if (voltage.SetVDDNB(targets.vddnb, kVDDNBWriteFlags)) {
            return true;
        }
        Error() << "PRAVIK_WM_SetClock() - Failed to set VDDNB!!" << std::endl;
        return false;
    };
    return ApplyInSafeOrder(targets.vddnb > present, setVoltage,
                            [&] { return SetTableClocks(device, targets.engine, 0); });
}

ExportResult SetDecoderClocks(CGraphicsDevice& device, const LevelTargets& targets)
{
    if (targets.vclk == 0 || targets.dclk == 0) {
        return PRAVIK_RESULT_OK;
    }
    if (CQVXPLLControl* pll = device.GetQVXPLLControl()) {
        std::uint32_t vclkSet = 0;
        std::uint32_t dclkSet = 0;
        if (!pll->SetClocks(targets.vclk, &vclkSet, targets.dclk, &dclkSet, 0)) {
            Error() << "PRAVIK_WM_SetClock() - Failed to set QVX clocks!!" << std::endl;
            return PRAVIK_RESULT_FAILED;
        }
        return PRAVIK_RESULT_OK;
    }
    CClockControl* clocks = device.GetClockControl();
    if (clocks == nullptr) {
        Error() << "PRAVIK_WM_SetClock() - Failed to find method to set QVX clocks!!" << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    if (!clocks->SetVCLK(targets.vclk, ClockFlags{})) {
        Error() << "PRAVIK_WM_SetClock() - Failed to set QVX VCLK!!" << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    if (!clocks->SetDCLK(targets.dclk, ClockFlags{})) {
        Error() << "PRAVIK_WM_SetClock() - Failed to set QVX DCLK!!" << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    return PRAVIK_RESULT_OK;
}

// The VDDC target in volts: the table's millivolts, or the VID control's voltage of a leakage
// index; none when an index has no VID control to give it.
std::optional<double> VDDCTarget(CGraphicsDevice& device, std::uint32_t vddc)
{
    if (vddc < kFirstLeakageIndex || vddc > kLastLeakageIndex) {
        return vddc / kMillivoltsPerVolt;
    }
    CVoltageControl* vid = device.GetVIDVoltageControl();
    if (vid == nullptr) {
        return std::nullopt;
    }
    const double volts = vid->GetLeakageVDDC(vddc);
    Debug() << "vddc real = " << volts << std::endl;
    return volts;
}

ExportResult SetClock(DeviceHandle handle, CGraphicsDevice& device, CWattmodeTable& table,
                      std::uint32_t state, std::uint32_t level)
{
    const LevelTargets targets = ReadTargets(device, table, state, level);
    if (CQVXPLLControl* pll = device.GetQVXPLLControl(); pll != nullptr && !pll->TurnOffUPLL()) {
        Error() << "PRAVIK_WM_SetClock() - Failed to turn off UPLL!!" << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    const std::optional<double> vddc = VDDCTarget(device, targets.vddc);
    if (!vddc) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::optional<double> presentVDDC = PresentVoltage(handle, kVDDCRail, kVIDMethod, "VDDC");
    const std::optional<double> presentVDDNB =
        PresentVoltage(handle, kVDDNBRail, kHardwareMethod, "VDDNB");
    CVoltageControl* vid = device.GetVIDVoltageControl();
    if (presentVDDC && vid != nullptr &&
        !SetVDDCStage(device, *vid, targets, *vddc, *presentVDDC)) {
        return PRAVIK_RESULT_FAILED;
    }
    // A family whose table gives no VDDNB has no target: 0 V is never asked for.
    CVoltageControl* voltage = device.GetVoltageControl();
    if (presentVDDNB && voltage != nullptr && SuppliesVDDNB(device) &&
        !SetVDDNBStage(device, *voltage, targets, *presentVDDNB)) {
        return PRAVIK_RESULT_FAILED;
    }
    return SetDecoderClocks(device, targets);
}

// A voltage the table is given in whole millivolts, truncated.
std::uint16_t TableMillivolts(double volts)
{
    return static_cast<std::uint16_t>(volts * kMillivoltsPerVolt);
}

// The rail's voltage after the change, 0.0 when it cannot be read.
double VoltageAfter(DeviceHandle handle, std::uint32_t rail)
{
    double volts = 0.0;
    std::uint32_t used = 0;
    return PRAVIK_VCTF_GetVoltage(handle, &volts, rail, kAutomaticMethod, &used) == PRAVIK_RESULT_OK
               ? volts
               : 0.0;
}

bool VoltageCapabilityAnswers(DeviceHandle handle)
{
    std::uint32_t capability = 0;
    return PRAVIK_VCTF_QueryVoltageCap(handle, kVDDCRail, kAutomaticMethod, &capability) ==
               PRAVIK_RESULT_OK ||
           PRAVIK_VCTF_QueryVoltageCap(handle, kVDDCRail, kAutomaticMethod, &capability) ==
               PRAVIK_RESULT_OK;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_WM_SetClock(DeviceHandle handle, uint32_t stateId, uint32_t level)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_SetClock");
    CWattmodeTable* table = device != nullptr ? device->GetWattmodeTable() : nullptr;
    if (table == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return SetClock(handle, *device, *table, stateId, level);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_SetClocksVoltages(DeviceHandle handle, uint32_t engineClock,
                                                    uint32_t* engineClockSet, uint32_t memoryClock,
                                                    uint32_t* memoryClockSet, double vddc,
                                                    double* vddcRead, double vddci,
                                                    double* vddciRead, uint32_t pcieGen,
                                                    uint32_t /*reserved*/, uint32_t flags)
try {
    if (!pravik::PointersSet("PRAVIK_WM_SetClocksVoltages", {{"engineClockSet", engineClockSet},
                                                             {"memoryClockSet", memoryClockSet},
                                                             {"vddcRead", vddcRead},
                                                             {"vddciRead", vddciRead}}) ||
        ((flags & kWriteVDDC) != 0 && !pravik::VoltsInRange("PRAVIK_WM_SetClocksVoltages", vddc)) ||
        ((flags & kWriteVDDCI) != 0 &&
         !pravik::VoltsInRange("PRAVIK_WM_SetClocksVoltages", vddci)) ||
        !pravik::NumbersFinite("PRAVIK_WM_SetClocksVoltages", {{"vddc", vddc}, {"vddci", vddci}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_SetClocksVoltages");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_WM_SetClocksVoltages() - using WM override method" << std::endl;
    CWattmodeTable* table = device->GetWattmodeTable();
    CClockControl* clocks = device->GetClockControl();
    if (table == nullptr || clocks == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    ClockFlags options;
    if ((flags & (kWriteVDDC | kWriteVDDCI)) != 0) {
        if ((flags & kWriteVDDC) != 0) {
            table->SetVDDCAll(TableMillivolts(vddc));
        }
        if ((flags & kWriteVDDCI) != 0) {
            table->SetVDDCIAll(TableMillivolts(vddci));
        }
        options.FamilyFlag2 = 1;
    }
    if ((flags & kWritePCIEGen) != 0) {
        table->SetPCIEGenAll(pcieGen);
        options.FamilyFlag3 = 1;
    }
    options.UseDriverClocks = 1;
    std::uint32_t engineSet = 0;
    std::uint32_t memorySet = 0;
    if (!clocks->SetClocks(engineClock, &engineSet, memoryClock, &memorySet, options)) {
        return PRAVIK_RESULT_FAILED;
    }
    *engineClockSet = engineSet;
    *memoryClockSet = memorySet;
    const bool readable = VoltageCapabilityAnswers(handle);
    *vddcRead = readable ? VoltageAfter(handle, kVDDCRail) : 0.0;
    *vddciRead = readable ? VoltageAfter(handle, kVDDCIRail) : 0.0;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_SetPowerLevel(DeviceHandle handle, uint32_t level)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_WM_SetPowerLevel");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_WM_SetPowerLevel() - using WM override method" << std::endl;
    CPowerManagementControl* control = device->GetPowerManagementControl();
    return ResultOf(control != nullptr && control->SetPowerLevel(level));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_WM_GetPowerLevel(DeviceHandle handle, uint32_t* level,
                                                uint32_t which)
try {
    if (!pravik::PointersSet("PRAVIK_WM_GetPowerLevel", {{"level", level}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::WithControl(
        handle, "PRAVIK_WM_GetPowerLevel", &CGraphicsDevice::GetPowerManagementControl,
        PRAVIK_RESULT_FAILED, [&](CPowerManagementControl& control) {
            std::uint32_t read = 0;
            const bool got = (which == kSetPowerLevel && control.GetPowerLevel(&read)) ||
                             (which == kCurrentPowerLevel && control.GetCurrentPowerLevel(&read));
            if (!got) {
                return PRAVIK_RESULT_FAILED;
            }
            *level = read;
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
