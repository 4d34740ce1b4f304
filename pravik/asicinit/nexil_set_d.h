/* Function set D, the back end of the ASICs with capability bit 293: laid over set A, its
 * installer, its generation for the core's dispatch and the routines its sources share. */
#ifndef PRAVIK_ASICINIT_NEXIL_SET_D_H
#define PRAVIK_ASICINIT_NEXIL_SET_D_H

#include <stdint.h>

#include "pravik/asicinit/nexil_asic_data.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* Writes set D's entries over set A's (set A is installed first). */
void Nexil_InstallSetD(Nexil_Context* context);
/* The initialisation entries of nexil_set_d_entries.c. */
void Nexil_InstallSetDEntries(Nexil_Context* context);

/* Register 0xC200 for (engine, array); 0xFFFFFFFF for all. */
uint32_t Nexil_SetDSelectShaderEngine(Nexil_Context* context, uint32_t engine, uint32_t array);
/* 1 idle, 0 not: 0x2004 bit 31 clear, 0x340D and 0x360D bit 0 set. */
uint32_t Nexil_SetDWaitForGfxIdle(Nexil_Context* context);
/* The bits of the compute units present in (engine, array), read in the ASIC initialisation. */
void Nexil_SetDRecordUnitStatus(Nexil_Context* context);
/* The record's address and raster configurations and the compute-unit product. */
void Nexil_SetDCopyGfxConfig(Nexil_Context* context);
/* The RLC save/restore list (to 0x312C/0x312D) and, with gfx coarse-grain and command-processor
 * power gating, the engines' microcode tables in frame-buffer region 4. */
void Nexil_SetDWriteSaveRestoreTables(Nexil_Context* context);
/* Set A's harvest detection, then set D's flags. */
uint32_t Nexil_SetDDetectHarvest(Nexil_Context* context);

/* The final steps of nexil_set_d_final.c (slots 2 and 50). */
void Nexil_InstallSetDFinalSteps(Nexil_Context* context);
/* The clock-gating entry of nexil_set_d_gating.c (slot 67). */
void Nexil_InstallSetDGating(Nexil_Context* context);
/* The integrated-GPU entries and RLC safe mode of nexil_set_d_integrated.c (slot 70, and with
 * capability bit 83 slots 7, 10, 11, 13, 17, 65, 68 and 79). */
void Nexil_InstallSetDIntegrated(Nexil_Context* context);

/* The RLC stop of the final list (also the halt's and the reset's): 0x30C0 cleared, 0x306A bits
 * 20:19 cleared through the host, the RLC's idle waits; 0. */
uint32_t Nexil_SetDStopRlc(Nexil_Context* context);
/* 0x3121 in every (engine, array), then 0x3122 bits 18:0, waited for (results ignored). */
void Nexil_SetDWaitRlcIdle(Nexil_Context* context);

/* A multimedia clock's SMC control and status registers. */
typedef struct NexilSetDClock {
    uint32_t control;
    uint32_t status;
} NexilSetDClock;

extern const NexilSetDClock NexilSetDVclk;
extern const NexilSetDClock NexilSetDDclk;
extern const NexilSetDClock NexilSetDEclk;
extern const NexilSetDClock NexilSetDSamclk;

/* Sets the clock (10 kHz units) through command table 60: the clock achieved (0 for 0), or
 * 0xFFFFFFFF when a status wait or the command table fails. */
uint32_t Nexil_SetDSetClock(Nexil_Context* context, const NexilSetDClock* clock, uint32_t target);
/* VCLK then DCLK, each only when it differs from the one set last: 0, or 1. */
uint32_t Nexil_SetDSetDecoderClocks(Nexil_Context* context, uint32_t vclk, uint32_t dclk);

/* Clock gating: the final list's initialisation, the QVN defaults, and the QVN gating set-ups
 * (software or hardware; argument 0 enables, else disables). */
void Nexil_SetDInitClockGating(Nexil_Context* context);
void Nexil_SetDQvnClockGatingDefaults(Nexil_Context* context);
void Nexil_SetDQvnSoftwareGating(Nexil_Context* context, uint32_t argument);
void Nexil_SetDQvnHardwareGating(Nexil_Context* context, uint32_t argument);
/* The QVX gating routine of the video entries (argument 1 or 0). */
void Nexil_SetDQvxGating(Nexil_Context* context, uint32_t argument);

/* The gfx power-gating set-up of the final list; 0. */
uint32_t Nexil_SetDInitPowerGating(Nexil_Context* context);
/* Bypass selection of a multimedia clock of an integrated part: items 0 VCLK, 1 DCLK, 2 ECLK,
 * 3 SAMCLK, 4 and 5 ACLK. */
void Nexil_SetDSelectBypass(Nexil_Context* context, uint32_t item);
/* The integrated memory-size fix-up of 0x150A. */
void Nexil_SetDFixIntegratedMemorySize(Nexil_Context* context);

/* The status, reset and window entries of nexil_set_d_status.c. */
void Nexil_InstallSetDStatus(Nexil_Context* context);
/* The video, SAMU and engine entries of nexil_set_d_video.c. */
void Nexil_InstallSetDVideo(Nexil_Context* context);

/* A microcode engine: its address and data registers and its halt bits. */
typedef struct NexilSetDEngine {
    uint32_t address;
    uint32_t data;
    uint32_t haltRegister;
    uint32_t haltBits;
} NexilSetDEngine;

/* Indexed like the record's microcode directory: 0 the RLC, 1 and 2 the DMA engines, 3 to 5
 * the gfx engines, 6 and 7 the compute engines. */
extern const NexilSetDEngine NexilSetDEngines[NEXIL_MICROCODE_ENGINES];

/* The directory's image of the engine, or null when the record has none. */
const NexilMicrocode* Nexil_SetDMicrocode(const Nexil_Context* context, uint32_t engine);
/* The decimal value of the image's version text (a non-digit starts again at 0); 0xFFFFFFFF
 * for none. */
uint32_t Nexil_SetDMicrocodeVersion(const NexilMicrocode* image);
/* Dwords start to start + count - 1 of the image into the engine, then the version into its
 * address register; nothing for a slice outside the image. */
void Nexil_SetDLoadMicrocode(Nexil_Context* context, const NexilMicrocode* image, uint32_t engine,
                             uint32_t start, uint32_t count);
/* The SAMU woken through its indirect register 1: the wait's result. */
uint32_t Nexil_SetDWakeSamu(Nexil_Context* context);
/* The bits set, read back, 50 microseconds, cleared and read back; nothing for none. */
void Nexil_SetDPulseBits(Nexil_Context* context, uint32_t reg, uint32_t bits);
/* The compute queues quiesced before a soft reset of the mode, and given back after it (with the
 * DMA engines' microcode of the mask reloaded). */
void Nexil_SetDQuiesceQueues(Nexil_Context* context, uint32_t mode);
void Nexil_SetDRestoreQueues(Nexil_Context* context, uint32_t mode, uint32_t mask);

/* Register 0xC200 and its all-engines value. */
enum { NEXIL_SET_D_SELECT = 0xC200 };
#define NEXIL_SET_D_SELECT_ALL 0xE0000000u

#ifdef __cplusplus
}
#endif

#endif
