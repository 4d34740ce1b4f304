#include "pravik/platform/clock.h"

#include "pravik/platform/backend.h"

namespace pravik::platform {

std::uint64_t PerformanceCounter()
{
    return ActiveBackend().Clock().PerformanceCounter();
}

std::uint64_t PerformanceFrequency()
{
    return ActiveBackend().Clock().PerformanceFrequency();
}

std::uint32_t TickCount()
{
    return ActiveBackend().Clock().TickCount();
}

void Sleep(std::uint32_t milliseconds)
{
    ActiveBackend().Clock().Sleep(milliseconds);
}

void Delay(std::uint32_t microseconds)
{
    ActiveBackend().Clock().Delay(microseconds);
}

}  // namespace pravik::platform
