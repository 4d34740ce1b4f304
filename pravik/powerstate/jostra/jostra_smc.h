/* The SMC of the Quillet-generation GPUs: the power-management microcontroller with its own
 * big-endian RAM, reached through the address and data registers 0x80 and 0x81, started and
 * stopped through its control register 0x82 and spoken to one message byte at a time through
 * 0x83. Addresses are 4-byte aligned and every access is checked against the back end's RAM
 * limit before anything is written. */
#ifndef PRAVIK_POWERSTATE_JOSTRA_SMC_H
#define PRAVIK_POWERSTATE_JOSTRA_SMC_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/common/smc_ram.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    JostraSmc_RamAddressRegister = ZYM_SmcRamAddressRegister,
    JostraSmc_RamDataRegister = ZYM_SmcRamDataRegister,
    JostraSmc_ControlRegister = 0x82,
    JostraSmc_MessageRegister = 0x83,
    JostraSmc_FirstVectorRegister = 0x86,
    JostraSmc_VectorCount = 10,
    /* SMC addresses of the vectors, and where the image's vector sections start. */
    JostraSmc_FirstVectorAddress = 0xFFD8,
    JostraSmc_VectorSectionStart = 0xFFC0
};

/* Bits of the control register. */
enum { JostraSmc_Run = 1u << 0, JostraSmc_StopMode = 1u << 2, JostraSmc_ClockEnable = 1u << 11 };

/* Messages of the host. */
enum {
    JostraSmc_Halt = 16,
    JostraSmc_Resume = 17,
    JostraSmc_ForceLowest = 21,
    JostraSmc_SwitchToSwState = 32,
    JostraSmc_SwitchToInitialState = 64,
    JostraSmc_ReleaseForcedLevel = 65
};

enum { WMSMC_Result_OK = 1, WMSMC_Result_NotRunning = 0xFF };

WM_Result jostra_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint16_t limit);
WM_Result jostra_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint16_t smcStartAddress, const uint8_t* bytes,
                                uint32_t byteCount, uint16_t limit);
WM_Result jostra_ReadSmcSramDword(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint32_t* value,
                                  uint16_t limit);
WM_Result jostra_WriteSmcSramDword(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint32_t value,
                                   uint16_t limit);
WM_Result jostra_ProgramInterruptVectors(ZYM_HwMgr* hwMgr, uint32_t smcStartAddress,
                                         const uint8_t* bytes, uint32_t byteCount);
WM_Result jostra_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZYM_SmcFirmware* firmware,
                                   uint16_t limit);
WM_Result jostra_ClearSmcSram(ZYM_HwMgr* hwMgr, uint16_t limit);

WM_Result jostra_StartSmc(ZYM_HwMgr* hwMgr);
WM_Result jostra_ResetSmc(ZYM_HwMgr* hwMgr);
WM_Result jostra_StartSmcClock(ZYM_HwMgr* hwMgr);
WM_Result jostra_StopSmcClock(ZYM_HwMgr* hwMgr);
/* The Jostra SMC's loader: reset, clock stop and upload. */
extern const ZYM_SmcLoader jostra_SmcLoader;
/* 1 when the SMC runs with its clock on. */
uint32_t jostra_IsSmcRunning(ZYM_HwMgr* hwMgr);
/* The SMC's answer; 0xFF at once, with nothing written, when it does not run. */
uint8_t jostra_SendMsgToSmc(ZYM_HwMgr* hwMgr, uint8_t message);
/* Waits for stop mode while the SMC runs; true in every case. */
uint32_t jostra_WaitForSmcInactive(ZYM_HwMgr* hwMgr);
/* The memory controller's microcode version (MC index 0x9F). */
WM_Result jostra_ReadMCUcodeVersion(ZYM_HwMgr* hwMgr, uint32_t* version);

#ifdef __cplusplus
}
#endif

#endif
