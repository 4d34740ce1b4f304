/*
 * Carries the library's register, port, delay and log requests to the tool root's active device
 * and gathers the host callbacks in one constant table. The device callbacks here look the device
 * up through ActiveDeviceFor on each call and ignore the context argument, so no device pointer
 * outlives a call. With no active device, reads answer 0 and writes and delays reach no hardware.
 * InstallDeviceHost gives the library the table's address. The text helpers write to shared log
 * streams, so what they leave set on a stream matters to the next writer.
 */
#include "pravik/powerstate/device_host.h"

#include <iomanip>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/frame/base/tool_root.h"
#include "pravik/powerstate/device_host_callbacks.h"

namespace pravik::powerstate {

namespace host {

// The callback name serves only the log line. The answer may be null, so callers test it before
// use.
CGraphicsDevice* ActiveDeviceFor(const char* callback)
{
    CGraphicsDevice* device = toolroot::ActiveDevice();
    if (device == nullptr) {
        CToolLog::Instance()->Debug << callback << " - Error: Cannot find active device in CTool"
                                    << std::endl;
    }
    return device;
}

void HexLine(std::ostream& out, const char* text, std::uint32_t value)
{
    // Hex, upper case and the fill character stay set on a stream until changed, so both are saved
    // here and put back after the line. The width needs no saving because it ends with the next
    // value. A value of 0x1A2 comes out as 000001A2.
    const std::ios_base::fmtflags flags = out.flags();
    const char fill = out.fill();
    out << text;
    FormatHexBits(out, 32) << value << std::endl;
    out.flags(flags);
    out.fill(fill);
}

std::ostream& AddressText(std::ostream& out, std::uintptr_t address)
{
    // The width of 8 digits is a minimum: a 64-bit address above 32 bits still prints in full.
    // Flags and fill are back to the caller's before the stream is returned, so a chain can go on
    // with ordinary text, as ExecuteI2C does.
    const std::ios_base::fmtflags flags = out.flags();
    const char fill = out.fill();
    FormatHexBits(out, 32) << address;
    out.flags(flags);
    out.fill(fill);
    return out;
}

std::uint32_t ReadRegister(KIVO_Context* /*context*/, std::uint32_t index)
{
    CGraphicsDevice* device = ActiveDeviceFor("KIVO_ReadRegister");
    // A missing device answers 0, which a caller cannot tell from a register that holds 0; only
    // the debug line shows the difference.
    return device == nullptr ? 0 : device->MMRegRead32(index);
}

void WriteRegister(KIVO_Context* /*context*/, std::uint32_t index, std::uint32_t value)
{
    std::ostream& debug = CToolLog::Instance()->Debug;
    // The upper-case digits stay in this line; other lines keep the stream's own case.
    const std::ios_base::fmtflags flags = debug.flags();
    // The line is written before the device is looked up, so an attempted write shows in the log
    // even when no device is there to take it.
    debug << "KIVO_WriteRegister [0x";
    // The library counts registers in dwords while the log shows byte offsets: index 0x1C0 is
    // logged as 00000700. The device below gets the index itself, not the multiplied value.
    FormatHexBits(debug, 32) << index * 4 << "] = 0x";
    FormatHexBits(debug, 32) << value << std::endl;
    debug.flags(flags);
    if (CGraphicsDevice* device = ActiveDeviceFor("KIVO_WriteRegister")) {
        device->MMRegWrite32(index, value);
    }
}

namespace {

// The device's port offsets are 16-bit: a larger index would reach another port.
bool IsPortOffset(const char* callback, std::uint32_t index)
{
    if (index > 0xFFFF) {
        CToolLog::Instance()->Error << callback << " - Error: port offset 0x" << std::hex << index
                                    << " is out of range" << std::endl;
        return false;
    }
    return true;
}

}  // namespace

std::uint32_t IOReadRegister(KIVO_Context* /*context*/, std::uint32_t index)
{
    CGraphicsDevice* device = ActiveDeviceFor("KIVO_IOReadRegister");
    // The device test comes first, so a call without a device logs only that error and the range
    // check is not reached. The check must pass before the cast to 16 bits below, which would
    // otherwise turn 0x10010 into port 0x0010.
    if (device == nullptr || !IsPortOffset("KIVO_IOReadRegister", index)) {
        return 0;
    }
    return device->ReadIOReg32(static_cast<std::uint16_t>(index));
}

void IOWriteRegister(KIVO_Context* /*context*/, std::uint32_t index, std::uint32_t value)
{
    CGraphicsDevice* device = ActiveDeviceFor("KIVO_IOWriteRegister");
    if (device != nullptr && IsPortOffset("KIVO_IOWriteRegister", index)) {
        device->WriteIOReg32(static_cast<std::uint16_t>(index), value);
    }
}

// The wait is in microseconds, whatever the line's unit says.
void Delay(KIVO_Context* /*context*/, std::uint32_t microseconds)
{
    CToolLog::Instance()->Debug << "KIVO_Delay - " << std::dec << microseconds << " msec"
                                << std::endl;
    if (CGraphicsDevice* device = ActiveDeviceFor("KIVO_Delay")) {
        device->MicroSecondDelay(microseconds);
    }
}

// The library's texts carry their own line ends.
void Log(const char* text)
{
    // The flush pushes the text out at once without adding a line break.
    CToolLog::Instance()->Debug << "KIVO_LOG : " << text << std::flush;
}

}  // namespace host

namespace {

// The entries must stand in the order in which KIVO_HostFunctions declares its members, as C++
// requires for designated initialisers. The table lives as long as the program, so the reference
// and the pointer handed out below stay valid.
constexpr KIVO_HostFunctions kDeviceHost = {
    .setupInitInfo = host::SetupInitInfo,
    .unInitialize = host::UnInitialize,
    .readRegister = host::ReadRegister,
    .writeRegister = host::WriteRegister,
    .ioReadRegister = host::IOReadRegister,
    .ioWriteRegister = host::IOWriteRegister,
    .waitOnRegister = host::WaitOnRegister,
    .waitOnRegisterUnequal = host::WaitOnRegisterUnequal,
    .delay = host::Delay,
    .waitForMCIdle = host::WaitForMCIdle,
    .allocateMemory = host::AllocateMemory,
    .releaseMemory = host::ReleaseMemory,
    .copyMemory = host::CopyMemory,
    .zeroMemory = host::ZeroMemory,
    .saveFloatingPointState = host::SaveFloatingPointState,
    .restoreFloatingPointState = host::RestoreFloatingPointState,
    .syncExecution = host::SyncExecution,
    .log = host::Log,
    .readRegistry = host::ReadRegistry,
    .writeRegistry = host::WriteRegistry,
    .getRegistrySize = host::GetRegistrySize,
    .readRegistryBytes = host::ReadRegistryBytes,
    .loadConfigDefaults = host::LoadConfigDefaults,
    .setDisplayConfigOverride = host::SetDisplayConfigOverride,
    .clearDisplayConfigOverride = host::ClearDisplayConfigOverride,
    .swapVBlankTime = host::SwapVBlankTime,
    .getNumberOfActiveDisplays = host::GetNumberOfActiveDisplays,
    .getNumberOfTurnedOnDisplays = host::GetNumberOfTurnedOnDisplays,
    .getActiveControllerIndex = host::GetActiveControllerIndex,
    .isControllerIndexActive = host::IsControllerIndexActive,
    .executeBiosCmdTable = host::ExecuteBiosCmdTable,
    .lookupDataTableOffset = host::LookupDataTableOffset,
    .retrieveBiosDataTable = host::RetrieveBiosDataTable,
    .registerI2CChannel = host::RegisterI2CChannel,
    .executeI2C = host::ExecuteI2C,
    .readPCIeConfigDword = host::ReadPCIeConfigDword,
    .writePCIeConfigDwords = host::WritePCIeConfigDwords,
    .getPcieCapabilities = host::GetPcieCapabilities,
    .selectPCIeGen = host::SelectPCIeGen,
    .setPCIeLaneWidth = host::SetPCIeLaneWidth,
    .setupQvxClocks = host::SetupQvxClocks,
    .isAsicCapEnabled = host::IsAsicCapEnabled,
    .queryPlatformCaps = host::QueryPlatformCaps,
    .registerInterruptWithPolarity = host::RegisterInterruptWithPolarity,
    .registerInterrupt = host::RegisterInterrupt,
    .unregisterInterrupt = host::UnregisterInterrupt,
    .getRefreshRate = host::GetRefreshRate,
    .getABMPipe = host::GetABMPipe,
    .isPCIEPerformanceRequestSupported = host::IsPCIEPerformanceRequestSupported,
    .pciePerformanceRequest = host::PCIEPerformanceRequest,
    .getNORDOMinVoltageRequirement = host::GetNORDOMinVoltageRequirement,
    .updateNORDOMinVoltageRequirement = host::UpdateNORDOMinVoltageRequirement,
    .pcieNotifyDeviceReady = host::PCIENotifyDeviceReady,
    .isGfxPowerGatingSupported = host::IsGfxPowerGatingSupported,
    .isQvxPowerGatingSupported = host::IsQvxPowerGatingSupported,
    .isPowerGatingSupported = host::IsPowerGatingSupported,
    .powerUpDownQVX = host::PowerUpDownQVX,
    .isQvnPowerGatingSupported = host::IsQvnPowerGatingSupported,
    .setupQvnClocks = host::SetupQvnClocks,
    .setSAMUClocks = host::SetSAMUClocks,
    .powerUpDownQVN = host::PowerUpDownQVN,
    .isGmcPowerGatingSupported = host::IsGmcPowerGatingSupported,
    .diDtUpdateStart = host::DiDtUpdateStart,
    .diDtUpdateEnd = host::DiDtUpdateEnd,
    .isDCESupport = host::IsDCESupport,
};

}  // namespace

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
    // The digit count rounds up: 32 bits give 35 / 4 = 8 digits, 5 bits give 2. The width holds
    // for the next value only, so a caller printing two numbers calls this twice, while hex, upper
    // case and the zero fill remain for the caller to undo.
    return out << std::hex << std::uppercase << std::setfill('0')
               << std::setw(static_cast<int>((bits + 3) / 4));
}

}  // namespace pravik::powerstate
