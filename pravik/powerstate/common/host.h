/* The host functions of the power-state library: the only way the library reaches the
 * device, the registry, the video BIOS, memory and the log. The library calls the KIVO_
 * functions; they forward to one installed table of host functions, which the C++ binding
 * fills over the device each instance's host context names (host/device_host.h) and a test
 * may replace to record calls or inject failures. */
#ifndef PRAVIK_POWERSTATE_HOST_H
#define PRAVIK_POWERSTATE_HOST_H

#include <stdint.h>

#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* printf-style functions of the library, checked against their arguments. */
#if defined(__GNUC__)
#define WM_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define WM_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

/* One display path as a host that knows its displays describes it; this host fills none. */
typedef struct KIVO_DisplayEntry {
    uint32_t reserved0;
    uint32_t controllerIndex;
    uint32_t active;
    uint32_t pathWords[8];
} KIVO_DisplayEntry;

/* The host words of a library instance. The library owns the record (inside its instance)
 * and the front end writes the scan-line and interface fields; the host writes vblankTime and
 * device, which the library passes along untouched. */
typedef struct KIVO_Context {
    uint32_t displayControllerCount;
    uint32_t displayCount;
    uint32_t vblankTime; /* microseconds */
    uint32_t crtcIndex;
    uint32_t scanlineDivisor;
    KIVO_DisplayEntry* displayList;
    uint32_t singleDisplayRules;
    uint32_t nordoMinVoltage;
    uint32_t displayWeight;
    uint32_t displayScanlineLow;
    uint32_t displayScanlineHigh;
    uint32_t vblankCheckOverride;
    uint32_t hpcInterface;
    /* Further host words; nothing reads or writes them. */
    uint32_t hostWords[45];
    /* The host's device of the instance (the binding's graphics device), or null. */
    void* device;
} KIVO_Context;

/* What the host tells the library of its device at start-up. */
typedef struct ZYM_InitInfo {
    uint32_t familyId; /* 0 when the ASIC is not supported */
    uint32_t deviceId;
    uint32_t hardwareRevision;
    const void* softTable; /* the caller's own power-state table, or null */
    uint32_t softTableSize;
} ZYM_InitInfo;

/* Lower bounds of the state rules, from "kivo.cfg" and the display override. */
typedef struct KIVO_ConfigDefaults {
    uint32_t minEngineClock;
    uint32_t minMemoryClock;
    uint32_t minBusBandwidth;
    uint32_t minEngineClockInSR;
} KIVO_ConfigDefaults;

typedef void (*KIVO_SyncCallback)(void* argument);

/* One transfer of the library's external thermal chips: a register write of writeSize bytes
 * from writeData, or a register read of readSize bytes into the result's readData, of the
 * chip at the 8-bit address on the library's I2C line (channel 1). */
typedef struct WM_I2CRequest {
    uint32_t transactionFlags;
    uint32_t channel;
    uint32_t address;
    uint32_t registerIndex;
    uint32_t speed;
    uint32_t writeSize;
    const uint8_t* writeData;
    uint32_t readSize;
} WM_I2CRequest;

/* What became of a transfer. */
enum {
    WM_I2CStatus_OK = 0,
    WM_I2CStatus_Failed = 1,
    WM_I2CStatus_Timeout = 2,
    WM_I2CStatus_Nack = 3,
    WM_I2CStatus_UnsupportedLine = 4
};

typedef struct WM_I2CResult {
    uint32_t size; /* of the record */
    uint8_t* readData;
    uint32_t spare;
    uint32_t status; /* WM_I2CStatus_ */
} WM_I2CResult;

/* Bytes of a command table's parameter block: the interpreter reads and writes no more. */
enum { KIVO_BIOS_PARAMETER_BYTES = 12 };

/* Kinds of PCI function the configuration callbacks reach. */
enum { KIVO_PCI_GPU = 0, KIVO_PCI_UPSTREAM_BRIDGE = 1 };

