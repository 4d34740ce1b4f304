/* The SMC of the Hirvale GPUs: a microcontroller with 0x40000 bytes of big-endian RAM reached
 * through the address and data registers 0x80 and 0x81 (0x90 bit 0 auto-increments the
 * address), held in reset and clock-stopped through two control words of its own space,
 * running once its program counter has reached the firmware's entry point, and spoken to
 * through the mailbox 0x94/0x95 with its argument in 0xA4. Every RAM access is checked against
 * the given limit before anything is written. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_SMC_H
#define PRAVIK_POWERSTATE_HIRVALE_SMC_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    HirvaleSmc_RamAddressRegister = 0x80,
    HirvaleSmc_RamDataRegister = 0x81,
    HirvaleSmc_AccessControlRegister = 0x90,
    HirvaleSmc_RamEnd = 0x40000,
    HirvaleSmc_FirmwareStart = 0x20000,
    HirvaleSmc_EntryPoint = 0x20100,
    HirvaleSmc_FirmwareLength = 130540,
    HirvaleSmc_StartedFlag = 0x3F800 /* bit 0: the firmware has started */
};

/* Words of the SMC's own space. */
#define HirvaleSmc_ResetControl 0x80000000u   /* bit 0: held in reset */
#define HirvaleSmc_ClockControl 0x80000004u   /* bit 0: clock stopped */
#define HirvaleSmc_AccessEnable 0x80000010u   /* bit 0: RAM access */
#define HirvaleSmc_ProgramCounter 0x80000370u /* at the entry point or above: running */
#define HirvaleSmc_BootStatus 0xC0000004u     /* bit 7: boot sequence done */

enum { HirvaleSmc_ResetBit = 1u << 0, HirvaleSmc_ClockStopBit = 1u << 0 };

/* Messages of the host. */
enum {
    HirvaleSmc_Halt = 0x51,
    HirvaleSmc_Resume = 0x52,
    HirvaleSmc_NoDisplay = 0x5D,
    HirvaleSmc_HasDisplay = 0x5E,
    HirvaleSmc_EnableUlv = 0x62,
    HirvaleSmc_DisableUlv = 0x63,
    HirvaleSmc_ResetToDefaults = 0x84,
    HirvaleSmc_VoltageControlEnable = 0x109,
    HirvaleSmc_VoltageControlDisable = 0x135,
    HirvaleSmc_PcieDpmEnable = 0x136,
    HirvaleSmc_PcieDpmDisable = 0x13D,
    HirvaleSmc_SclkEnableMask = 0x145,
    HirvaleSmc_MclkEnableMask = 0x146,
    HirvaleSmc_PcieEnableMask = 0x167,
    HirvaleSmc_EnableRegulatorHotGpio = 0x14A,
    HirvaleSmc_DpmEnable = 0x14E,
    HirvaleSmc_DpmDisable = 0x14F,
    HirvaleSmc_MclkDpmEnable = 0x150,
    HirvaleSmc_MclkDpmDisable = 0x151,
    HirvaleSmc_GatingNotification = 0x183
};

enum { HirvaleSmc_NotSent = 0xFF };

/* Firmware header words at these SMC addresses (big-endian). */
enum {
    HirvaleSmc_HeaderVersion = 0x20014,
    HirvaleSmc_HeaderEntryPoint = 0x20020,
    HirvaleSmc_HeaderSoftRegisters = 0x20030,
    HirvaleSmc_HeaderDpmTable = 0x20034,
    HirvaleSmc_HeaderFanTable = 0x20038,
    HirvaleSmc_HeaderCacConfigTable = 0x2003C,
    HirvaleSmc_HeaderMcRegisterTable = 0x20044,
    HirvaleSmc_HeaderArbTable = 0x20048,
    HirvaleSmc_HeaderPmFuseTable = 0x2004C
};

/* Soft registers: byte offsets from the soft-register start. */
enum {
    HirvaleSoft_PreVblankGap = 12,
    HirvaleSoft_VblankTimeout = 16,
    HirvaleSoft_VoltageChangeTimeout = 44,
    HirvaleSoft_AverageActivity = 60,
    HirvaleSoft_CacInfo80 = 80,
    HirvaleSoft_CacInfo84 = 84,
    HirvaleSoft_CacInfo88 = 88,
    HirvaleSoft_CacInfo92 = 92,
    HirvaleSoft_CacInfo96 = 96
};

/* A firmware image: only section 1 is uploaded; section 2 stays empty. */
typedef struct ZylHirvaleSmcFirmwareSection {
    uint32_t startAddress;
    uint32_t byteCount;
    const uint8_t* bytes;
} ZylHirvaleSmcFirmwareSection;

typedef struct ZylHirvaleSmcFirmware {
    uint32_t numberOfSections;
    ZylHirvaleSmcFirmwareSection sections[2];
} ZylHirvaleSmcFirmware;

/* The image every Varrow device of the process uploads: the built-in one unless an override
 * replaced it. */
extern ZylHirvaleSmcFirmware SmcFirmwareDescriptor;
/* The descriptor, with the built-in image's bytes made ready. */
const ZylHirvaleSmcFirmware* ZylHirvale_GetSmcFirmware(void);

/* Where the tables of the built-in image lie. */
enum {
    HirvaleImage_Version = 0x000B0B00,
    HirvaleImage_DpmTable = 0x3F000,
    HirvaleImage_ArbTable = 0x3F900,
    HirvaleImage_McRegisterTable = 0x3FB40,
    HirvaleImage_FanTable = 0x3FD04,
    HirvaleImage_SoftRegisters = 0x3FD28,
    HirvaleImage_PmFuseTable = 0x3FDA0,
    HirvaleImage_CacConfigTable = 0x3FE00
};

WM_Result Hirvale_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t limit);
WM_Result Hirvale_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t smcStartAddress, const uint8_t* bytes,
                                 uint32_t byteCount, uint32_t limit);
WM_Result Hirvale_ReadSmcSramDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t* value,
                                   uint32_t limit);
WM_Result Hirvale_WriteSmcSramDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value,
                                    uint32_t limit);
WM_Result Hirvale_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZylHirvaleSmcFirmware* firmware,
                                    uint32_t limit);
/* The response; when the clock is stopped or the program counter short of the entry point,
 * that word with its low byte 0xFF, and nothing is sent. */
uint32_t Hirvale_SendMsgToSmc(ZYM_HwMgr* hwMgr, uint32_t message);
uint32_t ZylHirvale_SendMsgToSmcWithParameter(ZYM_HwMgr* hwMgr, uint32_t message,
                                              uint32_t argument);
uint32_t Hirvale_IsSmcRunning(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_ResetSmc(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_ReleaseSmcReset(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_StopSmcClock(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_StartSmcClock(ZYM_HwMgr* hwMgr);
WM_Result Hirvale_ProgramJumpOnStart(ZYM_HwMgr* hwMgr);

/* Slots. Halt and resume answer 2 when the SMC has not answered within the wait. */
WM_Result ZylHirvale_HaltSmc(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_ResumeSmc(ZYM_HwMgr* hwMgr);
WM_Result ZylHirvale_SetCacInfo(ZYM_HwMgr* hwMgr, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                uint32_t e);

WM_Result TF_ZylHirvale_UploadFirmware(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                       WM_Result resultSoFar);
WM_Result TF_ZylHirvale_ProcessFirmwareHeader(ZYM_HwMgr* hwMgr, void* input, void* output,
                                              void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_StartSmc(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                 WM_Result resultSoFar);
WM_Result TF_ZylHirvale_StopSmc(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
