/*
 * Works a thermal controller through register reads and clear-and-set changes, taking each
 * register, access route and field position from the layout the caller passes in. The install step
 * builds both task tables, then fills the temperature, stop and fan slots of hwMgr; the mask,
 * range and reading helpers do the register work with the same kind of layout. Nothing is
 * remembered here between calls: the thresholds and masks live in the hardware, the slots in
 * hwMgr.
 */
#include "pravik/powerstate/common/thermal/apu_thermal.h"

#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "apu_thermal";

enum { kFieldBits = 0xFF, kHighestRequest = 255000 };

void ApuThermal_MaskInterrupts(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout)
{
    ZYM_ChangeRegisterBy(hwMgr, layout->controlAccess, layout->control, 0,
                         ApuThermal_HighInterruptMask);
    ZYM_ChangeRegisterBy(hwMgr, layout->controlAccess, layout->control, 0,
                         ApuThermal_LowInterruptMask);
}

void ApuThermal_UnmaskInterrupts(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout)
{
    if (layout->unmaskOneByOne) {
        ZYM_ChangeRegisterBy(hwMgr, layout->controlAccess, layout->control,
                             ApuThermal_HighInterruptMask, 0);
        /* The unmaskSet bits travel with this second write, so they are set only after bit 24 has
           been cleared. */
        ZYM_ChangeRegisterBy(hwMgr, layout->controlAccess, layout->control,
                             ApuThermal_LowInterruptMask, layout->unmaskSet);
        return;
    }
    ZYM_ChangeRegisterBy(hwMgr, layout->controlAccess, layout->control,
                         ApuThermal_HighInterruptMask | ApuThermal_LowInterruptMask,
                         layout->unmaskSet);
}

static void WriteThreshold(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout, uint32_t shift,
                           int32_t temperature)
{
    const int32_t fitted =
        temperature > ApuThermal_HighestThreshold ? ApuThermal_HighestThreshold : temperature;
    /* Whole degrees only: 85900 gives 85 + 49 = 134. The limit of 206000 gives 206 + 49 = 255, the
       last value that fits; 207 degrees would give 256, a bit outside the field cleared below. */
    const uint32_t field = (uint32_t)(fitted / 1000 + ApuThermal_Offset);
    ZYM_ChangeRegisterBy(hwMgr, layout->controlAccess, layout->control, kFieldBits << shift,
                         field << shift);
}

WM_Result ApuThermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout,
                                         const WM_TemperatureRange* range)
{
    const int32_t minimum = range->minTemperature < 0 ? 0 : range->minTemperature;
    const int32_t maximum =
        range->maxTemperature > kHighestRequest ? kHighestRequest : range->maxTemperature;
    /* Compared after the clamps, so a range wholly below zero, such as -10000 to -5000, becomes 0
       to -5000 and is refused. A range of 210000 to 220000 passes, and WriteThreshold then brings
       both ends down to 206000. */
    if (maximum < minimum) {
        WM_AssertionFailed("(maxTemperature >= minTemperature)",
                           "Minimum temperature is higher than maximum temperature.", kModule,
                           __LINE__, __func__);
        return WM_Result_BadInput;
    }
    WriteThreshold(hwMgr, layout, layout->highShift, maximum);
    WriteThreshold(hwMgr, layout, layout->lowShift, minimum);
    return WM_Result_OK;
}

int32_t ApuThermal_Temperature(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout)
{
    const uint32_t reading =
        ZYM_ReadRegisterBy(hwMgr, layout->temperatureAccess, layout->temperature) >>
            layout->temperatureShift &
        kFieldBits;
    /* The cast comes before the subtraction because an unsigned difference would wrap: a reading
       of 40 must give -9000. */
    return ((int32_t)reading - ApuThermal_Offset) * 1000;
}

static WM_Result NoFan(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_Failed;
}

static WM_Result NoFanInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info)
{
    (void)info;
    return NoFan(hwMgr);
}

static WM_Result NoFanValue(ZYM_HwMgr* hwMgr, uint32_t* value)
{
    (void)value;
    return NoFan(hwMgr);
}

static WM_Result NoFanSetting(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)value;
    return NoFan(hwMgr);
}

static WM_Result NothingToDo(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

/* The failing entries leave their output arguments unwritten, so a caller has to look at the
   result before using the value. */
static const ZYM_HwMgrFunctions kNoFanFunctions = {
    .getFanSpeedInfo = NoFanInfo,
    .getFanSpeedPercent = NoFanValue,
    .getFanSpeedRPM = NoFanValue,
    .setFanSpeedPercent = NoFanSetting,
    .setFanSpeedRPM = NoFanSetting,
    .resetFanSpeedToDefault = NothingToDo,
    .uninitializeThermalController = NothingToDo,
};

void ApuThermal_InstallNoFanSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kNoFanFunctions);
}

WM_Result ApuThermal_FollowPolicy(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout,
                                  uint32_t policyOff,
                                  void (*change)(ZYM_HwMgr*, const ApuThermal_Layout*))
{
    if (policyOff == 0) {
        change(hwMgr, layout);
    }
    return WM_Result_OK;
}

WM_Result ApuThermal_Install(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* table,
                             ZYM_OutValueSlot getTemperature, ZYM_Slot stop)
{
    /* One table serves as both the start and the range table. When building fails, the function
       slots are still as they were. */
    const WM_Result result = WM_ThermalController_BuildTables(hwMgr, table, table);
    if (result != WM_Result_OK) {
        return result;
    }
    hwMgr->functions.getTemperature = getTemperature;
    hwMgr->functions.stopThermalController = stop;
    /* kNoFanFunctions has no entry for the two slots just filled, and this order relies on the
       install leaving such slots alone. */
    ApuThermal_InstallNoFanSlots(hwMgr);
    return WM_Result_OK;
}
