/* The SMU of the Glent APUs as the back end drives it: messages through the handshake
 * mailbox 0x48/0x49, the SMU registers in the indirect space behind 0x40/0x41 (arguments of the
 * messages, the M3 arbiter, boost and TDP limits, power-gating sequences), and the firmware
 * upload through the SMU's command port. */
#ifndef PRAVIK_POWERSTATE_GLENT_SMU_H
#define PRAVIK_POWERSTATE_GLENT_SMU_H

#include <stdint.h>

#include "pravik/powerstate/glent/glent_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    GlentSmu_RequestRegister = 0x48,
    GlentSmu_StatusRegister = 0x49,
    GlentSmu_IndexRegister = 0x40, /* data in 0x41 */
    GlentSmu_QvxStatusRegister = 0x47,
    GlentSmu_FirmwareVersion = 0x30C,
    GlentSmu_UploadHandshake = 0x4EC
};

/* Messages. */
enum {
    GlentSmu_PowerGatingStart = 1,
    GlentSmu_QvxPowerUp = 2,
    GlentSmu_QvxPowerDown = 3,
    GlentSmu_PrepareUpload = 16,
    GlentSmu_QvxBusy = 17,
    GlentSmu_BoostTimerStart = 20,
    GlentSmu_PCIePowerGating = 26,
    GlentSmu_AltVddnb = 27
};

uint32_t ZylGlent_SMU_ReadRegister(ZYM_HwMgr* hwMgr, uint32_t address);
void ZylGlent_SMU_WriteRegister(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value);
void ZylGlent_SMU_ChangeRegister(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set);
/* The message, waiting for the SMU to take it and finish; 1. */
WM_Result ZylGlent_SMU_SendMessage(ZYM_HwMgr* hwMgr, uint32_t message);

/* With capability 2:25 (QVX power gating): message 2 while bit 14 of 0x47 is clear, message 3
 * while it is set; 1. */
WM_Result ZylGlent_SMU_PowerUpQvx(ZYM_HwMgr* hwMgr);
/* With capability 2:5: the flag to 0x504 and message 17; 1. */
WM_Result ZylGlent_SMU_SetQvxBusyFlag(ZYM_HwMgr* hwMgr, uint32_t flag);
/* a 0 with b 1 clears qvxBusy, a non-zero with b 1 sets it; the SMU is told qvxBusy (a 0) or
 * b (a non-zero). */
WM_Result ZylGlent_SetQvxBusyFlags(ZYM_HwMgr* hwMgr, uint32_t a, uint32_t b);

/* The upload of the built-in SMU firmware (image B on revisions 33 to 64, A otherwise) unless
 * smuRamFirmwareDisable is set or the running version is as new; 2 when the SMU does not run
 * the new version after it. */
WM_Result ZylGlent_SMU_UploadFirmware(ZYM_HwMgr* hwMgr);

/* The display PHYs with the flag on (powered down while the display does not need them); apply
 * 0 only keeps the flag. */
WM_Result ZylGlent_SetDisplayPhyGating(ZYM_HwMgr* hwMgr, uint32_t on, uint32_t apply);

#ifdef __cplusplus
}
#endif

#endif
