// Exports of a device's clocks: the engine and memory clock pair and the clocks by id through
// the clock control, clock observation through its control, and the clocks the device
// measures itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "pravik/base/text_copy.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_clock.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kLastClockInfoItem = 18;
constexpr std::uint32_t kLastOutputPin = 4;
constexpr double kHighestDivider = 512.0;

// The operations of one clock id; status is null for the ids without one.
struct ClockOperations {
    std::uint32_t (CClockControl::*query)();
    bool (CClockControl::*set)(std::uint32_t, ClockFlags);
    bool (CClockControl::*get)(std::uint32_t*);
    bool (CClockControl::*getDivider)(std::uint32_t*, double*);
    bool (CClockControl::*setDivider)(double, bool);
    std::uint32_t (CClockControl::*status)();
};

#define PRAVIK_CLOCK_ID(DOMAIN, STATUS)                                                          \
    ClockOperations                                                                              \
    {                                                                                            \
        &CClockControl::Query##DOMAIN, &CClockControl::Set##DOMAIN, &CClockControl::Get##DOMAIN, \
            &CClockControl::Get##DOMAIN##Divider, &CClockControl::Set##DOMAIN##Divider, STATUS   \
    }
#define PRAVIK_CLOCK_ID_WITH_STATUS(DOMAIN) \
    PRAVIK_CLOCK_ID(DOMAIN, &CClockControl::Get##DOMAIN##Status)

// The clocks by id; the ids do not follow the order of the control's operations.
constexpr std::array<ClockOperations, 16> kClockIds = {
    PRAVIK_CLOCK_ID_WITH_STATUS(SCLK),          PRAVIK_CLOCK_ID_WITH_STATUS(MCLK),
    PRAVIK_CLOCK_ID_WITH_STATUS(LCLK),          PRAVIK_CLOCK_ID_WITH_STATUS(NCLK),
    PRAVIK_CLOCK_ID_WITH_STATUS(DCLK),          PRAVIK_CLOCK_ID_WITH_STATUS(VCLK),
    PRAVIK_CLOCK_ID_WITH_STATUS(ECLK),          PRAVIK_CLOCK_ID_WITH_STATUS(ACLK),
    PRAVIK_CLOCK_ID_WITH_STATUS(SAMCLK),        PRAVIK_CLOCK_ID_WITH_STATUS(DISPCLK),
    PRAVIK_CLOCK_ID_WITH_STATUS(DPREFCLK),      PRAVIK_CLOCK_ID(REFCLK, nullptr),
    PRAVIK_CLOCK_ID(MAINPLLCLK, nullptr),       PRAVIK_CLOCK_ID(DEEPSLEEPSCLK, nullptr),
    PRAVIK_CLOCK_ID(SHALLOWSLEEPSCLK, nullptr), PRAVIK_CLOCK_ID(CLOCK15, nullptr),
};

#undef PRAVIK_CLOCK_ID_WITH_STATUS
#undef PRAVIK_CLOCK_ID

// The operations of a clock id; null for an id outside the table.
const ClockOperations* ClockOf(std::uint32_t clockId)
{
    return clockId < kClockIds.size() ? &kClockIds[clockId] : nullptr;
}

// The bits of PRAVIK_CLOCK_SetClocks's flag word and the option byte each sets.
struct FlagByte {
    std::uint32_t bit;
    std::uint8_t ClockFlags::*option;
};

constexpr FlagByte kSetClocksFlags[] = {
    {PRAVIK_CLOCK_USE_NEAREST, &ClockFlags::UseNearest},
    {PRAVIK_CLOCK_RESTORE, &ClockFlags::RestoreClocks},
    {0x02000000, &ClockFlags::FamilyFlag2},
    {0x00400000, &ClockFlags::FamilyFlag4},
    {PRAVIK_CLOCK_MEMORY_BIT_26, &ClockFlags::MemClockFlag26},
    {PRAVIK_CLOCK_MEMORY_BIT_28, &ClockFlags::MemClockFlag28},
    {PRAVIK_CLOCK_KEEP_DISPLAYS_ON, &ClockFlags::KeepDisplaysOn},
};

ClockFlags SetClocksOptions(std::uint32_t flags)
{
    ClockFlags options;
    for (const FlagByte& each : kSetClocksFlags) {
        if ((flags & each.bit) != 0) {
            options.*each.option = 1;
        }
    }
    return options;
}

bool UseNearest(std::uint32_t flags)
{
    return (flags & PRAVIK_CLOCK_USE_NEAREST) != 0;
}

// A bit of the exported capability mask, set when any of the control's bits is.
struct CapabilityBit {
    std::uint8_t controlBits;
    std::uint32_t exported;
};

constexpr CapabilityBit kCapabilityBits[] = {
    {0x01, PRAVIK_CLOCK_CAP_READ},
    {0x02, PRAVIK_CLOCK_CAP_SET},
    {0x03, PRAVIK_CLOCK_CAP_ACCESS},
    {0x04, 0x020},
    {0x08, 0x040},
    {0x20, 0x080},
    {0x40, 0x100},
    {0x80, 0x200},
};

std::uint32_t ExportedCapabilities(std::uint8_t controlBits)
{
    std::uint32_t capabilities = 0;
    for (const CapabilityBit& each : kCapabilityBits) {
        if ((controlBits & each.controlBits) != 0) {
            capabilities |= each.exported;
        }
    }
    return capabilities;
}

// A status kind's answer from the clock's status byte.
struct StatusAnswer {
    ExportResult result;
    std::uint32_t value;
};

StatusAnswer AnswerStatusKind(std::uint32_t kind, std::uint8_t status)
{
    const auto bit = [status](unsigned number) { return ((status >> number) & 1u) != 0; };
    switch (kind) {
    case 0:
        if (bit(0)) {
            return {PRAVIK_RESULT_OK, 0};
        }
        return bit(1) ? StatusAnswer{PRAVIK_RESULT_OK, 1} : StatusAnswer{PRAVIK_RESULT_FAILED, 0};
    case 1:
        return {PRAVIK_RESULT_OK, bit(2) ? 1u : 0u};
    case 2:
        return {PRAVIK_RESULT_OK, bit(3) ? 0u : 1u};
    case 3:
        return {PRAVIK_RESULT_OK, bit(4) ? 1u : 0u};
    default:
        return {PRAVIK_RESULT_NOT_SUPPORTED, 0};
    }
}

// A clock of 0 is what a control answers when none of its ways of reading gave one.
constexpr bool IsClock(std::uint32_t clock)
{
    return clock != 0;
}

template <class Body>
ExportResult WithClockControl(DeviceHandle handle, const char* exportName, ExportResult noControl,
                              Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetClockControl, noControl,
                               body);
}

