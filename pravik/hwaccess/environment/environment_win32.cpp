#include "pravik/hwaccess/environment/environment_win32.h"

#include "pravik/platform/clock.h"

CEnvironmentWin32::CEnvironmentWin32()
    : m_CounterFrequency(static_cast<std::int64_t>(pravik::platform::PerformanceFrequency())),
      m_pYadx(std::make_unique<CYadxWrapper>())
{
}

CEnvironmentWin32::~CEnvironmentWin32()
{
    FreeEscapeLibrary();
}

void CEnvironmentWin32::Sleep(std::uint32_t milliseconds)
{
    pravik::platform::Sleep(milliseconds);
}

// Sleeps away whole milliseconds, then waits the rest on the platform's counter, so that waits
// of a few microseconds are honoured without waiting for a scheduler tick.
void CEnvironmentWin32::MicroSecondDelay(std::uint32_t microseconds)
{
    if (m_CounterFrequency == 0) {
        Sleep((microseconds + 999u) / 1000u);
        return;
    }
    if (microseconds > 1000) {
        Sleep(microseconds / 1000u);
        microseconds %= 1000u;
    }
    pravik::platform::Delay(microseconds);
}

bool CEnvironmentWin32::EnableULPS(std::uint8_t /*bus*/, std::uint8_t /*device*/,
                                   std::uint8_t /*function*/, std::uint32_t /*value*/)
{
    return false;
}
