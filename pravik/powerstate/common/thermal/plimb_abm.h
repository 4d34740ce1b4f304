/* The adaptive backlight module: the display microcontroller (DMCU) that dims the panel
 * backlight, with its firmware uploaded into its external RAM and interrupt vectors, its
 * parameter block in its internal RAM and its command register, and the panel backlight set
 * directly through the backlight PWM registers. The back ends put these operations into the
 * backlight slots and keep the record in pABM. */
#ifndef PRAVIK_POWERSTATE_THERMAL_PLIMB_ABM_H
#define PRAVIK_POWERSTATE_THERMAL_PLIMB_ABM_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { PlimbABM_Stopped = 0, PlimbABM_Running = 1, PlimbABM_Suspended = 2 };
enum { PlimbABM_LevelCount = 5, PlimbABM_ParkedPipe = 255 };

/* What pABM points to; zeroed by the back end that allocates it. */
typedef struct PlimbABMData {
    uint32_t state;
    uint32_t systemEnable;
    uint32_t userEnable;
    uint32_t userLevel;
    uint32_t pipe; /* 0 none, 255 parked */
    uint32_t savedPwmDuty;
    uint32_t savedPwmControl;
    uint32_t savedPwmPeriod;
    uint32_t savedPwmHigh;
    uint32_t savedLevelByte;
    uint32_t dmcuIdentification; /* read at start */
} PlimbABMData;

typedef struct PlimbFirmwareRecord {
    uint32_t address; /* DMCU address */
    uint32_t byteCount;
    const uint8_t* bytes;
} PlimbFirmwareRecord;

typedef struct PlimbFirmwareImage {
    uint32_t recordCount;
    const PlimbFirmwareRecord* records;
} PlimbFirmwareImage;

/* The DMCU program (7514 bytes at 0x100) and its interrupt-vector block (64 bytes at 0xFFC0). */
extern const PlimbFirmwareImage plimbDmcuFirmware;
/* The internal-RAM parameter block before the default duty goes into its last two bytes. */
enum { Plimb_IramParameterBytes = 172 };
extern const uint8_t plimbIramParameters[Plimb_IramParameterBytes];

/* Slot operations. */
WM_Result Plimb_EnableABM(ZYM_HwMgr* hwMgr);
WM_Result Plimb_DisableABM(ZYM_HwMgr* hwMgr);
WM_Result Plimb_GetABMSystemEnable(ZYM_HwMgr* hwMgr, uint32_t* enable);
WM_Result Plimb_SetABMUserEnable(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result Plimb_SetABMSystemEnable(ZYM_HwMgr* hwMgr, uint32_t enable);
WM_Result Plimb_SuspendABM(ZYM_HwMgr* hwMgr);
WM_Result Plimb_ResumeABM(ZYM_HwMgr* hwMgr);
WM_Result Plimb_SetABMUserLevel(ZYM_HwMgr* hwMgr, uint32_t level);
WM_Result Plimb_GetABMUserLevel(ZYM_HwMgr* hwMgr, uint32_t* level);
WM_Result Plimb_GetABMLevelCount(ZYM_HwMgr* hwMgr, uint32_t* count);
/* An 8-bit backlight level. */
WM_Result Plimb_SetBacklightLevel(ZYM_HwMgr* hwMgr, uint32_t level);
WM_Result Plimb_GetBacklightLevel(ZYM_HwMgr* hwMgr, uint32_t* level);
WM_Result Plimb_SetBacklightPercent(ZYM_HwMgr* hwMgr, uint32_t percent);
WM_Result Plimb_RestoreABM(ZYM_HwMgr* hwMgr);
WM_Result Plimb_SaveRestoreBacklightRegisters(ZYM_HwMgr* hwMgr);
WM_Result Plimb_UpdateABMPipe(ZYM_HwMgr* hwMgr);
WM_Result TF_Plimb_DisableABM(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                              WM_Result resultSoFar);
WM_Result TF_Plimb_UpdateABMPipe(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                 WM_Result resultSoFar);

/* Loaders. */
WM_Result Plimb_UploadDMCUFirmware(ZYM_HwMgr* hwMgr, const PlimbFirmwareImage* image);
WM_Result Plimb_CopyBytesToEram(ZYM_HwMgr* hwMgr, uint32_t start, uint32_t count,
                                const uint8_t* bytes);
WM_Result Plimb_CopyBytesToIram(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t count,
                                const uint8_t* bytes);
WM_Result Plimb_ProgramInterruptVectors(ZYM_HwMgr* hwMgr, uint32_t count, uint32_t first,
                                        const uint8_t* bytes);

/* The arithmetic of the backlight: the PWM's fraction of full scale as a 16-bit fraction
 * (0xFFFF at most), an 8-bit level as a 16-bit one, a 16-bit level as a PWM duty. */
uint32_t Plimb_GetBacklightFraction(ZYM_HwMgr* hwMgr);
uint32_t Plimb_ConvertLevelTo16Bit(uint32_t level);
uint32_t Plimb_ConvertToPwmDuty(ZYM_HwMgr* hwMgr, uint32_t level);

#ifdef __cplusplus
}
#endif

#endif