typedef struct KIVO_HostFunctions {
    /* Context, device access and memory. */
    WM_Result (*setupInitInfo)(KIVO_Context* context, ZYM_InitInfo* info);
    WM_Result (*unInitialize)(KIVO_Context* context);
    uint32_t (*readRegister)(KIVO_Context* context, uint32_t index);
    void (*writeRegister)(KIVO_Context* context, uint32_t index, uint32_t value);
    uint32_t (*ioReadRegister)(KIVO_Context* context, uint32_t index);
    void (*ioWriteRegister)(KIVO_Context* context, uint32_t index, uint32_t value);
    WM_Result (*waitOnRegister)(KIVO_Context* context, uint32_t index, uint32_t mask,
                                uint32_t value);
    WM_Result (*waitOnRegisterUnequal)(KIVO_Context* context, uint32_t index, uint32_t mask,
                                       uint32_t value);
    void (*delay)(KIVO_Context* context, uint32_t microseconds);
    WM_Result (*waitForMCIdle)(KIVO_Context* context);
    void* (*allocateMemory)(KIVO_Context* context, uint32_t size, uint32_t kind);
    WM_Result (*releaseMemory)(KIVO_Context* context, void* block);
    WM_Result (*copyMemory)(KIVO_Context* context, const void* source, void* destination,
                            uint32_t size);
    WM_Result (*zeroMemory)(KIVO_Context* context, void* block, uint32_t size);
    WM_Result (*saveFloatingPointState)(KIVO_Context* context, void* buffer);
    WM_Result (*restoreFloatingPointState)(KIVO_Context* context, void* buffer);
    WM_Result (*syncExecution)(KIVO_Context* context, KIVO_SyncCallback callback, void* argument,
                               uint32_t mode);
    /* One formatted trace text of at most KIVO_LOG_TEXT_LIMIT characters. */
    void (*log)(const char* text);
    /* Nonzero when a trace text would be written anywhere; NULL counts as always. */
    int (*logging)(void);

    /* Registry and configuration. */
    WM_Result (*readRegistry)(KIVO_Context* context, const char* key, uint32_t* value,
                              uint32_t defaultValue);
    WM_Result (*writeRegistry)(KIVO_Context* context, const char* key, uint32_t value);
    WM_Result (*getRegistrySize)(KIVO_Context* context, const char* key, uint32_t* size);
    WM_Result (*readRegistryBytes)(KIVO_Context* context, const char* key, void* buffer,
                                   uint32_t size);
    WM_Result (*loadConfigDefaults)(KIVO_Context* context, KIVO_ConfigDefaults* defaults);

    /* Displays. */
    int (*setDisplayConfigOverride)(uint32_t displayCount, uint32_t minEngineClock,
                                    uint32_t minMemoryClock);
    int (*clearDisplayConfigOverride)(void);
    int (*swapVBlankTime)(KIVO_Context* context, uint32_t* value);
    WM_Result (*getNumberOfActiveDisplays)(KIVO_Context* context, uint32_t* count);
    WM_Result (*getNumberOfTurnedOnDisplays)(KIVO_Context* context, uint32_t* count);
    WM_Result (*getActiveControllerIndex)(KIVO_Context* context, uint32_t* index);
    int (*isControllerIndexActive)(KIVO_Context* context, uint32_t index);

    /* Video BIOS tables. */
    WM_Result (*executeBiosCmdTable)(KIVO_Context* context, uint32_t tableIndex, void* parameters);
    WM_Result (*lookupDataTableOffset)(KIVO_Context* context, uint32_t tableIndex,
                                       uint32_t* offset);
    WM_Result (*retrieveBiosDataTable)(KIVO_Context* context, uint32_t tableIndex, void** table);

    /* I2C, PCI configuration and PCI Express, clocks. */
    WM_Result (*registerI2CChannel)(KIVO_Context* context, uint32_t line, uint8_t channel);
    WM_Result (*executeI2C)(KIVO_Context* context, const WM_I2CRequest* request,
                            WM_I2CResult* result);
    WM_Result (*readPCIeConfigDword)(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                                     uint32_t* data);
    WM_Result (*writePCIeConfigDwords)(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                                       const uint32_t* data, uint32_t count);
    WM_Result (*getPcieCapabilities)(KIVO_Context* context, uint32_t* caps);
    uint16_t (*selectPCIeGen)(KIVO_Context* context, uint32_t caps, uint16_t requested);
    WM_Result (*setPCIeLaneWidth)(KIVO_Context* context, uint32_t lanes);
    WM_Result (*setupQvxClocks)(KIVO_Context* context, uint32_t vclk, uint32_t dclk);

    /* Capability queries. */
    int (*isAsicCapEnabled)(KIVO_Context* context, uint32_t capability);
    WM_Result (*queryPlatformCaps)(KIVO_Context* context, uint32_t* flags);

    /* Services this host does not carry out; each logs and answers its fixed result. */
    WM_Result (*registerInterruptWithPolarity)(KIVO_Context* context, const void* callback,
                                               uint32_t source, uint32_t polarity);
    WM_Result (*registerInterrupt)(KIVO_Context* context, const void* callback, uint32_t source);
    WM_Result (*unregisterInterrupt)(KIVO_Context* context, uint32_t source);
    WM_Result (*getRefreshRate)(KIVO_Context* context, uint32_t* rate);
    WM_Result (*getABMPipe)(KIVO_Context* context, uint32_t* pipe);
    int (*isPCIEPerformanceRequestSupported)(KIVO_Context* context);
    WM_Result (*pciePerformanceRequest)(KIVO_Context* context, uint32_t request);
    uint32_t (*getNORDOMinVoltageRequirement)(KIVO_Context* context);
    WM_Result (*updateNORDOMinVoltageRequirement)(KIVO_Context* context, uint32_t value);
    WM_Result (*pcieNotifyDeviceReady)(KIVO_Context* context);
    int (*isGfxPowerGatingSupported)(KIVO_Context* context);
    int (*isQvxPowerGatingSupported)(KIVO_Context* context);
    int (*isPowerGatingSupported)(KIVO_Context* context);
    WM_Result (*powerUpDownQVX)(KIVO_Context* context, uint32_t up);
    int (*isQvnPowerGatingSupported)(KIVO_Context* context);
    WM_Result (*setupQvnClocks)(KIVO_Context* context, uint32_t evclk, uint32_t ecclk);
    WM_Result (*setSAMUClocks)(KIVO_Context* context, uint32_t clock);
    WM_Result (*powerUpDownQVN)(KIVO_Context* context, uint32_t up);
    int (*isGmcPowerGatingSupported)(KIVO_Context* context);
    WM_Result (*diDtUpdateStart)(KIVO_Context* context);
    WM_Result (*diDtUpdateEnd)(KIVO_Context* context);
    int (*isDCESupport)(KIVO_Context* context);
} KIVO_HostFunctions;

