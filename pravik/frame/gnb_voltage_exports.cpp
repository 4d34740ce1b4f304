// Exports of the north-bridge (GNB) voltage of APU devices, through the device's hardware
// voltage control.
#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_gnb_voltage.h"

namespace {

using pravik::ResultOf;

// Both limits are inclusive. Reads take clients 0 to 9 and writes only 0 to 3, so client 5 can be
// read but not set.
constexpr std::uint32_t kLastReadClient = 9;
constexpr std::uint32_t kLastWriteClient = 3;
// Bits of the flags word, shared by the request read and the request write. The first alone is 1,
// the second alone 2, both together 3.
constexpr std::uint32_t kFirstRequestFlag = 1u << 0;
constexpr std::uint32_t kSecondRequestFlag = 1u << 1;

// Ends in a separator because the handler appends what() directly after it.
std::string UnexpectedText(const char* exportName)
{
    return std::string(exportName) + "() - unexcepted exception : ";
}

// Runs body with the hardware voltage control under handler kind A, which starts once the
// device is active; 3 without the control.
template <class Body>
ExportResult WithVoltageHandled(DeviceHandle handle, const char* exportName,
                                const std::string& handlerText, Body&& body)
{
    // Activation stays outside the handler, so an exception from it goes to the export's barrier,
    // which also sets the last error message. The handler below only logs.
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    // The getter runs inside the handler, so a std::exception from it is logged with handlerText
    // and gives 1, just like one from body.
    return pravik::HandleKindA(handlerText, [&] {
        CVoltageControl* control = device->GetVoltageControl();
        return control != nullptr ? body(*control) : PRAVIK_RESULT_NOT_SUPPORTED;
    });
}

// The usual way in: one name serves both the handle refusal and the handler's text. That text is
// built on each call, even if nothing throws, and the temporary outlives the view the handler
// takes of it because it lasts until the call returns.
template <class Body>
ExportResult WithVoltage(DeviceHandle handle, const char* exportName, Body&& body)
{
    return WithVoltageHandled(handle, exportName, UnexpectedText(exportName), body);
}

// The same with the handler starting after the getter.
template <class Body>
ExportResult WithFetchedVoltage(DeviceHandle handle, const char* exportName, Body&& body)
{
    // An exception from the getter passes the handler here and reaches the barrier. The result is
    // still 1, but the line has the barrier's form and the last error message changes.
    return pravik::WithControl(handle, exportName, &CGraphicsDevice::GetVoltageControl,
                               PRAVIK_RESULT_NOT_SUPPORTED, [&](CVoltageControl& control) {
                                   return pravik::HandleKindA(UnexpectedText(exportName),
                                                              [&] { return body(control); });
                               });
}

// A level operation behind the 2-bit VID gate: 3 when the control has no 2-bit VIDs.
template <class Operation>
ExportResult GatedLevel(CVoltageControl& control, Operation&& operation)
{
    // The gate comes before the operation, so without 2-bit VIDs nothing is read or programmed. A
    // caller can tell this 3 from the 1 of an operation that ran and returned false.
    if (!control.GNBVoltage2BitVIDSupported()) {
        return PRAVIK_RESULT_NOT_SUPPORTED;
    }
    return ResultOf(operation());
}

// Takes the name to log separately from the export's own, since the request read logs under
// another name. The id is unsigned, so one comparison covers the range.
bool ClientInRange(const char* loggedName, std::uint32_t client, std::uint32_t lastClient)
{
    if (client <= lastClient) {
        return true;
    }
    // The id is logged as a signed decimal, so a caller's 0xFFFFFFFF reads as -1.
    Error() << loggedName << "() - client id = " << std::dec << static_cast<std::int32_t>(client)
            << " invalid" << std::endl;
    return false;
}

}  // namespace

// Gives 0 when the control's flag is set, 1 when it is clear and 3 when the device has no voltage
// control. A refused handle also gives 1, so 1 alone doesn't prove that the voltage is
// unsupported.
PRAVIK_API ExportResult PRAVIK_VCTF_QueryGNBVoltageSupport(DeviceHandle handle)
try {
    return WithVoltage(handle, "PRAVIK_VCTF_QueryGNBVoltageSupport",
                       [](CVoltageControl& control) { return ResultOf(control.VDDNBSupported); });
}
// Takes what kind A lets through: exceptions not derived from std::exception, and anything thrown
// while activating the device or building the handler's text.
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageRequest(DeviceHandle handle, uint32_t client,
                                                         double* volts, uint32_t* vid,
                                                         uint32_t* flags)
