// Exports that work on a whole device: its controls, its initialisation and its identity.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/asicinit/host/nexil_control.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/sdma_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/tool.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

using pravik::ResultOf;

constexpr std::uint32_t kCommandRegister = 0x04;
constexpr std::uint8_t kDecodingEnables = 0x07;
constexpr std::uint32_t kReportedStatusBits = 0xF;
constexpr std::uint32_t kLastPlainRevision = 7;
constexpr std::uint32_t kOtherRevision = 8;

// The control getters in the order the whole device's controls are built.
template <auto... Getters>
void CallGetters(CGraphicsDevice& device)
{
    ((device.*Getters)(), ...);
}

void LoadAllControls(CGraphicsDevice& device)
{
    using D = CGraphicsDevice;
    CallGetters<&D::GetClockControl, &D::GetVoltageControl, &D::GetWattmodeVoltageControl,
                &D::GetThermalControl, &D::GetCurrentControl, &D::GetI2CControl,
                &D::GetQVXPLLControl, &D::GetWattmodeControl, &D::GetMCControl, &D::GetRomControl,
                &D::GetPCIEControl, &D::GetDisplayControl, &D::GetQVXControl,
                &D::GetVIDVoltageControl, &D::GetVIPControl, &D::GetClockObservationControl,
                &D::GetBoardIDControl, &D::GetEfuseControl, &D::GetHWIDControl, &D::GetResetControl,
                &D::GetDCCounterControl, &D::GetSIDControl, &D::GetEDCControl,
                &D::GetI2CFlashControl, &D::GetSMCControl, &D::GetBacoControl, &D::GetGNBDPMControl,
                &D::GetRegCaptureControl, &D::GetROCaptureControl, &D::GetWattmodeTable,
                &D::GetPowerManagementControl>(device);
}

// The ASIC family codes, the first predicate that holds giving the code.
struct FamilyCode {
    bool (*predicate)(CDevice*);
    std::uint32_t code;
};

constexpr FamilyCode kFamilyCodes[] = {
    {pravik::IsOrlinDevice, 2},   {pravik::IsPashelDevice, 3},  {pravik::IsKettarDevice, 4},
    {pravik::IsVimbleDevice, 5},  {pravik::IsMorvaneDevice, 6}, {pravik::IsQuistDevice, 7},
    {pravik::IsFelvoDevice, 8},   {pravik::IsNambreDevice, 9},  {pravik::IsSaquelDevice, 10},
    {pravik::IsBorrakDevice, 11}, {pravik::IsOstrelDevice, 12}, {pravik::IsLumetDevice, 13},
    {pravik::IsQuarnDevice, 14},  {pravik::IsZibenDevice, 15},  {pravik::IsGlentDevice, 17},
    {pravik::IsHobrinDevice, 18}, {pravik::IsRuxonDevice, 19},  {pravik::IsRuxonAltDevice, 20},
    {pravik::IsMoxenDevice, 21},  {pravik::IsVarrowDevice, 16}, {pravik::IsTezlinDevice, 22},
    {pravik::IsYarrelDevice, 23},
};

std::uint32_t FamilyCodeOf(CGraphicsDevice& device)
{
    for (const FamilyCode& family : kFamilyCodes) {
        if (family.predicate(&device)) {
            return family.code;
        }
    }
    return 0;
}

std::uint32_t DeviceKindOf(CGraphicsDevice& device)
{
    constexpr std::uint32_t kIntegrated = 1;
    constexpr std::uint32_t kDiscrete = 2;
    constexpr std::uint32_t kNorthBridgeOnly = 3;
    if (device.IsGNBOnly()) {
        return kNorthBridgeOnly;
    }
    return device.IsIntegratedGPU() ? kIntegrated : kDiscrete;
}

// The readers of the device information items 1 to 11.
using InfoReader = std::uint32_t (*)(CGraphicsDevice& device);

constexpr std::array<InfoReader, 11> kDeviceInfo = {
    [](CGraphicsDevice& d) -> std::uint32_t { return d.ReadPCIReg16(0x02); },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.ReadPCIReg16(0x00); },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.ReadPCIReg16(0x2E); },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.ReadPCIReg16(0x2C); },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.FindPCIExpressCapability(); },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.GetBusNumber(); },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.GetDevFn() / 8u; },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.GetDevFn() % 8u; },
    [](CGraphicsDevice& d) -> std::uint32_t { return d.ReadPCIReg8(0x08); },
    DeviceKindOf,
    FamilyCodeOf,
};

