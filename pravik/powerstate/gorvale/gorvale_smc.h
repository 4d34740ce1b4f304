/* The SMC of the Gorvale GPUs: a microcontroller with 0x20000 bytes of big-endian RAM reached
 * through the address and data registers 0x80 and 0x81 (0x8A bit 0 auto-increments the
 * address), held in reset and clock-stopped through two control words of its own space, and
 * spoken to through the message and response registers 0x8B and 0x8C. Every access is checked
 * against the back end's RAM limit before anything is written. */
#ifndef PRAVIK_POWERSTATE_GORVALE_SMC_H
#define PRAVIK_POWERSTATE_GORVALE_SMC_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    GorvaleSmc_RamAddressRegister = 0x80,
    GorvaleSmc_RamDataRegister = 0x81,
    GorvaleSmc_AccessControlRegister = 0x8A,
    GorvaleSmc_MessageRegister = 0x8B,
    GorvaleSmc_ResponseRegister = 0x8C
};

/* Bit of the access control register. */
enum { GorvaleSmc_AutoIncrement = 1u << 0 };

/* Control words of the SMC's own space. */
#define GorvaleSmc_ResetControl 0x80000000u /* bit 0: held in reset */
#define GorvaleSmc_ClockControl 0x80000004u /* bit 0: clock stopped; bit 24: clock active */
#define GorvaleSmc_CgIndirectBase 0xC0030000u

enum {
    GorvaleSmc_ResetBit = 1u << 0,
    GorvaleSmc_ClockStopBit = 1u << 0,
    GorvaleSmc_ClockActiveBit = 1u << 24
};

/* Messages of the host. */
enum {
    GorvaleSmc_Halt = 0x10,
    GorvaleSmc_Resume = 0x11,
    GorvaleSmc_SwitchToSwState = 0x20,
    GorvaleSmc_SwitchToInitialState = 0x40,
    GorvaleSmc_RestrictLevels = 0x41,
    GorvaleSmc_NoDisplay = 0x5D,
    GorvaleSmc_EnableUlv = 0x62,
    GorvaleSmc_DisableUlv = 0x63,
    GorvaleSmc_ResumeRequest = 0x80,
    GorvaleSmc_SetEnabledLevels = 0x82,
    GorvaleSmc_Disable = 0x84
};

enum { GorvaleSmc_NotRunning = 0xFF };

/* A firmware image: one section of bytes in SMC order. */
typedef struct ZylGorvaleSmcFirmwareSection {
    uint32_t startAddress;
    uint32_t byteCount;
    const uint8_t* bytes;
} ZylGorvaleSmcFirmwareSection;

typedef struct ZylGorvaleSmcFirmware {
    uint32_t numberOfSections;
    ZylGorvaleSmcFirmwareSection section;
} ZylGorvaleSmcFirmware;

WM_Result Gorvale_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t limit);
WM_Result Gorvale_ReadSmcDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t* value, uint32_t limit);
WM_Result Gorvale_WriteSmcDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value, uint32_t limit);
WM_Result Gorvale_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t smcStartAddress, const uint8_t* source,
                                 uint32_t byteCount, uint32_t limit);
WM_Result Gorvale_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZylGorvaleSmcFirmware* firmware,
                                    uint32_t limit);
WM_Result Gorvale_ResetSmc(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_StartSmc(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_StopSmcClock(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_StartSmcClock(ZYM_HwMgr* hwMgr);
WM_Result Gorvale_ProgramJumpOnStart(ZYM_HwMgr* hwMgr);
/* 1 when neither in reset nor clock-stopped. */
uint32_t Gorvale_IsSmcRunning(ZYM_HwMgr* hwMgr);
/* The response; 0xFF at once, with nothing sent, when the SMC does not run. */
uint32_t Gorvale_SendMessageToSmc(ZYM_HwMgr* hwMgr, uint32_t message);
/* 1 when the message's answer has a low byte of 1, else 2. */
WM_Result Gorvale_SendMessageResult(ZYM_HwMgr* hwMgr, uint32_t message);
/* Waits for the clock to go inactive while the SMC runs; true in every case. */
uint32_t Gorvale_WaitForSmcInactive(ZYM_HwMgr* hwMgr);

/* Firmware header words, at these offsets from the image start (big-endian). */
enum {
    GorvaleSmc_HeaderVersion = 0x00,
    GorvaleSmc_HeaderSoftRegisters = 0x0C,
    GorvaleSmc_HeaderStateTable = 0x10,
    GorvaleSmc_HeaderFanTable = 0x14,
    GorvaleSmc_HeaderCacConfigTable = 0x18,
    GorvaleSmc_HeaderMcRegisterTable = 0x24,
    GorvaleSmc_HeaderArbTable = 0x30,
    GorvaleSmc_HeaderSpllTable = 0x38,
    GorvaleSmc_HeaderDteConfiguration = 0x40,
    GorvaleSmc_HeaderPapmParameters = 0x48,
    GorvaleSmc_HeaderReservedTable = 0x4C
};

/* The SMC RAM addresses the placeholder images' headers give (the same in every image). */
typedef struct ZylGorvaleFirmwareHeader {
    uint32_t version;
    uint32_t softRegisters;
    uint32_t stateTable;
    uint32_t fanTable;
    uint32_t cacConfigTable;
    uint32_t mcRegisterTable;
    uint32_t arbTable;
    uint32_t spllTable;
    uint32_t dteConfiguration;
    uint32_t papmParameters;
    uint32_t reservedTable;
} ZylGorvaleFirmwareHeader;

extern const ZylGorvaleFirmwareHeader ZylGorvale_FirmwareHeader;

/* The chip's image by hwRevision (below 20 Borrak, 40 Lumet, 60 Ostrel, 70 Quarn, else
 * Ziben); all start at 0x10000. The images are placeholders of the real sizes. */
const ZylGorvaleSmcFirmware* ZylGorvale_GetSmcFirmware(uint32_t hwRevision);
/* Every chip's image becomes the override's section (the caller keeps its bytes), and back to
 * its own placeholder again. */
void ZylGorvale_OverrideSmcFirmware(const ZylGorvaleSmcFirmwareSection* code);
void ZylGorvale_RestoreSmcFirmware(void);

#ifdef __cplusplus
}
#endif

#endif
