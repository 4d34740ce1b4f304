// Exports that read and set a device's supply voltages through up to three voltage controls:
// the board's hardware control, the video BIOS VID control and the display driver's control.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_voltage.h"

namespace {

constexpr std::uint32_t kLastRail = 4;
constexpr std::uint32_t kLastListRail = 3;
constexpr std::uint32_t kLastDriverRail = 1;
constexpr std::uint32_t kLastRailCapability = 3;
constexpr std::uint32_t kLastCapability = 7;
constexpr std::uint32_t kMaxVDDCFlag = 0x200000;
// Entries a control may write into a voltage list.
constexpr std::size_t kListRoom = 255;

// Rail and method numbers as the log lines write them.
std::int32_t Signed(std::uint32_t number)
{
    return static_cast<std::int32_t>(number);
}

// A rail's read and write operation and the control's flag that it serves the rail.
struct RailOperations {
    double (*read)(CVoltageControl& control);
    bool (*write)(CVoltageControl& control, double volts);
    bool CVoltageControl::*served;
};

constexpr std::array<RailOperations, kLastRail + 1> kRails = {{
    {[](CVoltageControl& c) { return c.GetVDDC(); },
     [](CVoltageControl& c, double volts) { return c.SetVDDC(volts); },
     &CVoltageControl::VDDCSupported},
    {[](CVoltageControl& c) { return c.GetVDDCI(); },
     [](CVoltageControl& c, double volts) { return c.SetVDDCI(volts); },
     &CVoltageControl::VDDCISupported},
    {[](CVoltageControl& c) { return c.GetMVDDC(); },
     [](CVoltageControl& c, double volts) { return c.SetMVDDC(volts); },
     &CVoltageControl::MVDDCSupported},
    {[](CVoltageControl& c) { return c.GetMVDDQ(); },
     [](CVoltageControl& c, double volts) { return c.SetMVDDQ(volts); },
     &CVoltageControl::MVDDQSupported},
    {[](CVoltageControl& c) { return c.GetVDDNB(0); },
     [](CVoltageControl& c, double volts) { return c.SetVDDNB(volts, 1); },
     &CVoltageControl::VDDNBSupported},
}};

bool Serves(CVoltageControl& control, std::uint32_t rail)
{
    return rail <= kLastRail && control.*kRails[rail].served;
}

// The rail's voltage; none when the control does not serve the rail or reads 0.0 (a value
// that is not a number counts as read).
std::optional<double> ReadRail(CVoltageControl& control, std::uint32_t rail)
{
    if (!Serves(control, rail)) {
        return std::nullopt;
    }
    const double volts = kRails[rail].read(control);
    if (volts == 0.0) {
        return std::nullopt;
    }
    return volts;
}

bool WriteRail(CVoltageControl& control, std::uint32_t rail, double volts)
{
    return Serves(control, rail) && kRails[rail].write(control, volts);
}

// The voltage controls of a device, by method.
struct VoltageControls {
    CVoltageControl* hardware;
    CVoltageControl* vid;
    CVoltageControl* driver;
};

// Fetched in this order: hardware, VID, driver.
VoltageControls FetchControls(CGraphicsDevice& device)
{
    return {device.GetVoltageControl(), device.GetVIDVoltageControl(),
            device.GetWattmodeVoltageControl()};
}

enum Method : std::uint32_t { kAutomatic = 0, kHardware = 1, kVID = 2, kDriver = 3 };

// A method's control, the last rail of its voltage lists and the words its log lines use.
struct MethodEntry {
    Method method;
    CVoltageControl* VoltageControls::*control;
    std::uint32_t lastListRail;
    const char* reading;  // reads and lists
    const char* writing;  // writes
    const char* trying;   // "Trying to get voltage list via <trying> method"
};

constexpr std::array<MethodEntry, 3> kMethods = {{
    {kHardware, &VoltageControls::hardware, kLastListRail, "hardware", "Hardware", "HW"},
    {kVID, &VoltageControls::vid, kLastListRail, "VID", "VID", "VID"},
    {kDriver, &VoltageControls::driver, kLastDriverRail, "WM", "Wattmode", "WM"},
}};

// Methods 1 to 3; null for the others.
const MethodEntry* MethodOf(std::uint32_t method)
{
    return method >= kHardware && method <= kDriver ? &kMethods[method - kHardware] : nullptr;
}

// A voltage read and the method whose control read it.
struct Reading {
    double volts;
    Method method;
};

// The automatic read order: each control's Debug line before it is read and, when the read
// fails, the end of the line after it (none for the last).
struct AutomaticRead {
    Method method;
    const char* trying;
    const char* failed;
};

constexpr AutomaticRead kAutomaticReads[] = {
    {kHardware, "Trying to get voltage via HW method", "hardware voltage control not available."},
    {kVID, "Trying to get voltage via VID method", "vid based voltage control not available."},
    {kDriver, "Trying to get voltage via WM method", nullptr},
};

std::optional<Reading> ReadAutomatically(const VoltageControls& controls, std::uint32_t rail)
{
    for (const AutomaticRead& step : kAutomaticReads) {
        CVoltageControl* control = controls.*MethodOf(step.method)->control;
        if (control == nullptr) {
            continue;
        }
        Debug() << step.trying << std::endl;
        if (const std::optional<double> volts = ReadRail(*control, rail)) {
            return Reading{*volts, step.method};
        }
        if (step.failed != nullptr) {
            Debug() << "PRAVIK_VCTF_GetVoltage() - getting voltage for voltage id = " << std::dec
                    << Signed(rail) << " with auto method, " << step.failed << std::endl;
        }
    }
    return std::nullopt;
}

std::optional<Reading> ReadWithMethod(const VoltageControls& controls, const MethodEntry& entry,
                                      std::uint32_t rail)
{
    CVoltageControl* control = controls.*entry.control;
    if (control == nullptr) {
        Warning() << "PRAVIK_VCTF_GetVoltage() - " << entry.reading
                  << " voltage control for voltage id = " << std::dec << Signed(rail)
                  << " not available." << std::endl;
        return std::nullopt;
    }
    const std::optional<double> volts = ReadRail(*control, rail);
    if (!volts) {
        Warning() << "PRAVIK_VCTF_GetVoltage() - failed to get voltage for voltage id = "
                  << std::dec << Signed(rail) << " with " << entry.reading << " method."
                  << std::endl;
        return std::nullopt;
    }
    return Reading{*volts, entry.method};
}

std::optional<Reading> ReadVoltage(CGraphicsDevice& device, std::uint32_t rail,
                                   std::uint32_t method)
{
    const VoltageControls controls = FetchControls(device);
    if (method == kAutomatic) {
        return ReadAutomatically(controls, rail);
    }
    if (const MethodEntry* entry = MethodOf(method)) {
        return ReadWithMethod(controls, *entry, rail);
    }
    Warning() << "PRAVIK_VCTF_GetVoltage() - unsupported voltage control method = " << std::dec
              << Signed(method) << " specified." << std::endl;
    return std::nullopt;
}

// The automatic write order and the rails each control is offered.
struct AutomaticWrite {
    Method method;
    std::uint32_t lastRail;
};

constexpr AutomaticWrite kAutomaticWrites[] = {
    {kHardware, kLastRail}, {kDriver, kLastDriverRail}, {kVID, kLastListRail}};

// What a voltage write did: whether a control took the value, and the method of the last
// control tried (none when no control was there to try).
struct WriteOutcome {
    bool written = false;
    std::optional<Method> tried;
};

WriteOutcome WriteAutomatically(const VoltageControls& controls, std::uint32_t rail, double volts)
{
    Debug() << "PRAVIK_VCTF_SetVoltage() - using bUseAutoVoltageMethod" << std::endl;
    WriteOutcome outcome;
    for (const AutomaticWrite& step : kAutomaticWrites) {
        CVoltageControl* control = controls.*MethodOf(step.method)->control;
        if (control == nullptr) {
            continue;
        }
        outcome.tried = step.method;
        if (rail <= step.lastRail && WriteRail(*control, rail, volts)) {
            outcome.written = true;
            return outcome;
        }
    }
    Warning() << "PRAVIK_VCTF_SetVoltage() - Failed to set voltage leve for src = " << std::dec
              << Signed(rail) << " through auto method." << std::endl;
    return outcome;
}

WriteOutcome WriteWithMethod(const VoltageControls& controls, const MethodEntry& entry,
                             std::uint32_t rail, double volts)
{
    CVoltageControl* control = controls.*entry.control;
    if (control == nullptr) {
        Warning() << "PRAVIK_VCTF_SetVoltage() - " << entry.writing
                  << " voltage control for voltage id = " << std::dec << Signed(rail)
                  << " not available." << std::endl;
        return {};
    }
    const WriteOutcome outcome{WriteRail(*control, rail, volts), entry.method};
    if (!outcome.written) {
        Warning() << "PRAVIK_VCTF_SetVoltage() - failed to set voltage for voltage id = "
                  << std::dec << Signed(rail) << " with " << entry.writing << " method."
                  << std::endl;
    }
    return outcome;
}

WriteOutcome WriteVoltage(CGraphicsDevice& device, double volts, std::uint32_t rail,
                          std::uint32_t method)
{
    Debug() << "PRAVIK_VCTF_SetVoltage() - called" << std::endl;
    const VoltageControls controls = FetchControls(device);
    if (method == kAutomatic) {
        return WriteAutomatically(controls, rail, volts);
    }
    if (const MethodEntry* entry = MethodOf(method)) {
        return WriteWithMethod(controls, *entry, rail, volts);
    }
    Warning() << "PRAVIK_VCTF_SetVoltage() - unsupported voltage control method = " << std::dec
              << Signed(method) << " specified." << std::endl;
    return {};
}

// The list step: the control's levels of the rail, at most the exported maximum.
bool ListLevels(CVoltageControl& control, std::uint32_t rail, std::uint32_t* list,
                std::uint32_t* count)
{
    std::array<std::uint32_t, kListRoom> levels{};
    std::uint32_t listed = 0;
    if (!control.GetVoltageList(levels.data(), &listed, rail)) {
        return false;
    }
    const std::uint32_t kept = std::min<std::uint32_t>(listed, PRAVIK_VOLTAGE_LIST_ENTRIES);
    std::copy_n(levels.begin(), kept, list);
    *count = kept;
    return true;
}

// The automatic list order: hardware and VID (each with its Debug line), then the driver.
bool ListAutomatically(const VoltageControls& controls, std::uint32_t rail, std::uint32_t* list,
                       std::uint32_t* count)
{
    struct Step {
        Method method;
        const char* trying;
    };
    static constexpr Step kSteps[] = {
        {kHardware, "PRAVIK_VCTF_GetVoltageList()  - Trying to get voltage list via HW method"},
        {kVID, "PRAVIK_VCTF_GetVoltageList() - Trying to get voltage list via VID method"},
        {kDriver, nullptr},
    };
    for (const Step& step : kSteps) {
        const MethodEntry& entry = *MethodOf(step.method);
        CVoltageControl* control = controls.*entry.control;
        if (control == nullptr) {
            continue;
        }
        if (step.trying != nullptr) {
            Debug() << step.trying << std::endl;
        }
        if (rail <= entry.lastListRail && ListLevels(*control, rail, list, count)) {
            return true;
        }
    }
    return false;
}

bool ListWithMethod(const VoltageControls& controls, const MethodEntry& entry, std::uint32_t rail,
                    std::uint32_t* list, std::uint32_t* count)
{
    CVoltageControl* control = controls.*entry.control;
    if (control == nullptr) {
        Warning() << "PRAVIK_VCTF_GetVoltageList() - " << entry.reading
                  << " voltage control for voltage id = " << std::dec << Signed(rail)
                  << " not available." << std::endl;
        return false;
    }
    Debug() << "PRAVIK_VCTF_GetVoltageList()  - Trying to get voltage list via " << entry.trying
            << " method" << std::endl;
    if (rail > entry.lastListRail) {
        Warning() << "PRAVIK_VCTF_GetVoltageList() - failed to get voltage list for voltage id = "
                  << std::dec << Signed(rail) << " with " << entry.reading << " method."
                  << std::endl;
        return false;
    }
    return ListLevels(*control, rail, list, count);
}

// The presence flags of the regulator types 0 to 12.
constexpr std::array<bool (CVoltageControl::*)(), 13> kVoltageDeviceTypes = {
    &CVoltageControl::HasVoltageDeviceType0,  &CVoltageControl::HasVoltageDeviceType1,
    &CVoltageControl::HasVoltageDeviceType2,  &CVoltageControl::HasVoltageDeviceType3,
    &CVoltageControl::HasVoltageDeviceType4,  &CVoltageControl::HasVoltageDeviceType5,
    &CVoltageControl::HasVoltageDeviceType6,  &CVoltageControl::HasVoltageDeviceType7,
    &CVoltageControl::HasVoltageDeviceType8,  &CVoltageControl::HasVoltageDeviceType9,
    &CVoltageControl::HasVoltageDeviceType10, &CVoltageControl::HasVoltageDeviceType11,
    &CVoltageControl::HasVoltageDeviceType12,
};

// The current control's flag that answers a regulator type 0 to 11; null: none does.
constexpr std::array<bool (CCurrentControl::*)(), 12> kCurrentDeviceTypes = {
    &CCurrentControl::HasCurrentDeviceType2,
    &CCurrentControl::HasCurrentDeviceType3,
    &CCurrentControl::HasCurrentDeviceType4,
    &CCurrentControl::HasCurrentDeviceType5,
    nullptr,
    &CCurrentControl::HasCurrentDeviceType7,
    &CCurrentControl::HasCurrentDeviceType8,
    &CCurrentControl::HasCurrentDeviceType9,
    nullptr,
    nullptr,
    nullptr,
    &CCurrentControl::HasCurrentDeviceType10,
};

ExportResult Presence(bool present)
{
    return present ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED;
}

// Reads the maximum VDDC of the control into volts when the caller asks for it; true when it
// is not 0.0.
bool MaxVDDC(CVoltageControl* control, const char* trying, std::uint32_t flags, double* volts)
{
    if (control == nullptr) {
        return false;
    }
    Debug() << trying << std::endl;
    if ((flags & kMaxVDDCFlag) == 0) {
        return false;
    }
    *volts = control->GetMaxVDDC(0);  // kept also when it reads 0.0
    return *volts != 0.0;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_VCTF_DetectVoltageControlDevice(DeviceHandle handle, uint32_t type)
try {
    CGraphicsDevice* device =
        pravik::ActivateDevice(handle, "PRAVIK_VCTF_DetectVoltageControlDevice");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    CVoltageControl* hardware = device->GetVoltageControl();
    if (hardware != nullptr && type < kVoltageDeviceTypes.size()) {
        return Presence((hardware->*kVoltageDeviceTypes[type])());
    }
    CCurrentControl* current = device->GetCurrentControl();
    if (current == nullptr || type >= kCurrentDeviceTypes.size() ||
        kCurrentDeviceTypes[type] == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return Presence((current->*kCurrentDeviceTypes[type])());
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_QueryVoltageControlCapability(DeviceHandle handle,
                                                                  uint32_t capability)
try {
    CGraphicsDevice* device =
        pravik::ActivateDevice(handle, "PRAVIK_VCTF_QueryVoltageControlCapability");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindA(
        "PRAVIK_QueryVoltageControlCapability() - unexcepted exception : ", [&] {
            CVoltageControl* control = device->GetVoltageControl();
            if (control == nullptr) {
                control = device->GetVIDVoltageControl();
            }
            if (control == nullptr) {
                return PRAVIK_RESULT_NOT_SUPPORTED;
            }
            if (capability <= kLastRailCapability) {
                return Presence(control->*kRails[capability].served);
            }
            if (capability <= kLastCapability) {
                return Presence(control->FurtherCapabilities[capability - kLastRailCapability - 1]);
            }
            return PRAVIK_RESULT_FAILED;
        });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltageLegacy(DeviceHandle handle, double* volts,
                                                     uint32_t flags)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetVoltageLegacy", {{"volts", volts}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_GetVoltageLegacy");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindD("Cannot get voltage - ", [&] {
        Debug() << "PRAVIK_VCTF_GetVoltage() - using bUseAutoVoltageMethod" << std::endl;
        return pravik::ResultOf(MaxVDDC(device->GetVoltageControl(),
                                        "Trying to get voltage via hardware method", flags,
                                        volts) ||
                                MaxVDDC(device->GetVIDVoltageControl(),
                                        "Trying to get voltage via VID method", flags, volts));
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_QueryVoltageCap(DeviceHandle handle, uint32_t rail,
                                                    uint32_t method, uint32_t* capabilities)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_QueryVoltageCap", {{"capabilities", capabilities}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_QueryVoltageCap");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    constexpr std::uint32_t kReadAndWrite = 3;
    const VoltageControls controls = FetchControls(*device);
    *capabilities = 0;
    const auto serves = [&](const MethodEntry& entry) {
        CVoltageControl* control = controls.*entry.control;
        if (control == nullptr) {
            return false;
        }
        if (entry.method == kHardware) {
            Debug() << "Trying to get voltage via HW method" << std::endl;
        }
        return Serves(*control, rail);
    };
    bool found = false;
    if (method == kAutomatic) {
        found = std::any_of(kMethods.begin(), kMethods.end(), serves);
    } else if (const MethodEntry* entry = MethodOf(method)) {
        found = serves(*entry);
    }
    if (!found) {
        return PRAVIK_RESULT_FAILED;
    }
    *capabilities = kReadAndWrite;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltage(DeviceHandle handle, double* volts, uint32_t rail,
                                               uint32_t method, uint32_t* methodUsed)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetVoltage",
                             {{"volts", volts}, {"methodUsed", methodUsed}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_GetVoltage");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    *volts = 0.0;  // a failed read leaves this
    return pravik::HandleKindD("Cannot get voltage - ", [&] {
        const std::optional<Reading> reading = ReadVoltage(*device, rail, method);
        if (!reading) {
            return PRAVIK_RESULT_FAILED;
        }
        *volts = reading->volts;
        *methodUsed = reading->method;
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_SetVoltage(DeviceHandle handle, double volts, uint32_t rail,
                                               uint32_t method, uint32_t* methodUsed)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_SetVoltage", {{"methodUsed", methodUsed}}) ||
        !pravik::VoltsInRange("PRAVIK_VCTF_SetVoltage", volts)) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_SetVoltage");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindA("SetVoltage() - unexcepted exception : ", [&] {
        // The method of the last control tried, also when none took the value.
        const WriteOutcome outcome = WriteVoltage(*device, volts, rail, method);
        if (outcome.tried) {
            *methodUsed = *outcome.tried;
        }
        return pravik::ResultOf(outcome.written);
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltageList(DeviceHandle handle, uint32_t* list,
                                                   uint32_t* count, uint32_t rail, uint32_t method)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetVoltageList", {{"list", list}, {"count", count}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_GetVoltageList");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    const VoltageControls controls = FetchControls(*device);
    if (method == kAutomatic) {
        return pravik::ResultOf(ListAutomatically(controls, rail, list, count));
    }
    const MethodEntry* entry = MethodOf(method);
    return pravik::ResultOf(entry != nullptr &&
                            ListWithMethod(controls, *entry, rail, list, count));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_GetVoltageTable(DeviceHandle handle, char* text,
                                                    uint32_t textSize, uint32_t rail)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_GetVoltageTable", {{"text", text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    if (!pravik::TextBufferHasRoom("PRAVIK_VCTF_GetVoltageTable", textSize)) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_GetVoltageTable");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    CVoltageControl* control = device->GetVIDVoltageControl();
    if (control == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_VCTF_GetVoltageTable() - Getting Voltage Table" << std::endl;
    return pravik::ResultOf(rail <= kLastListRail &&
                            control->GetVoltageTable(text, textSize, rail));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_VCTF_LoadMVDDLookupTable(DeviceHandle handle, const char* fileName)
try {
    if (!pravik::PointersSet("PRAVIK_VCTF_LoadMVDDLookupTable", {{"fileName", fileName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_VCTF_LoadMVDDLookupTable");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    CVoltageControl* control = device->GetVoltageControl();
    return pravik::ResultOf(control != nullptr && control->LoadMVDDLookupTable(fileName));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