// Copies a text of the board-id control into the caller's buffer of that size; 1 when the
// device has no such control.
ExportResult CopyBoardText(DeviceHandle handle, const char* exportName, char* buffer,
                           std::uint32_t size, std::string (CBoardIDControl::*text)())
{
    CGraphicsDevice* device = pravik::ActivateDevice(handle, exportName);
    CBoardIDControl* board = device != nullptr ? device->GetBoardIDControl() : nullptr;
    return ResultOf(board != nullptr && pravik::CopyTextToBuffer((board->*text)(), buffer, size));
}

// The ASIC initialisation through the device's Nexil control.
ExportResult RunNexil(CGraphicsDevice* device, bool force, bool markOnly, const char* failure)
{
    CNexilControl* nexil = device->GetNexilControl();
    if (nexil == nullptr) {
        Error() << "PRAVIK_InitializeDevice() : Nexil Control not available, failed to perform "
                   "Nexil initialization."
                << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    if (!nexil->NexilInit(force, markOnly)) {
        Error() << failure << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    return PRAVIK_RESULT_OK;
}

ExportResult InitializeDevice(CGraphicsDevice* device, std::uint32_t flags)
{
    constexpr const char* kInitFailed = "PRAVIK_InitializeDevice() : Nexil initialization failed.";
    const bool force = (flags & PRAVIK_INIT_FORCE) != 0;
    if ((flags & PRAVIK_INIT_POST_IF_NEEDED) != 0 && !device->PostASICIfNeeded()) {
        return PRAVIK_RESULT_FAILED;
    }
    if ((flags & PRAVIK_INIT_ENABLE_DECODING) != 0) {
        device->WritePCIReg8(
            kCommandRegister,
            static_cast<std::uint8_t>(device->ReadPCIReg8(kCommandRegister) | kDecodingEnables));
    }
    if ((flags & PRAVIK_INIT_MARK_ONLY) != 0) {
        return RunNexil(device, false, true,
                        "PRAVIK_InitializeDevice() : Dummy Nexil initialization failed.");
    }
    if ((flags & PRAVIK_INIT_ASIC) != 0) {
        return RunNexil(device, force, false, kInitFailed);
    }
    if ((flags & PRAVIK_INIT_FOR_WATTMODE) != 0) {
        if (device->IsNexilInitRequired()) {
            return RunNexil(device, force, false, kInitFailed);
        }
        Debug() << "PRAVIK_InitializeDevice() : NexilInitForWattmode is NOT "
                   "Supported ."
                << std::endl;
    }
    return PRAVIK_RESULT_OK;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_InitializeDevice(DeviceHandle handle, uint32_t flags)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_InitializeDevice");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindA("PRAVIK_InitializeDevice() : unexpected error occurred -  ",
                               [&] { return InitializeDevice(device, flags); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_DEVICE_LoadAllControls(DeviceHandle handle)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_DEVICE_LoadAllControls");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindA("PRAVIK_DEVICE_LoadAllControls() - error : ", [&] {
        LoadAllControls(*device);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetDeviceInitializationStatus(DeviceHandle handle, uint32_t* status)
try {
    if (!pravik::PointersSet("PRAVIK_GetDeviceInitializationStatus", {{"status", status}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device =
        pravik::ActivateDevice(handle, "PRAVIK_GetDeviceInitializationStatus");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    std::uint32_t word = 0;
    device->GetDeviceInitializationStatus(&word);
    Debug() << "GetInitializationStatus() = 0x" << std::hex << word << std::endl;
    *status = word & kReportedStatusBits;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetDeviceInfo(DeviceHandle handle, uint32_t item, uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_GetDeviceInfo", {{"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_GetDeviceInfo");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindA("PRAVIK_GetDeviceInfo() - unexpected error : ", [&] {
        if (item < 1 || item > kDeviceInfo.size()) {
            return PRAVIK_RESULT_FAILED;
        }
        *value = 0;  // what a read that throws leaves
        *value = kDeviceInfo[item - 1](*device);
        return PRAVIK_RESULT_OK;
    });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QueryRegistryEntry(DeviceHandle handle, const char* valueName,
                                                  uint32_t* value)
try {
    if (!pravik::PointersSet("PRAVIK_QueryRegistryEntry",
                             {{"valueName", valueName}, {"value", value}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_QueryRegistryEntry");
    std::uint32_t entry = 0;
    if (device == nullptr ||
        !CTool::Instance().GetEnvironment()->QueryRegistryEntry(device, valueName, &entry)) {
        return PRAVIK_RESULT_FAILED;
    }
    *value = entry;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_QueryRegistryPath(DeviceHandle handle, char* buffer, uint32_t size)
try {
    if (!pravik::PointersSet("PRAVIK_QueryRegistryPath", {{"buffer", buffer}}) ||
        !pravik::TextBufferHasRoom("PRAVIK_QueryRegistryPath", size)) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_QueryRegistryPath");
    std::string key;
    if (device == nullptr || !CTool::Instance().GetEnvironment()->QueryRegistryPath(device, key)) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(pravik::CopyTextToBuffer(key, buffer, size));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetBoardID(DeviceHandle handle, char* boardId)
try {
    if (!pravik::PointersSet("PRAVIK_GetBoardID", {{"boardId", boardId}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return CopyBoardText(handle, "PRAVIK_GetBoardID", boardId, PRAVIK_BOARD_ID_SIZE,
                         &CBoardIDControl::GetBoardName);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetASICType(DeviceHandle handle, char* asicType)
try {
    if (!pravik::PointersSet("PRAVIK_GetASICType", {{"asicType", asicType}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return CopyBoardText(handle, "PRAVIK_GetASICType", asicType, PRAVIK_ASIC_TYPE_SIZE,
                         &CBoardIDControl::GetASICType);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetProductName(DeviceHandle handle, char* productName)
try {
    if (!pravik::PointersSet("PRAVIK_GetProductName", {{"productName", productName}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return CopyBoardText(handle, "PRAVIK_GetProductName", productName, PRAVIK_PRODUCT_NAME_SIZE,
                         &CBoardIDControl::GetProductName);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetDeviceIDString(DeviceHandle handle, char* buffer, uint32_t size)
try {
    if (!pravik::PointersSet("PRAVIK_GetDeviceIDString", {{"buffer", buffer}}) ||
        !pravik::TextBufferHasRoom("PRAVIK_GetDeviceIDString", size)) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_GetDeviceIDString");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    // Building the board-id control first extends the identification text.
    const bool withBoard = device->GetBoardIDControl() != nullptr;
    std::string text = device->GetDeviceIDString();
    if (!withBoard) {
        text += "No VBIOS";
    }
    return ResultOf(pravik::CopyTextToBuffer(text, buffer, size));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetDeviceID(DeviceHandle handle, uint16_t* deviceId)
try {
    if (!pravik::PointersSet("PRAVIK_GetDeviceID", {{"deviceId", deviceId}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_GetDeviceID");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    *deviceId = device->GetDeviceID();
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetASICRevisionId(DeviceHandle handle, uint32_t* revision)
try {
    if (!pravik::PointersSet("PRAVIK_GetASICRevisionId", {{"revision", revision}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_GetASICRevisionId");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    const std::uint32_t read = device->GetASICRevisionId();
    *revision = read <= kLastPlainRevision ? read : kOtherRevision;
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_LoadSDMAUcode(DeviceHandle handle, char* versionText)
try {
    if (!pravik::PointersSet("PRAVIK_LoadSDMAUcode", {{"versionText", versionText}})) {
        return PRAVIK_RESULT_FAILED;
    }
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_LoadSDMAUcode");
    std::array<char, CSDMAControl::kVersionTextSize> version{};
    if (device == nullptr ||
        !device->LoadUcode(version.data(), static_cast<std::uint32_t>(version.size()))) {
        return PRAVIK_RESULT_FAILED;
    }
    version.back() = '\0';
    pravik::CopyTerminatedText(version.data(), versionText, PRAVIK_SDMA_VERSION_SIZE);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
