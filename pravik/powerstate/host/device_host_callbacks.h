#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/host/device_host.h"

class CGraphicsDevice;

// The host functions of the device binding, one source per topic; device_host.cpp puts them
// into the library's host table, each behind its barrier. Each acts on the device its host
// context names (BindDevice).
namespace pravik::powerstate::host {

// The device the context names, or null after the Debug line "<callback> - Error: Cannot find
// active device in CTool".
CGraphicsDevice* DeviceFor(const KIVO_Context* context, const char* callback);
// The ASIC code of the device's PCI vendor and device id (0 for none).
std::uint32_t AsicCodeOf(CGraphicsDevice& device);
// Writes text, the value as eight upper-case hexadecimal digits and the line end, and leaves
// the stream's number format as it was.
void HexLine(std::ostream& out, const char* text, std::uint32_t value);
// An address as at least eight upper-case hexadecimal digits.
std::ostream& AddressText(std::ostream& out, std::uintptr_t address);

// Context, device access and memory.
WM_Result SetupInitInfo(KIVO_Context* context, ZYM_InitInfo* info);
WM_Result UnInitialize(KIVO_Context* context);
uint32_t ReadRegister(KIVO_Context* context, uint32_t index);
void WriteRegister(KIVO_Context* context, uint32_t index, uint32_t value);
uint32_t IOReadRegister(KIVO_Context* context, uint32_t index);
void IOWriteRegister(KIVO_Context* context, uint32_t index, uint32_t value);
WM_Result WaitOnRegister(KIVO_Context* context, uint32_t index, uint32_t mask, uint32_t value);
WM_Result WaitOnRegisterUnequal(KIVO_Context* context, uint32_t index, uint32_t mask,
                                uint32_t value);
void Delay(KIVO_Context* context, uint32_t microseconds);
WM_Result WaitForMCIdle(KIVO_Context* context);
void* AllocateMemory(KIVO_Context* context, uint32_t size, uint32_t kind);
WM_Result ReleaseMemory(KIVO_Context* context, void* block);
WM_Result CopyMemory(KIVO_Context* context, const void* source, void* destination, uint32_t size);
WM_Result ZeroMemory(KIVO_Context* context, void* block, uint32_t size);
WM_Result SaveFloatingPointState(KIVO_Context* context, void* buffer);
WM_Result RestoreFloatingPointState(KIVO_Context* context, void* buffer);
WM_Result SyncExecution(KIVO_Context* context, KIVO_SyncCallback callback, void* argument,
                        uint32_t mode);
void Log(const char* text);
// Whether the Debug stream writes Log's texts.
int Logging();

// Registry and configuration.
WM_Result ReadRegistry(KIVO_Context* context, const char* key, uint32_t* value,
                       uint32_t defaultValue);
WM_Result WriteRegistry(KIVO_Context* context, const char* key, uint32_t value);
WM_Result GetRegistrySize(KIVO_Context* context, const char* key, uint32_t* size);
WM_Result ReadRegistryBytes(KIVO_Context* context, const char* key, void* buffer, uint32_t size);
WM_Result LoadConfigDefaults(KIVO_Context* context, KIVO_ConfigDefaults* defaults);

// Displays.
int SetDisplayConfigOverride(uint32_t displayCount, uint32_t minEngineClock,
                             uint32_t minMemoryClock);
int ClearDisplayConfigOverride();
int SwapVBlankTime(KIVO_Context* context, uint32_t* value);
WM_Result GetNumberOfActiveDisplays(KIVO_Context* context, uint32_t* count);
WM_Result GetNumberOfTurnedOnDisplays(KIVO_Context* context, uint32_t* count);
WM_Result GetActiveControllerIndex(KIVO_Context* context, uint32_t* index);
int IsControllerIndexActive(KIVO_Context* context, uint32_t index);

// Video BIOS tables.
WM_Result ExecuteBiosCmdTable(KIVO_Context* context, uint32_t tableIndex, void* parameters);
WM_Result LookupDataTableOffset(KIVO_Context* context, uint32_t tableIndex, uint32_t* offset);
WM_Result RetrieveBiosDataTable(KIVO_Context* context, uint32_t tableIndex, void** table);

// I2C, PCI configuration and PCI Express, clocks.
WM_Result RegisterI2CChannel(KIVO_Context* context, uint32_t line, uint8_t channel);
WM_Result ExecuteI2C(KIVO_Context* context, const WM_I2CRequest* request, WM_I2CResult* result);
WM_Result ReadPCIeConfigDword(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                              uint32_t* data);
WM_Result WritePCIeConfigDwords(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                                const uint32_t* data, uint32_t count);
WM_Result GetPcieCapabilities(KIVO_Context* context, uint32_t* caps);
uint16_t SelectPCIeGen(KIVO_Context* context, uint32_t caps, uint16_t requested);
WM_Result SetPCIeLaneWidth(KIVO_Context* context, uint32_t lanes);
WM_Result SetupQvxClocks(KIVO_Context* context, uint32_t vclk, uint32_t dclk);

// Capability queries.
int IsAsicCapEnabled(KIVO_Context* context, uint32_t capability);
WM_Result QueryPlatformCaps(KIVO_Context* context, uint32_t* flags);

// Services this host does not carry out.
WM_Result RegisterInterruptWithPolarity(KIVO_Context* context, const void* callback,
                                        uint32_t source, uint32_t polarity);
WM_Result RegisterInterrupt(KIVO_Context* context, const void* callback, uint32_t source);
WM_Result UnregisterInterrupt(KIVO_Context* context, uint32_t source);
WM_Result GetRefreshRate(KIVO_Context* context, uint32_t* rate);
WM_Result GetABMPipe(KIVO_Context* context, uint32_t* pipe);
int IsPCIEPerformanceRequestSupported(KIVO_Context* context);
WM_Result PCIEPerformanceRequest(KIVO_Context* context, uint32_t request);
uint32_t GetNORDOMinVoltageRequirement(KIVO_Context* context);
WM_Result UpdateNORDOMinVoltageRequirement(KIVO_Context* context, uint32_t value);
WM_Result PCIENotifyDeviceReady(KIVO_Context* context);
int IsGfxPowerGatingSupported(KIVO_Context* context);
int IsQvxPowerGatingSupported(KIVO_Context* context);
int IsPowerGatingSupported(KIVO_Context* context);
WM_Result PowerUpDownQVX(KIVO_Context* context, uint32_t up);
int IsQvnPowerGatingSupported(KIVO_Context* context);
WM_Result SetupQvnClocks(KIVO_Context* context, uint32_t evclk, uint32_t ecclk);
WM_Result SetSAMUClocks(KIVO_Context* context, uint32_t clock);
WM_Result PowerUpDownQVN(KIVO_Context* context, uint32_t up);
int IsGmcPowerGatingSupported(KIVO_Context* context);
WM_Result DiDtUpdateStart(KIVO_Context* context);
WM_Result DiDtUpdateEnd(KIVO_Context* context);
int IsDCESupport(KIVO_Context* context);

}  // namespace pravik::powerstate::host
