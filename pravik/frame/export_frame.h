#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/frame/pravik_types.h"
#include "pravik/frame/tool.h"

class CGraphicsDevice;

// The barrier of every export: its body is a function-try-block closed by this handler, e.g.
//     PRAVIK_API ExportResult PRAVIK_Name(uint32_t value)
//     try {
//         ...
//     }
//     PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
// An exception unwinding into a C caller ends its process, so whatever the body and its handler
// kind let through is reported (pravik::ReportEscapedException) and gives failure: 1, 3 where the
// export's handler kind gives 3, or 0 from the exports that return a value instead of a result.
#define PRAVIK_EXPORT_BARRIER(failure) \
    catch (...) { return pravik::ReportEscapedException(__func__, failure); }

// What every export that works on a device has in common.
namespace pravik {

// 0 for a success, 1 for a failure.
inline ExportResult ResultOf(bool succeeded)
{
    return succeeded ? PRAVIK_RESULT_OK : PRAVIK_RESULT_FAILED;
}

// The checks of every export are inline and their refusals, which log, out of line: an
// export's common path costs a compare and a branch a check.

// ActivateDevice's refusal: null, with a line for a handle other than 0.
[[gnu::cold]] CGraphicsDevice* RefuseHandle(DeviceHandle handle, const char* exportName);

// Resolves a caller's handle and makes its device the active device (which it stays after the
// export returns). Null for the NULL handle and for a handle that names no device, which is
// logged with the export's name; the export then returns 1. Nothing is thrown: a handle never
// issued, or issued before the device list was rebuilt, is refused like the NULL handle. An
// export that answers a NULL handle with its missing-control result tests for 0 first.
inline CGraphicsDevice* ActivateDevice(DeviceHandle handle, const char* exportName)
{
    // Before the tool is built no handle names a device.
    CTool* tool = CTool::IfBuilt();
    CGraphicsDevice* device = tool != nullptr ? tool->FindDeviceByHandle(handle) : nullptr;
    if (device == nullptr) [[unlikely]] {
        return RefuseHandle(handle, exportName);
    }
    tool->SetActiveDevice(device);
    return device;
}

// Runs body with the control the getter gives the handle's device: 1 without a device,
// noControl when the device has no such control.
template <class Control, class Body>
ExportResult WithControl(DeviceHandle handle, const char* exportName,
                         Control* (CGraphicsDevice::*getter)(), ExportResult noControl, Body&& body)
{
    CGraphicsDevice* device = ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    Control* control = (device->*getter)();
    if (control == nullptr) {
        return noControl;
    }
    return body(*control);
}

// A pointer argument of an export, under its name in the export's header.
struct PointerArgument {
    const char* name;
    const void* pointer;
};

// The refusal of an argument outside its range: an Error line
// "PRAVIK_ERROR : <export>() - <reason>". The export then returns 1 and touches nothing.
[[gnu::cold]] void RefuseArgument(const char* exportName, std::string_view reason);
// The same for a NULL pointer argument: "<name> is NULL".
[[gnu::cold]] void RefuseNullPointer(const char* exportName, const char* name);

// Whether every pointer argument is set. The first NULL one gets an Error line
// "PRAVIK_ERROR : <export>() - <name> is NULL"; the export then returns its failure result and
// writes nothing. Exports check their pointers first, before the handle and the numbers.
inline bool PointersSet(const char* exportName, std::initializer_list<PointerArgument> arguments)
{
    for (const PointerArgument& argument : arguments) {
        if (argument.pointer == nullptr) [[unlikely]] {
            RefuseNullPointer(exportName, argument.name);
            return false;
        }
    }
    return true;
}

// A floating-point argument of an export, under its name in the export's header.
struct NumberArgument {
    const char* name;
    double value;
};
// The refusal of a number that is not finite: "<name> <value> is no finite number".
[[gnu::cold]] void RefuseNonFinite(const char* exportName, const NumberArgument& argument);

// Whether every floating-point argument is a finite number. The first NaN or infinity is
// refused as above; the export then returns its failure result and reaches nothing. An export
// that takes a double checks it here unless a range of its own already refuses these.
inline bool NumbersFinite(const char* exportName, std::initializer_list<NumberArgument> arguments)
{
    for (const NumberArgument& argument : arguments) {
        if (!std::isfinite(argument.value)) [[unlikely]] {
            RefuseNonFinite(exportName, argument);
            return false;
        }
    }
    return true;
}

// Whether a caller's text buffer of size bytes holds a text: a size of 0 is refused as above,
// "a buffer of size 0 holds no text".
inline bool TextBufferHasRoom(const char* exportName, std::uint32_t size)
{
    if (size == 0) [[unlikely]] {
        RefuseArgument(exportName, "a buffer of size 0 holds no text");
        return false;
    }
    return true;
}

// The room an export gives a control that writes a text of no stated size.
inline constexpr std::uint32_t kControlTextBytes = 256;

// Runs query (bool(char* room)) with room of the export's own and copies the text it wrote to
// buffer, cut to limit bytes with its terminator; false, with nothing written, when it fails.
template <class Query>
bool CopyQueriedText(Query&& query, char* buffer, std::uint32_t limit)
{
    std::array<char, kControlTextBytes> text{};
    if (!query(text.data())) {
        return false;
    }
    text.back() = '\0';
    CopyTerminatedText(text.data(), buffer, limit);
    return true;
}

// The largest voltage whose millivolts fit the 16-bit levels the controls program.
inline constexpr double kHighestVolts = 65.535;
[[gnu::cold]] void RefuseVolts(const char* exportName, double volts);

// Whether a caller's voltage is one the controls can take: a number from 0 to 65.535 V (whose
// millivolts fit 16 bits); another is refused as above, "volts <v> is no voltage from 0 to
// 65.535 V".
inline bool VoltsInRange(const char* exportName, double volts)
{
    if (volts >= 0.0 && volts <= kHighestVolts) [[likely]] {
        return true;
    }
    RefuseVolts(exportName, volts);
    return false;
}

// A text a control writes into a buffer of the size it is given, read into room of its own
// (at most 64 KB, whatever the caller's size) and cut for the caller's buffer of size bytes
// only when query succeeded: 0, else 1 with the buffer untouched. size must not be 0.
template <class Query>
ExportResult QueriedText(char* text, std::uint32_t size, Query&& query)
{
    constexpr std::uint32_t kTextRoom = 0x10000;
    const std::uint32_t room = std::min(size, kTextRoom);
    std::vector<char> read(room, '\0');
    if (!query(read.data(), room)) {
        return PRAVIK_RESULT_FAILED;
    }
    read.back() = '\0';
    CopyTextToBuffer(read.data(), text, size);
    return PRAVIK_RESULT_OK;
}

[[gnu::cold]] void RefusePciLocation(const char* exportName, std::uint32_t bus,
                                     std::uint32_t device, std::uint32_t function);

// Whether bus, device and function name a PCI location (bus 0 to 255, device 0 to 31,
// function 0 to 7); a refused one is logged as above.
inline bool PciLocationInRange(const char* exportName, std::uint32_t bus, std::uint32_t device,
                               std::uint32_t function)
{
    constexpr std::uint32_t kLastBus = 255;
    constexpr std::uint32_t kLastDevice = 31;
    constexpr std::uint32_t kLastFunction = 7;
    if (bus <= kLastBus && device <= kLastDevice && function <= kLastFunction) [[likely]] {
        return true;
    }
    RefusePciLocation(exportName, bus, device, function);
    return false;
}

// Reports the exception being handled in the export named: an Error line "PRAVIK_ERROR : "
// followed by the text, which also becomes the last error message. The text is the name, "() : "
// and what() of a std::exception, or "unknown exception" for anything else. Returns failure and
// throws nothing; call it only inside a handler.
std::uint32_t ReportEscapedException(const char* exportName, std::uint32_t failure) noexcept;
// The same for an export without a result: PRAVIK_EXPORT_BARRIER(pravik::kNoResult).
struct NoResult {};
inline constexpr NoResult kNoResult{};
inline void ReportEscapedException(const char* exportName, NoResult) noexcept
{
    ReportEscapedException(exportName, 0u);
}

// The exception boundaries of the exports, by kind. Each runs body (which returns the
// export's result) and turns what it throws into the export's failure result. No boundary of a
// kind covers ActivateDevice (only the barrier does): it starts after the active device is set.

// One line on the stream, text followed by what(), for a std::exception; the stream is taken
// when the exception is caught, at the verbosity the body left.
template <class Body>
ExportResult CatchStdException(LogStream (*stream)(), std::string_view text, ExportResult failure,
                               Body&& body)
{
    try {
        return body();
    } catch (const std::exception& error) {
        stream() << text << error.what() << std::endl;
        return failure;
    }
}

// Kind A: a std::exception gives an Error line, text and what(), and 1.
template <class Body>
ExportResult HandleKindA(std::string_view text, Body&& body)
{
    return CatchStdException(&Error, text, PRAVIK_RESULT_FAILED, body);
}

// Kind B: what() alone on the Error stream for a std::exception; anything else is silent, or,
// when unknownErrorName is given, logs "Unknown error in <name>()". Both give 1.
template <class Body>
ExportResult HandleKindB(Body&& body, const char* unknownErrorName = nullptr)
{
    try {
        return CatchStdException(&Error, "", PRAVIK_RESULT_FAILED, body);
    } catch (...) {
        if (unknownErrorName != nullptr) {
            Error() << "Unknown error in " << unknownErrorName << "()" << std::endl;
        }
        return PRAVIK_RESULT_FAILED;
    }
}

// Kind C: anything thrown gives 1, silently.
template <class Body>
ExportResult HandleKindC(Body&& body)
{
    try {
        return body();
    } catch (...) {
        return PRAVIK_RESULT_FAILED;
    }
}

// Kind D: as kind A, on the Warning stream.
template <class Body>
ExportResult HandleKindD(std::string_view text, Body&& body)
{
    return CatchStdException(&Warning, text, PRAVIK_RESULT_FAILED, body);
}

// Kind E: a Debug line, text (which names the offending id) and what(); failure is 1, or 3
// where the export documents it.
template <class Body>
ExportResult HandleKindE(std::string_view text, ExportResult failure, Body&& body)
{
    return CatchStdException(&Debug, text, failure, body);
}

// Kind F: anything thrown gives the export's own Error line, without what(), and 1.
template <class Body>
ExportResult HandleKindF(std::string_view text, Body&& body)
{
    try {
        return body();
    } catch (...) {
        Error() << text << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
}

// Kind G: as kind A around one protected call, after which the export goes on. True when the
// call completed.
template <class Body>
bool HandleKindG(std::string_view text, Body&& body)
{
    const ExportResult result = CatchStdException(&Error, text, PRAVIK_RESULT_FAILED, [&] {
        body();
        return PRAVIK_RESULT_OK;
    });
    return result == PRAVIK_RESULT_OK;
}

}  // namespace pravik
