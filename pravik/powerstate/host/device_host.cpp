#include "pravik/powerstate/host/device_host.h"

#include <iomanip>
#include <string_view>

#include "pravik/base/callback_barrier.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/powerstate/host/device_host_callbacks.h"

namespace pravik::powerstate {

namespace host {

CGraphicsDevice* DeviceFor(const KIVO_Context* context, const char* callback)
{
    CGraphicsDevice* device = DeviceOf(context);
    if (device == nullptr) {
        Debug() << callback << " - Error: Cannot find active device in CTool" << std::endl;
    }
    return device;
}

void HexLine(std::ostream& out, const char* text, std::uint32_t value)
{
    if (!out) {
        return;
    }
    const std::ios_base::fmtflags flags = out.flags();
    const char fill = out.fill();
    out << text;
    FormatHexBits(out, 32) << value << std::endl;
    out.flags(flags);
    out.fill(fill);
}

std::ostream& AddressText(std::ostream& out, std::uintptr_t address)
{
    const std::ios_base::fmtflags flags = out.flags();
    const char fill = out.fill();
    FormatHexBits(out, 32) << address;
    out.flags(flags);
    out.fill(fill);
    return out;
}

std::uint32_t ReadRegister(KIVO_Context* context, std::uint32_t index)
{
    CGraphicsDevice* device = DeviceFor(context, "KIVO_ReadRegister");
    return device == nullptr ? 0 : device->MMRegRead32(index);
}

void WriteRegister(KIVO_Context* context, std::uint32_t index, std::uint32_t value)
{
    // Built only when the Debug stream writes it (a power-state change writes thousands).
    if (auto line = Debug()) {
        // The upper-case digits stay in this line; other lines keep the stream's own case.
        std::ostream& debug = line;
        const std::ios_base::fmtflags flags = debug.flags();
        debug << "KIVO_WriteRegister [0x";
        FormatHexBits(debug, 32) << index * 4 << "] = 0x";
        FormatHexBits(debug, 32) << value << std::endl;
        debug.flags(flags);
    }
    if (CGraphicsDevice* device = DeviceFor(context, "KIVO_WriteRegister")) {
        device->MMRegWrite32(index, value);
    }
}

namespace {

// The device's port offsets are 16-bit: a larger index would reach another port.
bool IsPortOffset(const char* callback, std::uint32_t index)
{
    if (index > 0xFFFF) {
        Error() << callback << " - Error: port offset 0x" << std::hex << index << " is out of range"
                << std::endl;
        return false;
    }
    return true;
}

}  // namespace

std::uint32_t IOReadRegister(KIVO_Context* context, std::uint32_t index)
{
    CGraphicsDevice* device = DeviceFor(context, "KIVO_IOReadRegister");
    if (device == nullptr || !IsPortOffset("KIVO_IOReadRegister", index)) {
        return 0;
    }
    return device->ReadIOReg32(static_cast<std::uint16_t>(index));
}

void IOWriteRegister(KIVO_Context* context, std::uint32_t index, std::uint32_t value)
{
    CGraphicsDevice* device = DeviceFor(context, "KIVO_IOWriteRegister");
    if (device != nullptr && IsPortOffset("KIVO_IOWriteRegister", index)) {
        device->WriteIOReg32(static_cast<std::uint16_t>(index), value);
    }
}

// The wait is in microseconds, whatever the line's unit says.
void Delay(KIVO_Context* context, std::uint32_t microseconds)
{
    if (auto debug = Debug()) {
        debug << "KIVO_Delay - " << std::dec << microseconds << " msec" << std::endl;
    }
    if (CGraphicsDevice* device = DeviceFor(context, "KIVO_Delay")) {
        device->MicroSecondDelay(microseconds);
    }
}

// The library's texts carry their own line ends; a text without one leaves its line open.
void Log(const char* text)
{
    auto debug = Debug();
    if (!debug) {
        return;
    }
    debug << "KIVO_LOG : ";
    std::string_view rest = text;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        debug << rest.substr(0, end) << std::endl;
        rest.remove_prefix(end + 1);
    }
    debug << rest << std::flush;
}

int Logging()
{
    return Debug() ? 1 : 0;
}

}  // namespace host

