#include "pravik/powerstate/common/clock_info.h"

enum {
    kEngineClockLow = 0,
    kEngineClockHigh = 2,
    kMemoryClockLow = 3,
    kMemoryClockHigh = 5,
    kVddc = 6,
    kVddci = 8,
    kFlags = 12
};

static uint32_t Clock(const WM_TableView* clockInfo, uint32_t low, uint32_t high)
{
    return (uint32_t)WM_ViewByte(clockInfo, high) << 16 | WM_ViewWord(clockInfo, low);
}

void ZYM_ReadClockInfo(const WM_TableView* clockInfo, ZYM_ClockInfo* info)
{
    info->engineClock = Clock(clockInfo, kEngineClockLow, kEngineClockHigh);
    info->memoryClock = Clock(clockInfo, kMemoryClockLow, kMemoryClockHigh);
    info->vddc = WM_ViewWord(clockInfo, kVddc);
    info->vddci = WM_ViewWord(clockInfo, kVddci);
    info->flags = WM_ViewDword(clockInfo, kFlags);
}
