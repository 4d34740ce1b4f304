/* The Mx SMU as the back end drives it: its registers and RAM behind 0x80/0x81, the messages of
 * the mailbox 0x94/0x95/0xA4 and the DPM table and soft registers in its RAM. */
#ifndef PRAVIK_POWERSTATE_MX_SMU_H
#define PRAVIK_POWERSTATE_MX_SMU_H

#include <stdint.h>

#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Messages. */
enum {
    MxSmu_UnforceLevel = 65,
    MxSmu_EnableCac = 83,
    MxSmu_DisableCac = 84,
    MxSmu_QvxPowerOff = 96,
    MxSmu_QvxPowerOn = 97,
    MxSmu_EnableUlv = 98,
    MxSmu_DisableUlv = 99,
    MxSmu_ForceLevel = 260,
    MxSmu_QvnPowerOff = 270,
    MxSmu_QvnPowerOn = 271,
    MxSmu_BacklightRestored = 285,
    MxSmu_DisplayConfigurationChanged = 286,
    MxSmu_BapmOn = 288,
    MxSmu_BapmOff = 289,
    MxSmu_NordoVoltage = 293,
    MxSmu_QvxDpmMask = 301,
    MxSmu_AcpPowerOff = 311,
    MxSmu_AcpPowerOn = 312,
    MxSmu_SamuPowerOff = 313,
    MxSmu_SamuPowerOn = 314,
    MxSmu_SclkDpmMask = 325,
    MxSmu_DpmOn = 334,
    MxSmu_DpmOff = 335,
    MxSmu_QvxDpmOn = 340,
    MxSmu_QvxDpmOff = 341,
    MxSmu_SamuDpmOn = 342,
    MxSmu_SamuDpmOff = 343,
    MxSmu_AcpDpmOn = 344,
    MxSmu_AcpDpmOff = 345,
    MxSmu_QvnDpmOn = 346,
    MxSmu_QvnDpmOff = 347,
    MxSmu_FpsOn = 349,
    MxSmu_FpsOff = 350,
    MxSmu_LatchSclkDpmMask = 354
};

/* SMU registers. */
#define MxSmu_DpmControl 0xC0200000u
#define MxSmu_DpmConfig 0xC0200008u
#define MxSmu_LevelStatus 0xC0200014u
#define MxSmu_VotingRights 0xC02001A8u
#define MxSmu_Fuses 0xC00C0004u
#define MxSmu_ThermalControl 0xC2100028u
#define MxSmu_Temperature 0x3F810u
#define MxSmu_NbDpmConfig 0x3F9E8u
#define MxSmu_TdrClock 0x3F314u
#define MxSmu_TdrTiming 0x3F33Cu
#define MxSmu_SclkDpmEnableMask 0x80000068u

/* SMU RAM. */
enum {
    MxSmu_SoftRegistersPointer = 0x20030,
    MxSmu_DpmTablePointer = 0x20034,
    MxSoft_DisplayPhyConfig = 16,
    MxSoft_GraphicsActivity = 24
};

/* The SMU registers, as an access for the shared register helpers. */
extern const ZYM_RegisterAccess ZylMx_SmuRegisters;
uint32_t ZylMx_ReadSmu(ZYM_HwMgr* hwMgr, uint32_t address);
void ZylMx_WriteSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value);
void ZylMx_ChangeSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set);

/* 1, or 2 with its report for an answer of 0xFF or 0xFE. */
WM_Result ZylMx_NotifyMessageToSmu(ZYM_HwMgr* hwMgr, uint32_t message);
WM_Result ZylMx_SendMessageWithArgument(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t argument);

WM_Result ZylMx_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t limit);
WM_Result ZylMx_ReadSmcSramDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t* value,
                                 uint32_t limit);
/* Big-endian into SMU RAM from any start; 2 before anything is written when the copy's end
 * is not below the limit. */
WM_Result ZylMx_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t smcAddress, const uint8_t* bytes,
                               uint32_t byteCount, uint32_t limit);

/* The DPM-table image's bytes offset to offset + count - 1 into the SMU's table. */
WM_Result ZylMx_UploadDpmTable(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t count);
/* One byte of the image set and uploaded. */
WM_Result ZylMx_WriteDpmByte(ZYM_HwMgr* hwMgr, uint32_t offset, uint8_t value);
/* Big-endian fields of the image. */
void ZylMx_PutDpmWord(ZylMxPrivateData* data, uint32_t offset, uint16_t value);
void ZylMx_PutDpmDword(ZylMxPrivateData* data, uint32_t offset, uint32_t value);

WM_Result ZylMx_ForceSclkDpmLevel(ZYM_HwMgr* hwMgr, uint32_t level);
/* Message 354, then the mask the SMU latched. */
WM_Result ZylMx_GetSclkDpmEnableMask(ZYM_HwMgr* hwMgr, uint32_t* mask);
WM_Result ZylMx_EnableDPM(ZYM_HwMgr* hwMgr, uint32_t on);

WM_Result ZylMx_ProcessFirmwareHeader(ZYM_HwMgr* hwMgr);
WM_Result ZylMx_GetCurrentActivityPercent(ZYM_HwMgr* hwMgr, uint32_t* percent);
/* The five loadtrim words a to e into the DPM table; 7 for fewer than five. */
WM_Result ZylMx_SetLoadtrimParameters(ZYM_HwMgr* hwMgr, const uint32_t* words, uint32_t count);

#ifdef __cplusplus
}
#endif

#endif