// The operations of the clock id for body; 3 for an id outside the table.
template <class Body>
ExportResult WithClockId(DeviceHandle handle, const char* exportName, std::uint32_t clockId,
                         Body&& body)
{
    return WithClockControl(
        handle, exportName, PRAVIK_RESULT_NOT_SUPPORTED, [&](CClockControl& control) {
            const ClockOperations* clock = ClockOf(clockId);
            return clock != nullptr ? body(control, *clock) : PRAVIK_RESULT_NOT_SUPPORTED;
        });
}

template <class Body>
ExportResult WithObservationControl(DeviceHandle handle, const char* exportName, Body&& body)
{
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetClockObservationControl,
                               PRAVIK_RESULT_NOT_SUPPORTED, body);
}

// A divider the families can take: a number from 0 to the highest; others refused with a line.
bool DividerInRange(const char* exportName, double divider)
{
    if (divider >= 0.0 && divider <= kHighestDivider) {
        return true;
    }
    std::ostringstream reason;
    reason << "divider " << divider << " is no divider from 0 to " << kHighestDivider;
    pravik::RefuseArgument(exportName, reason.str());
    return false;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_CLOCK_SetClocks(DeviceHandle handle, uint32_t engineClock,
                                               uint32_t* engineClockOut, uint32_t memoryClock,
                                               uint32_t* memoryClockOut, uint32_t flags)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_SetClocks", {{"engineClockOut", engineClockOut},
                                                        {"memoryClockOut", memoryClockOut}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithClockControl(handle, "PRAVIK_CLOCK_SetClocks", PRAVIK_RESULT_FAILED,
                            [&](CClockControl& control) {
                                std::uint32_t engine = 0;
                                std::uint32_t memory = 0;
                                if (!control.SetClocks(engineClock, &engine, memoryClock, &memory,
                                                       SetClocksOptions(flags))) {
                                    return PRAVIK_RESULT_FAILED;
                                }
                                *engineClockOut = engine;
                                *memoryClockOut = memory;
                                return PRAVIK_RESULT_OK;
                            });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetClocks(DeviceHandle handle, uint32_t* engineClock,
                                               uint32_t* memoryClock, uint32_t /*flags*/)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetClocks",
                             {{"engineClock", engineClock}, {"memoryClock", memoryClock}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithClockControl(handle, "PRAVIK_CLOCK_GetClocks", PRAVIK_RESULT_FAILED,
                            [&](CClockControl& control) {
                                std::uint32_t engine = 0;
                                std::uint32_t memory = 0;
                                if (!control.GetClocks(&engine, &memory, ClockGetFlags{1})) {
                                    return PRAVIK_RESULT_FAILED;
                                }
                                *engineClock = engine;
                                *memoryClock = memory;
                                return ResultOf(IsClock(engine) || IsClock(memory));
                            });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetDefaultClocks(DeviceHandle handle, uint32_t* engineClock,
                                                      uint32_t* memoryClock)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetDefaultClocks",
                             {{"engineClock", engineClock}, {"memoryClock", memoryClock}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithClockControl(handle, "PRAVIK_CLOCK_GetDefaultClocks", PRAVIK_RESULT_FAILED,
                            [&](CClockControl& control) {
                                std::uint32_t engine = 0;
                                std::uint32_t memory = 0;
                                if (!control.GetDefaultClocks(&engine, &memory)) {
                                    return PRAVIK_RESULT_FAILED;
                                }
                                *engineClock = engine;
                                *memoryClock = memory;
                                return PRAVIK_RESULT_OK;
                            });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_QueryClock(DeviceHandle handle, uint32_t clockId,
                                                uint32_t* capabilities)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_QueryClock", {{"capabilities", capabilities}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithClockId(handle, "PRAVIK_CLOCK_QueryClock", clockId,
                       [&](CClockControl& control, const ClockOperations& clock) {
                           *capabilities = ExportedCapabilities(
                               static_cast<std::uint8_t>((control.*clock.query)()));
                           return PRAVIK_RESULT_OK;
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetClock(DeviceHandle handle, uint32_t clockId, uint32_t clock,
                                              uint32_t flags)
try {
    return WithClockId(handle, "PRAVIK_CLOCK_SetClock", clockId,
                       [&](CClockControl& control, const ClockOperations& operations) {
                           ClockFlags options;
                           options.UseNearest = UseNearest(flags) ? 1 : 0;
                           return ResultOf((control.*operations.set)(clock, options));
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetClock(DeviceHandle handle, uint32_t clockId,
                                              uint32_t* clock)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetClock", {{"clock", clock}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithClockId(handle, "PRAVIK_CLOCK_GetClock", clockId,
                       [&](CClockControl& control, const ClockOperations& operations) {
                           std::uint32_t value = 0;
                           if (!(control.*operations.get)(&value)) {
                               return PRAVIK_RESULT_FAILED;
                           }
                           *clock = value;
                           return ResultOf(IsClock(value));
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockDivider(DeviceHandle handle, uint32_t clockId,
                                                     uint32_t* dividerCode, double* divider)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetClockDivider",
                             {{"dividerCode", dividerCode}, {"divider", divider}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithClockId(handle, "PRAVIK_CLOCK_GetClockDivider", clockId,
                       [&](CClockControl& control, const ClockOperations& operations) {
                           std::uint32_t code = 0;
                           double value = 0.0;
                           if (!(control.*operations.getDivider)(&code, &value)) {
                               return PRAVIK_RESULT_FAILED;
                           }
                           // A divider above the highest is given back but fails; one that is not a
                           // number is passed on as read.
                           *dividerCode = code;
                           *divider = value;
                           return ResultOf(!(value > kHighestDivider));
                       });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetClockDivider(DeviceHandle handle, uint32_t clockId,
                                                     double divider, uint32_t flags)
try {
    if (!DividerInRange("PRAVIK_CLOCK_SetClockDivider", divider)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithClockId(
        handle, "PRAVIK_CLOCK_SetClockDivider", clockId,
        [&](CClockControl& control, const ClockOperations& operations) {
            return ResultOf((control.*operations.setDivider)(divider, UseNearest(flags)));
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockStatus(DeviceHandle handle, uint32_t clockId,
                                                    uint32_t kind, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetClockStatus", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    // With a clock control the value is 0 before the id is looked at.
    return WithClockControl(handle, "PRAVIK_CLOCK_GetClockStatus", PRAVIK_RESULT_NOT_SUPPORTED,
                            [&](CClockControl& control) {
                                *value = 0;
                                const ClockOperations* clock = ClockOf(clockId);
                                if (clock == nullptr || clock->status == nullptr) {
                                    return PRAVIK_RESULT_NOT_SUPPORTED;
                                }
                                const StatusAnswer answer = AnswerStatusKind(
                                    kind, static_cast<std::uint8_t>((control.*clock->status)()));
                                *value = answer.value;
                                return answer.result;
                            });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_QueryClockInfo(DeviceHandle handle, uint32_t item)
try {
    return WithClockControl(handle, "PRAVIK_CLOCK_QueryClockInfo", PRAVIK_RESULT_NOT_SUPPORTED,
                            [&](CClockControl& control) {
                                return item <= kLastClockInfoItem && control.QueryClockInfo(item)
                                           ? PRAVIK_RESULT_OK
                                           : PRAVIK_RESULT_NOT_SUPPORTED;
                            });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockInfo(DeviceHandle handle, uint32_t item, double* value,
                                                  uint32_t argument1, uint32_t argument2)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetClockInfo", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    const ExportResult queried = PRAVIK_CLOCK_QueryClockInfo(handle, item);
    if (queried != PRAVIK_RESULT_OK) {
        return queried;
    }
    return WithClockControl(handle, "PRAVIK_CLOCK_GetClockInfo", PRAVIK_RESULT_NOT_SUPPORTED,
                            [&](CClockControl& control) {
                                double read = 0.0;
                                if (!control.GetClockInfo(item, &read, argument1, argument2)) {
                                    return PRAVIK_RESULT_NOT_SUPPORTED;
                                }
                                *value = read;
                                return PRAVIK_RESULT_OK;
                            });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetCGPerfMonitorControl(DeviceHandle handle,
                                                             uint32_t argument1, uint32_t argument2)
try {
    return WithClockControl(
        handle, "PRAVIK_CLOCK_SetCGPerfMonitorControl", PRAVIK_RESULT_FAILED,
        [&](CClockControl& control) {
            return ResultOf(control.SetCGPerfMonitorControl(argument1, argument2));
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetCGPerfMonitorStatus(DeviceHandle /*handle*/)
try {
    return PRAVIK_RESULT_FAILED;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_QueryCapability(DeviceHandle handle, uint32_t capability)
try {
    return WithObservationControl(
        handle, "PRAVIK_CLOCK_QueryCapability", [&](CClockObservationControl& control) {
            switch (capability) {
            case 0:
            case 1:
                return PRAVIK_RESULT_OK;
            case 2:
                return control.QueryCapability() ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED;
            default:
                return PRAVIK_RESULT_FAILED;
            }
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_SetCGClockOutputPinControl(DeviceHandle handle, uint32_t pin,
                                                                uint32_t clock)
try {
    return WithObservationControl(
        handle, "PRAVIK_CLOCK_SetCGClockOutputPinControl", [&](CClockObservationControl& control) {
            return ResultOf(pin <= kLastOutputPin &&
                            control.SetCGClockOutputPinControl(pin, clock));
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetCGOutputClockDescription(DeviceHandle handle, uint32_t pin,
                                                                 uint32_t clock, char* description)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetCGOutputClockDescription",
                             {{"description", description}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithObservationControl(
        handle, "PRAVIK_CLOCK_GetCGOutputClockDescription", [&](CClockObservationControl& control) {
            std::string text;
            if (pin > kLastOutputPin || !control.GetCGOutputClockDescription(pin, clock, text)) {
                return PRAVIK_RESULT_FAILED;
            }
            pravik::CopyTerminatedText(text, description, PRAVIK_CLOCK_TEXT_SIZE);
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_RealTimeClockInfo(DeviceHandle handle)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_CLOCK_RealTimeClockInfo");
    return ResultOf(device != nullptr && device->IsRealTimeClockSupported());
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetRealTimeClockInfo(DeviceHandle handle, uint32_t* firstClock,
                                                          uint32_t* secondClock, uint32_t argument)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetRealTimeClockInfo",
                             {{"firstClock", firstClock}, {"secondClock", secondClock}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_CLOCK_GetRealTimeClockInfo");
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    if (device == nullptr || !device->GetRealTimeClockInfo(&first, &second, argument)) {
        return PRAVIK_RESULT_FAILED;
    }
    *firstClock = first;
    *secondClock = second;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockCounter(DeviceHandle handle, char* name,
                                                     uint32_t counterId, uint32_t* clock)
try {
    if (!pravik::PointersSet("PRAVIK_CLOCK_GetClockCounter", {{"name", name}, {"clock", clock}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_CLOCK_GetClockCounter");
    std::array<char, PRAVIK_CLOCK_TEXT_SIZE> counterName{};
    std::uint32_t value = 0;
    if (device == nullptr || !device->GetClockFromCounter(counterName.data(), counterId, &value)) {
        return PRAVIK_RESULT_FAILED;
    }
    const auto end = std::find(counterName.begin(), counterName.end(), '\0');
    pravik::CopyTerminatedText(std::string_view(counterName.data(), end - counterName.begin()),
                               name, PRAVIK_CLOCK_TEXT_SIZE);
    *clock = value;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
