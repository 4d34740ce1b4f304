#include "pravik/families/gorvale/gv_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"

CGVClockControl::CGVClockControl(CGraphicsDevice* device)
    : CTamselClockControl(device, "CGVClockControl",
                          Departures{.dpmOnNeedsDriverClocks = true,
                                     .editInBootMode = true,
                                     .keepPCIEGen = true,
                                     .editsDecide = false,
                                     .dpmStatusFields = 5})
{
}

bool CGVClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                ClockGetFlags flags)
{
    Debug() << "CGVClockControl::GetClocks - getting VANTABIOS clocks" << std::endl;
    *engineClock = 0;
    *memoryClock = 0;
    return CVANTABIOSClockControl::GetClocks(engineClock, memoryClock, flags);
}
