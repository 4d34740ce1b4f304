#include "pravik/families/tezlin/tezlin_clock_observation_control.h"

#include <cstring>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr const char* kClassName = "CTezlinClockObservationControl";
constexpr std::size_t kNameWidth = 27;

struct ClockEntry {
    const char* name;
    bool measurable;
};
constexpr ClockEntry kClocks[] = {
    {"LCLK", true},   {"DIV1PLLCLK", false}, {"VCO8", true},     {"VCO4", true},
    {"SAMCLK", true}, {"ACLK", true},        {"DPREFCLK", true}, {"DISPCLK", true},
    {"ECLK", true},   {"VCLK", true},        {"DCLK", true},     {"SCLK", true},
};
constexpr std::uint32_t kFirstCount = 0xC0500404;

// LCLK and SCLK on the dedicated counter, with its source select.
constexpr std::uint32_t kLclk = 0;
constexpr std::uint32_t kSclk = 11;
constexpr std::uint32_t kLclkSource = 4;
constexpr std::uint32_t kSclkSource = 5;

constexpr std::uint32_t kDedicatedCounter = 0xC020003C;
constexpr std::uint32_t kKeptBits = 0xFFFF0000;
constexpr std::uint32_t kArmedBits = 0xFF00;
constexpr std::uint32_t kStartBit = 1u << 15;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kStopReads = 100000000;
constexpr std::uint64_t kCountPerHundred = 127;

constexpr std::uint32_t kGeneralControl = 0xC0500400;
constexpr std::uint32_t kCountEnable = 1u << 0;
constexpr std::uint32_t kPeriodBits = 0xFFFE;
constexpr std::uint32_t kPeriod = 100u << 1;
constexpr std::uint32_t kCountDelayMicroseconds = 1;

void LogUnsupported(const char* operation, std::uint32_t counterId)
{
    Error() << kClassName << "::" << operation << "() - counter ID = " << std::dec << counterId
            << " not supported." << std::endl;
}

}  // namespace

CTezlinClockObservationControl::CTezlinClockObservationControl(CGraphicsDevice* device)
    : CClockObservationControl(device)
{
    std::uint32_t index = 0;
    for (const ClockEntry& clock : kClocks) {
        std::string name(clock.name);
        name.resize(kNameWidth, ' ');
        m_clocks.push_back({std::move(name), index, kFirstCount + 4 * index, clock.measurable});
        ++index;
    }
}

std::uint32_t CTezlinClockObservationControl::GetClockCounterCount()
{
    return static_cast<std::uint32_t>(m_clocks.size());
}

const CTezlinClockObservationControl::ObservedClock* CTezlinClockObservationControl::Find(
    std::uint32_t counterId, const char* operation) const
{
    const std::uint32_t id = counterId & 0xFFFF;
    if (id >= m_clocks.size()) {
        LogUnsupported(operation, id);
        return nullptr;
    }
    return &m_clocks[id];
}

bool CTezlinClockObservationControl::GetClockCounterName(std::uint32_t counterId, char* name)
{
    const ObservedClock* clock = Find(counterId, "GetClockCounterName");
    if (clock == nullptr) {
        return false;
    }
    std::memcpy(name, clock->name.c_str(), clock->name.size() + 1);
    return true;
}

bool CTezlinClockObservationControl::GetClockMeasured(std::uint32_t counterId,
                                                      std::uint32_t* measured)
{
    const ObservedClock* clock = Find(counterId, "GetClockMeasured");
    if (clock == nullptr) {
        return false;
    }
    if (clock->index == kLclk) {
        return MeasureOnDedicatedCounter(kLclkSource, measured);
    }
    if (clock->index == kSclk) {
        return MeasureOnDedicatedCounter(kSclkSource, measured);
    }
    return MeasureOnGeneralCounter(*clock, measured);
}

// Armed with the source and bits 15:8 set, started by clearing bit 15; done once two reads in a
// row give the same count. 127 counts stand for 100 units of 10 kHz.
bool CTezlinClockObservationControl::MeasureOnDedicatedCounter(std::uint32_t source,
                                                               std::uint32_t* measured)
{
    const std::uint32_t armed =
        (m_pDevice->SMUINDConfigRegRead32(kDedicatedCounter) & kKeptBits) | kArmedBits | source;
    m_pDevice->SMUINDConfigRegWrite32(kDedicatedCounter, armed);
    m_pDevice->SMUINDConfigRegWrite32(
        kDedicatedCounter, m_pDevice->SMUINDConfigRegRead32(kDedicatedCounter) & ~kStartBit);
    std::uint32_t count = m_pDevice->SMUINDConfigRegRead32(kDedicatedCounter) >> kCountShift;
    for (std::uint32_t reads = 0;; ++reads) {
        if (reads == kStopReads) {
            Error() << kClassName
                    << "::GetClockMeasured() - timeout while waiting for counter to stop."
                    << std::endl;
            return false;
        }
        const std::uint32_t next =
            m_pDevice->SMUINDConfigRegRead32(kDedicatedCounter) >> kCountShift;
        if (next == count) {
            break;
        }
        count = next;
    }
    *measured = static_cast<std::uint32_t>(std::uint64_t{count} * 100 / kCountPerHundred);
    return true;
}

// Counting runs for a microsecond with the period set to 100; the count is the clock itself.
bool CTezlinClockObservationControl::MeasureOnGeneralCounter(const ObservedClock& clock,
                                                             std::uint32_t* measured)
{
    std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(kGeneralControl);
    if ((control & kPeriodBits) != kPeriod) {
        control = (control & ~kPeriodBits) | kPeriod;
    }
    m_pDevice->SMUINDConfigRegWrite32(kGeneralControl, control | kCountEnable);
    m_pDevice->MicroSecondDelay(kCountDelayMicroseconds);
    std::uint32_t count = 0;
    if (clock.measurable) {
        count = m_pDevice->SMUINDConfigRegRead32(clock.counterRegister);
    } else {
        LogUnsupported("GetClockMeasured", clock.index);
    }
    m_pDevice->SMUINDConfigRegWrite32(kGeneralControl, control & ~kCountEnable);
    if (!clock.measurable) {
        return false;
    }
    *measured = count;
    return true;
}