enum { KIVO_LOG_TEXT_LIMIT = 255 };

/* Installs the table the KIVO_ functions forward to (kept by pointer); null installs none. */
void KIVO_SetHost(const KIVO_HostFunctions* host);
const KIVO_HostFunctions* KIVO_GetHost(void);

/* Without a host (or without the function in it) every call answers as the host does without
 * an active device: results 2, reads 0, no memory, queries false, and nothing is done. */
WM_Result KIVO_SetupInitInfo(KIVO_Context* context, ZYM_InitInfo* info);
WM_Result KIVO_UnInitialize(KIVO_Context* context);
uint32_t KIVO_ReadRegister(KIVO_Context* context, uint32_t index);
void KIVO_WriteRegister(KIVO_Context* context, uint32_t index, uint32_t value);
uint32_t KIVO_IOReadRegister(KIVO_Context* context, uint32_t index);
void KIVO_IOWriteRegister(KIVO_Context* context, uint32_t index, uint32_t value);
/* Note the order: mask before value. */
WM_Result KIVO_WaitOnRegister(KIVO_Context* context, uint32_t index, uint32_t mask, uint32_t value);
WM_Result KIVO_WaitOnRegisterUnequal(KIVO_Context* context, uint32_t index, uint32_t mask,
                                     uint32_t value);
void KIVO_Delay(KIVO_Context* context, uint32_t microseconds);
WM_Result KIVO_WaitForMCIdle(KIVO_Context* context);
/* Kind 2 for the library's records and task-table storage, 1 for video BIOS table copies. */
void* KIVO_AllocateMemory(KIVO_Context* context, uint32_t size, uint32_t kind);
WM_Result KIVO_ReleaseMemory(KIVO_Context* context, void* block);
WM_Result KIVO_CopyMemory(KIVO_Context* context, const void* source, void* destination,
                          uint32_t size);
WM_Result KIVO_ZeroMemory(KIVO_Context* context, void* block, uint32_t size);
WM_Result KIVO_SaveFloatingPointState(KIVO_Context* context, void* buffer);
WM_Result KIVO_RestoreFloatingPointState(KIVO_Context* context, void* buffer);
WM_Result KIVO_SyncExecution(KIVO_Context* context, KIVO_SyncCallback callback, void* argument,
                             uint32_t mode);
/* printf-style trace of the library; a text longer than KIVO_LOG_TEXT_LIMIT is cut. */
void KIVO_LOG(const char* format, ...) WM_PRINTF_FORMAT(1, 2);
/* Nonzero when a KIVO_LOG text would be written: a text nobody writes is not formatted. */
int KIVO_Logging(void);

WM_Result KIVO_ReadRegistry(KIVO_Context* context, const char* key, uint32_t* value,
                            uint32_t defaultValue);
WM_Result KIVO_WriteRegistry(KIVO_Context* context, const char* key, uint32_t value);
WM_Result KIVO_GetRegistrySize(KIVO_Context* context, const char* key, uint32_t* size);
WM_Result KIVO_ReadRegistryBytes(KIVO_Context* context, const char* key, void* buffer,
                                 uint32_t size);
WM_Result KIVO_LoadConfigDefaults(KIVO_Context* context, KIVO_ConfigDefaults* defaults);