namespace {

using pravik::Barred;

// The failure of a host function with a result code.
constexpr WM_Result kFailed = WM_Result_Failed;

constexpr KIVO_HostFunctions kDeviceHost = {
    .setupInitInfo = Barred<"KIVO_SetupInitInfo", host::SetupInitInfo, kFailed>,
    .unInitialize = Barred<"KIVO_UnInitialize", host::UnInitialize, kFailed>,
    .readRegister = Barred<"KIVO_ReadRegister", host::ReadRegister, 0u>,
    .writeRegister = Barred<"KIVO_WriteRegister", host::WriteRegister>,
    .ioReadRegister = Barred<"KIVO_IOReadRegister", host::IOReadRegister, 0u>,
    .ioWriteRegister = Barred<"KIVO_IOWriteRegister", host::IOWriteRegister>,
    .waitOnRegister = Barred<"KIVO_WaitOnRegister", host::WaitOnRegister, kFailed>,
    .waitOnRegisterUnequal =
        Barred<"KIVO_WaitOnRegisterUnequal", host::WaitOnRegisterUnequal, kFailed>,
    .delay = Barred<"KIVO_Delay", host::Delay>,
    .waitForMCIdle = Barred<"KIVO_WaitForMCIdle", host::WaitForMCIdle, kFailed>,
    .allocateMemory = Barred<"KIVO_AllocateMemory", host::AllocateMemory, nullptr>,
    .releaseMemory = Barred<"KIVO_ReleaseMemory", host::ReleaseMemory, kFailed>,
    .copyMemory = Barred<"KIVO_CopyMemory", host::CopyMemory, kFailed>,
    .zeroMemory = Barred<"KIVO_ZeroMemory", host::ZeroMemory, kFailed>,
    .saveFloatingPointState =
        Barred<"KIVO_SaveFloatingPointState", host::SaveFloatingPointState, kFailed>,
    .restoreFloatingPointState =
        Barred<"KIVO_RestoreFloatingPointState", host::RestoreFloatingPointState, kFailed>,
    .syncExecution = Barred<"KIVO_SyncExecution", host::SyncExecution, kFailed>,
    .log = Barred<"KIVO_LOG", host::Log>,
    .logging = Barred<"KIVO_Logging", host::Logging, 0>,
    .readRegistry = Barred<"KIVO_ReadRegistry", host::ReadRegistry, kFailed>,
    .writeRegistry = Barred<"KIVO_WriteRegistry", host::WriteRegistry, kFailed>,
    .getRegistrySize = Barred<"KIVO_GetRegistrySize", host::GetRegistrySize, kFailed>,
    .readRegistryBytes = Barred<"KIVO_ReadRegistryBytes", host::ReadRegistryBytes, kFailed>,
    .loadConfigDefaults = Barred<"KIVO_LoadConfigDefaults", host::LoadConfigDefaults, kFailed>,
    .setDisplayConfigOverride =
        Barred<"KIVO_SetDisplayConfigOverride", host::SetDisplayConfigOverride, 0u>,
    .clearDisplayConfigOverride =
        Barred<"KIVO_ClearDisplayConfigOverride", host::ClearDisplayConfigOverride, 0u>,
    .swapVBlankTime = Barred<"KIVO_SwapVBlankTime", host::SwapVBlankTime, 0u>,
    .getNumberOfActiveDisplays =
        Barred<"KIVO_GetNumberOfActiveDisplays", host::GetNumberOfActiveDisplays, kFailed>,
    .getNumberOfTurnedOnDisplays =
        Barred<"KIVO_GetNumberOfTurnedOnDisplays", host::GetNumberOfTurnedOnDisplays, kFailed>,
    .getActiveControllerIndex =
        Barred<"KIVO_GetActiveControllerIndex", host::GetActiveControllerIndex, kFailed>,
    .isControllerIndexActive =
        Barred<"KIVO_IsControllerIndexActive", host::IsControllerIndexActive, 0u>,
    .executeBiosCmdTable = Barred<"KIVO_ExecuteBiosCmdTable", host::ExecuteBiosCmdTable, kFailed>,
    .lookupDataTableOffset =
        Barred<"KIVO_LookupDataTableOffset", host::LookupDataTableOffset, kFailed>,
    .retrieveBiosDataTable =
        Barred<"KIVO_RetrieveBiosDataTable", host::RetrieveBiosDataTable, kFailed>,
    .registerI2CChannel = Barred<"KIVO_RegisterI2CChannel", host::RegisterI2CChannel, kFailed>,
    .executeI2C = Barred<"KIVO_ExecuteI2C", host::ExecuteI2C, kFailed>,
    .readPCIeConfigDword = Barred<"KIVO_ReadPCIeConfigDword", host::ReadPCIeConfigDword, kFailed>,
    .writePCIeConfigDwords =
        Barred<"KIVO_WritePCIeConfigDwords", host::WritePCIeConfigDwords, kFailed>,
    .getPcieCapabilities = Barred<"KIVO_GetPcieCapabilities", host::GetPcieCapabilities, kFailed>,
    .selectPCIeGen = Barred<"KIVO_SelectPCIeGen", host::SelectPCIeGen, 0u>,
    .setPCIeLaneWidth = Barred<"KIVO_SetPCIeLaneWidth", host::SetPCIeLaneWidth, kFailed>,
    .setupQvxClocks = Barred<"KIVO_SetupQvxClocks", host::SetupQvxClocks, kFailed>,
    .isAsicCapEnabled = Barred<"KIVO_IsAsicCapEnabled", host::IsAsicCapEnabled, 0u>,
    .queryPlatformCaps = Barred<"KIVO_QueryPlatformCaps", host::QueryPlatformCaps, kFailed>,
    .registerInterruptWithPolarity =
        Barred<"KIVO_RegisterInterruptWithPolarity", host::RegisterInterruptWithPolarity, kFailed>,
    .registerInterrupt = Barred<"KIVO_RegisterInterrupt", host::RegisterInterrupt, kFailed>,
    .unregisterInterrupt = Barred<"KIVO_UnregisterInterrupt", host::UnregisterInterrupt, kFailed>,
    .getRefreshRate = Barred<"KIVO_GetRefreshRate", host::GetRefreshRate, kFailed>,
    .getABMPipe = Barred<"KIVO_GetABMPipe", host::GetABMPipe, kFailed>,
    .isPCIEPerformanceRequestSupported = Barred<"KIVO_IsPCIEPerformanceRequestSupported",
                                                host::IsPCIEPerformanceRequestSupported, 0u>,
    .pciePerformanceRequest =
        Barred<"KIVO_PCIEPerformanceRequest", host::PCIEPerformanceRequest, kFailed>,
    .getNORDOMinVoltageRequirement =
        Barred<"KIVO_GetNORDOMinVoltageRequirement", host::GetNORDOMinVoltageRequirement, 0u>,
    .updateNORDOMinVoltageRequirement = Barred<"KIVO_UpdateNORDOMinVoltageRequirement",
                                               host::UpdateNORDOMinVoltageRequirement, kFailed>,
    .pcieNotifyDeviceReady =
        Barred<"KIVO_PCIENotifyDeviceReady", host::PCIENotifyDeviceReady, kFailed>,
    .isGfxPowerGatingSupported =
        Barred<"KIVO_IsGfxPowerGatingSupported", host::IsGfxPowerGatingSupported, 0u>,
    .isQvxPowerGatingSupported =
        Barred<"KIVO_IsQvxPowerGatingSupported", host::IsQvxPowerGatingSupported, 0u>,
    .isPowerGatingSupported =
        Barred<"KIVO_IsPowerGatingSupported", host::IsPowerGatingSupported, 0u>,
    .powerUpDownQVX = Barred<"KIVO_PowerUpDownQVX", host::PowerUpDownQVX, kFailed>,
    .isQvnPowerGatingSupported =
        Barred<"KIVO_IsQvnPowerGatingSupported", host::IsQvnPowerGatingSupported, 0u>,
    .setupQvnClocks = Barred<"KIVO_SetupQvnClocks", host::SetupQvnClocks, kFailed>,
    .setSAMUClocks = Barred<"KIVO_SetSAMUClocks", host::SetSAMUClocks, kFailed>,
    .powerUpDownQVN = Barred<"KIVO_PowerUpDownQVN", host::PowerUpDownQVN, kFailed>,
    .isGmcPowerGatingSupported =
        Barred<"KIVO_IsGmcPowerGatingSupported", host::IsGmcPowerGatingSupported, 0u>,
    .diDtUpdateStart = Barred<"KIVO_DiDtUpdateStart", host::DiDtUpdateStart, kFailed>,
    .diDtUpdateEnd = Barred<"KIVO_DiDtUpdateEnd", host::DiDtUpdateEnd, kFailed>,
    .isDCESupport = Barred<"KIVO_IsDCESupport", host::IsDCESupport, 0u>,
};

}  // namespace

void BindDevice(KIVO_Context& context, CGraphicsDevice* device)
{
    context.device = device;
}

CGraphicsDevice* DeviceOf(const KIVO_Context* context)
{
    return context != nullptr ? static_cast<CGraphicsDevice*>(context->device) : nullptr;
}

const KIVO_HostFunctions& DeviceHostFunctions()
{
    return kDeviceHost;
}

void InstallDeviceHost()
{
    KIVO_SetHost(&kDeviceHost);
}

std::ostream& FormatHexBits(std::ostream& out, std::uint32_t bits)
{
    return out << std::hex << std::uppercase << std::setfill('0')
               << std::setw(static_cast<int>((bits + 3) / 4));
}

}  // namespace pravik::powerstate
