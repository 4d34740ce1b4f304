/*
 * Turns the thermal controller record into the SMC's fan table and copies it to SMC RAM.
 * ZYM_UploadSmcFanTable reads the 100 % duty and refuses input the arithmetic cannot use; only
 * then does BuildFanTable fill a stack buffer, which goes out through the target's copy function.
 * The target supplies what differs between back ends, while layout and rounding are common.
 */
#include "pravik/powerstate/common/thermal/smc_fan_table.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "smc_fan_table";

static void PutWord(uint8_t* bytes, uint32_t offset, uint32_t value)
{
    bytes[offset] = (uint8_t)(value >> 8);
    bytes[offset + 1] = (uint8_t)value;
}

static uint32_t Slope(int32_t pwmFrom, int32_t pwmTo, int32_t tFrom, int32_t tTo, uint32_t duty100)
{
    /* Duty steps per degree in sixteenths, rounded to nearest. From 3000 to 6000 over 4000 to 8000
       with duty100 255: 12240000 / 4000 = 3060, and (3060 + 50) / 100 = 31. tTo must lie above
       tFrom. */
    return (uint32_t)(((pwmTo - pwmFrom) * (int32_t)duty100 * 16 / (tTo - tFrom) + 50) / 100);
}

/* The 36 bytes of the SMC fan table, big-endian. */
static void BuildFanTable(ZYM_HwMgr* hwMgr, uint32_t duty100, const ZYM_SmcFanTableTarget* target,
                          uint8_t* table)
{
    const ZYM_ThermalController* fan = &hwMgr->thermalController;
    /* The second term rounds to nearest: 3000 * 255 / 10000 is 76, the doubled quotient 153 is
       odd, so the duty is 77. */
    const uint32_t minimumDuty =
        fan->pwmMin * duty100 / 10000 + ((fan->pwmMin * duty100 * 2 / 10000) & 1u);
    const uint32_t slope1 = Slope(fan->pwmMin, fan->pwmMed, fan->tMin, fan->tMed, duty100);
    const uint32_t slope2 = Slope(fan->pwmMed, fan->pwmHigh, fan->tMed, fan->tHigh, duty100);
    const uint32_t cycle = target->referenceClock(hwMgr) * fan->fanControlCycleDelay / 1600;
    /* Bytes 0, 1, 22 to 27 and 35 are not written below and go out as zero. */
    KIVO_ZeroMemory(hwMgr->pKIVO, table, ZYM_SmcFanTableSize);
    PutWord(table, 2, (fan->tMin + 50u) / 100);
    PutWord(table, 4, (fan->tMed + 50u) / 100);
    PutWord(table, 6, target->highPoint);
    PutWord(table, 8, slope1);
    PutWord(table, 10, slope2);
    PutWord(table, 12, minimumDuty);
    PutWord(table, 14, 1);
    PutWord(table, 16, fan->tHyst);
    PutWord(table, 18, 1);
    PutWord(table, 20, 5);
    /* PutWord keeps only the low 16 bits, so the cycle takes two words, high one first. */
    PutWord(table, 28, cycle >> 16);
    PutWord(table, 30, cycle);
    PutWord(table, 32, duty100);
    table[34] = target->byte34;
}

WM_Result ZYM_UploadSmcFanTable(ZYM_HwMgr* hwMgr, const ZYM_SmcFanTableTarget* target)
{
    const ZYM_ThermalController* fan = &hwMgr->thermalController;
    const uint32_t duty100 =
        ZYM_ReadRegisterBy(hwMgr, target->access, target->duty100Register) & 0xFFu;
    uint8_t table[ZYM_SmcFanTableSize];
    if (target->start == 0) {
        WM_WARN("FALSE", "Fan table is missing from the firmware. Using hardware fan control.");
        return WM_Result_Failed;
    }
    if (duty100 == 0) {
        WM_WARN("(0 != duty100)",
                "Could not determine 100% PWM settings. Using hardware fan control.");
        return WM_Result_Failed;
    }
    /* Equal neighbours would make Slope divide by zero. */
    if (fan->tMed <= fan->tMin || fan->tHigh <= fan->tMed) {
        WM_WARN("(tMin < tMed) && (tMed < tHigh)",
                "The fan table's temperatures do not rise. Using hardware fan control.");
        return WM_Result_Failed;
    }
    BuildFanTable(hwMgr, duty100, target, table);
    if (target->copy(hwMgr, target->start, table, ZYM_SmcFanTableSize, target->limit) !=
        WM_Result_OK) {
        WM_WARN("FALSE", "Failed to load fan table to the SMC.");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}