try {
    // Checked before the handle, so a NULL pointer leaves the active device as it was. With
    // several NULL, only the first in this order is logged.
    if (!pravik::PointersSet("PRAVIK_VCTF_GetGNBVoltageRequest",
                             {{"volts", volts}, {"vid", vid}, {"flags", flags}})) {
        return PRAVIK_RESULT_FAILED;
    }
    // The lines of this export name it as the older request read.
    return WithVoltageHandled(
        handle, "PRAVIK_VCTF_GetGNBVoltageRequest", UnexpectedText("PRAVIK_VCTF_GetVoltageRequest"),
        [&](CVoltageControl& control) {
            // Runs once the control is found, so a bad client on a device without one gives 3, not
            // 1, and the device has become active either way. A refused client leaves all three
            // outputs untouched, flags included.
            if (!ClientInRange("PRAVIK_VCTF_GetVoltageRequest", client, kLastReadClient)) {
                return PRAVIK_RESULT_FAILED;
            }
            // The control writes into locals, so a failed read leaves the caller's volts and vid
            // unchanged and only flags is cleared.
            double requested = 0.0;
            std::uint32_t code = 0;
            bool first = false;
            bool second = false;
            *flags = 0;  // also what a refused request leaves
            if (!control.GetGNBVoltageRequest(client, &code, &requested, &first, &second)) {
                return PRAVIK_RESULT_FAILED;
            }
            *volts = requested;
            *vid = code;
            *flags = (first ? kFirstRequestFlag : 0) | (second ? kSecondRequestFlag : 0);
            return PRAVIK_RESULT_OK;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_SetGNBVoltageRequest(DeviceHandle handle, uint32_t client,
                                                         uint32_t vid, uint32_t flags)
try {
    return WithVoltage(handle, "PRAVIK_VCTF_SetGNBVoltageRequest", [&](CVoltageControl& control) {
        // The write limit is lower than that of the read: client 4 is refused here but accepted
        // there.
        if (!ClientInRange("PRAVIK_VCTF_SetGNBVoltageRequest", client, kLastWriteClient)) {
            return PRAVIK_RESULT_FAILED;
        }
        // Bits other than the two flags are dropped: flags of 6 passes 0 for the first and true
        // for the second. The vid goes to the control unchecked.
        return ResultOf(control.SetGNBVoltageRequest(client, vid, flags & kFirstRequestFlag,
                                                     (flags & kSecondRequestFlag) != 0));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageLevel(DeviceHandle handle, uint32_t level,
                                                       double* volts)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetGNBVoltageLevel", {{"volts", volts}})) {
        return PRAVIK_RESULT_FAILED;
    }
    // Written before the handle is resolved, so a call with a refused handle leaves this line too.
    Debug() << "PRAVIK_VCTF_GetGNBVoltageLevel() - vid = " << std::dec << level << std::endl;
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_GetGNBVoltageLevel");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    // Spelled out instead of using WithVoltage so that the control's address can be logged before
    // the null test; a missing control therefore shows in the log as well.
    return pravik::HandleKindA(UnexpectedText("PRAVIK_VCTF_GetGNBVoltageLevel"), [&] {
        CVoltageControl* control = device->GetVoltageControl();
        Debug() << "PRAVIK_VCTF_GetGNBVoltageLevel() - pvoltageControl = "
                << static_cast<const void*>(control) << std::endl;
        if (control == nullptr) {
            return PRAVIK_RESULT_NOT_SUPPORTED;
        }
        return GatedLevel(*control, [&] {
            // The caller's volts is written only after a successful read; a closed gate or a
            // failed read leaves it alone.
            double read = 0.0;
            if (!control->GetGNBVoltageLevel(level, &read)) {
                return false;
            }
            *volts = read;
            return true;
        });
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_SetGNBVoltageLevel(DeviceHandle handle, uint32_t level,
                                                       double volts)
try {
    // The range comes first: 65.535 passes, while 65.536, a negative number or NaN gives 1
    // whatever the handle, and the active device doesn't change.
    if (!pravik::VoltsInRange("PRAVIK_VCTF_SetGNBVoltageLevel", volts)) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithVoltage(handle, "PRAVIK_VCTF_SetGNBVoltageLevel", [&](CVoltageControl& control) {
        // Only the voltage has been checked by now; the level reaches the control as the caller
        // gave it.
        return GatedLevel(control, [&] { return control.SetGNBVoltageLevel(level, volts); });
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_ApplyGNBVoltageLevel(DeviceHandle handle, uint32_t level)
try {
    Debug() << "PRAVIK_VCTF_ApplyGNBVoltageLevel()" << std::endl;
    return WithVoltage(handle, "PRAVIK_VCTF_ApplyGNBVoltageLevel", [&](CVoltageControl& control) {
        // Takes no voltage, only the level, and passes the same 2-bit VID gate as reading or
        // setting one.
        return GatedLevel(control, [&] { return control.ApplyGNBVoltageLevel(level); });
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GNBVoltage2BitVIDSupported(DeviceHandle handle)
try {
    Debug() << "PRAVIK_VCTF_GNBVoltage2BitVIDSupported()" << std::endl;
    // A control without 2-bit VIDs and a device without the control both give 3. A result of 1 is
    // left for a refused handle or an exception.
    return WithFetchedVoltage(
        handle, "PRAVIK_VCTF_GNBVoltage2BitVIDSupported", [](CVoltageControl& control) {
            return control.GNBVoltage2BitVIDSupported() ? PRAVIK_RESULT_OK
                                                        : PRAVIK_RESULT_NOT_SUPPORTED;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetCNBVoltage(DeviceHandle handle, double* volts)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetCNBVoltage", {{"volts", volts}})) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_VCTF_GetCNBVoltage()" << std::endl;
    return WithVoltage(handle, "PRAVIK_VCTF_GetCNBVoltage", [&](CVoltageControl& control) {
        double read = 0.0;
        // No 2-bit VID gate applies to this path, so a read the control can't do gives 1; 3 means
        // only that the control is absent.
        if (!control.GetGNBVoltageFromCNB(&read)) {
            return PRAVIK_RESULT_FAILED;
        }
        *volts = read;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_SetCNBVoltage(DeviceHandle handle, double volts)
try {
    // A refused voltage returns before the Debug line, so the log then holds only the refusal.
    if (!pravik::VoltsInRange("PRAVIK_VCTF_SetCNBVoltage", volts)) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_VCTF_SetCNBVoltage()" << std::endl;
    return WithVoltage(handle, "PRAVIK_VCTF_SetCNBVoltage", [&](CVoltageControl& control) {
        // Also without the gate, unlike setting a level, so it reaches the control on devices that
        // answer 3 there.
        return ResultOf(control.SetGNBVoltageFromCNB(volts));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageIDMax(DeviceHandle handle, uint32_t* maxId)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetGNBVoltageIDMax", {{"maxId", maxId}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithFetchedVoltage(handle, "PRAVIK_VCTF_GetGNBVoltageIDMax",
                              [&](CVoltageControl& control) {
                                  std::uint32_t highest = 0;
                                  // Here false from the control means not supported and gives 3,
                                  // where the other reads give 1. The caller's maxId keeps its
                                  // value.
                                  if (!control.GetGNBVoltageIDMax(&highest)) {
                                      return PRAVIK_RESULT_NOT_SUPPORTED;
                                  }
                                  *maxId = highest;
                                  return PRAVIK_RESULT_OK;
                              });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetGNBVoltageFromID(DeviceHandle handle, uint32_t vid,
                                                        double* volts)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetGNBVoltageFromID", {{"volts", volts}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return WithFetchedVoltage(handle, "PRAVIK_VCTF_GetGNBVoltageFromID",
                              [&](CVoltageControl& control) {
                                  double read = 0.0;
                                  // The vid is not compared with the highest id here; the control
                                  // decides, and its false gives 1 with volts untouched.
                                  if (!control.GetGNBVoltageFromID(vid, &read)) {
                                      return PRAVIK_RESULT_FAILED;
                                  }
                                  *volts = read;
                                  return PRAVIK_RESULT_OK;
                              });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