int KIVO_SetDisplayConfigOverride(uint32_t displayCount, uint32_t minEngineClock,
                                  uint32_t minMemoryClock);
int KIVO_ClearDisplayConfigOverride(void);
int KIVO_SwapVBlankTime(KIVO_Context* context, uint32_t* value);
WM_Result KIVO_GetNumberOfActiveDisplays(KIVO_Context* context, uint32_t* count);
WM_Result KIVO_GetNumberOfTurnedOnDisplays(KIVO_Context* context, uint32_t* count);
WM_Result KIVO_GetActiveControllerIndex(KIVO_Context* context, uint32_t* index);
int KIVO_IsControllerIndexActive(KIVO_Context* context, uint32_t index);

/* The parameter block holds KIVO_BIOS_PARAMETER_BYTES bytes. */
WM_Result KIVO_ExecuteBiosCmdTable(KIVO_Context* context, uint32_t tableIndex, void* parameters);
WM_Result KIVO_LookupDataTableOffset(KIVO_Context* context, uint32_t tableIndex, uint32_t* offset);
/* A private copy from the device's pool, holding at least the table's structure size (its
 * first u16) and its 4-byte header; the caller returns it with KIVO_ReleaseMemory. */
WM_Result KIVO_RetrieveBiosDataTable(KIVO_Context* context, uint32_t tableIndex, void** table);

WM_Result KIVO_RegisterI2CChannel(KIVO_Context* context, uint32_t line, uint8_t channel);
/* 1 when the transfer went through; otherwise the result's status says what became of it. */
WM_Result KIVO_ExecuteI2C(KIVO_Context* context, const WM_I2CRequest* request,
                          WM_I2CResult* result);
WM_Result KIVO_ReadPCIeConfigDword(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                                   uint32_t* data);
WM_Result KIVO_WritePCIeConfigDwords(KIVO_Context* context, uint32_t deviceKind, uint32_t offset,
                                     const uint32_t* data, uint32_t count);
WM_Result KIVO_GetPcieCapabilities(KIVO_Context* context, uint32_t* caps);
uint16_t KIVO_SelectPCIeGen(KIVO_Context* context, uint32_t caps, uint16_t requested);
WM_Result KIVO_SetPCIeLaneWidth(KIVO_Context* context, uint32_t lanes);
WM_Result KIVO_SetupQvxClocks(KIVO_Context* context, uint32_t vclk, uint32_t dclk);

int KIVO_IsAsicCapEnabled(KIVO_Context* context, uint32_t capability);
WM_Result KIVO_QueryPlatformCaps(KIVO_Context* context, uint32_t* flags);

WM_Result KIVO_RegisterInterruptWithPolarity(KIVO_Context* context, const void* callback,
                                             uint32_t source, uint32_t polarity);
WM_Result KIVO_RegisterInterrupt(KIVO_Context* context, const void* callback, uint32_t source);
WM_Result KIVO_UnregisterInterrupt(KIVO_Context* context, uint32_t source);
WM_Result KIVO_GetRefreshRate(KIVO_Context* context, uint32_t* rate);
WM_Result KIVO_GetABMPipe(KIVO_Context* context, uint32_t* pipe);
int KIVO_IsPCIEPerformanceRequestSupported(KIVO_Context* context);
WM_Result KIVO_PCIEPerformanceRequest(KIVO_Context* context, uint32_t request);
uint32_t KIVO_GetNORDOMinVoltageRequirement(KIVO_Context* context);
WM_Result KIVO_UpdateNORDOMinVoltageRequirement(KIVO_Context* context, uint32_t value);
WM_Result KIVO_PCIENotifyDeviceReady(KIVO_Context* context);
int KIVO_IsGfxPowerGatingSupported(KIVO_Context* context);
int KIVO_IsQvxPowerGatingSupported(KIVO_Context* context);
int KIVO_IsPowerGatingSupported(KIVO_Context* context);
WM_Result KIVO_PowerUpDownQVX(KIVO_Context* context, uint32_t up);
int KIVO_IsQvnPowerGatingSupported(KIVO_Context* context);
WM_Result KIVO_SetupQvnClocks(KIVO_Context* context, uint32_t evclk, uint32_t ecclk);
WM_Result KIVO_SetSAMUClocks(KIVO_Context* context, uint32_t clock);
WM_Result KIVO_PowerUpDownQVN(KIVO_Context* context, uint32_t up);
int KIVO_IsGmcPowerGatingSupported(KIVO_Context* context);
WM_Result KIVO_DiDtUpdateStart(KIVO_Context* context);
WM_Result KIVO_DiDtUpdateEnd(KIVO_Context* context);
int KIVO_IsDCESupport(KIVO_Context* context);

#ifdef __cplusplus
}
#endif

#endif
