/* Function set A, the back end of the ASICs with capability bit 274: its installer and the
 * functions the core, sets B and C and the shared gating routines call by name. */
#ifndef PRAVIK_ASICINIT_NEXIL_SET_A_H
#define PRAVIK_ASICINIT_NEXIL_SET_A_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/asicinit/nexil_asic_data.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;
typedef struct NexilChipInfo NexilChipInfo;
typedef struct NexilIdleCondition NexilIdleCondition;

/* Writes set A's 57 entries over the table. */
void Nexil_InstallSetA(Nexil_Context* context);
/* The configuration, reset and status entries of nexil_set_a_entries.c. */
void Nexil_InstallSetAEntries(Nexil_Context* context);
/* The reset and busy-status entries of nexil_set_a_reset.c. */
void Nexil_InstallSetAReset(Nexil_Context* context);

/* The ASIC record of the row, or null; the engine and array counts cut to what the context
 * keeps state for. */
const NexilAsicRecord* Nexil_AsicRecord(const Nexil_Context* context);
uint32_t Nexil_EngineCount(const Nexil_Context* context);
uint32_t Nexil_ArrayCount(const Nexil_Context* context);

/* Register 0x200B for (engine, array); 0xFFFFFFFF for all. */
uint32_t Nexil_SetASelectShaderEngine(Nexil_Context* context, uint32_t engine, uint32_t array);
void Nexil_ApplyGoldenRegisters(Nexil_Context* context);
/* 1 idle, 0 not: 0x2004 bit 31 clear, 0x340D bit 0 and, with bit 275, 0x360D bit 0 set. */
uint32_t Nexil_SetAWaitForGfxIdle(Nexil_Context* context);
uint32_t Nexil_SetAGetIdleCondition(Nexil_Context* context, NexilIdleCondition* condition);
/* The closing step that writes 0xB02 and 0xB03. */
uint32_t Nexil_WriteB02B03Step(Nexil_Context* context);
/* The controller halt of the closing list (also slot 3's and the reset's). */
void Nexil_HaltGfxControllerSteps(Nexil_Context* context);
/* Deferred routines (argument: the context) that clear and set bits 20:19 of register 0x306A. */
void Nexil_ClearBits306A(void* context);
void Nexil_SetBits306A(void* context);
/* The reset pulse of register 0x2008 bit 2, 50 microseconds each way; 0. */
uint32_t Nexil_PulseGfxReset(Nexil_Context* context);
/* In each (engine, array) the lowest active compute unit's bit cleared in register reg. */
void Nexil_TrimActiveUnits(Nexil_Context* context, uint32_t reg);
uint32_t Nexil_CountBits(uint32_t value);

/* Entries of nexil_set_a_entries.c the other sets share. */
uint32_t Nexil_SetARevisionClass1559(Nexil_Context* context, NexilChipInfo* chip);
uint32_t Nexil_SetADetectWorkstation(Nexil_Context* context, NexilChipInfo* chip);
uint64_t Nexil_SetAGetMemorySize(Nexil_Context* context);
uint32_t Nexil_SetAReadStrapRegister(Nexil_Context* context);
void Nexil_SetAReadMemoryBusWidth(Nexil_Context* context);
void Nexil_SetAReadGfxConfigFromCore(Nexil_Context* context);
uint32_t Nexil_SetADetectHarvest(Nexil_Context* context);
/* The link-speed bits 16 to 18 of the allowed speeds the port confirms in its speed register
 * (indexed register, bits 19:18 and 21:20); 0 without capability bit 8. */
uint32_t Nexil_PcieLinkCapsAt(Nexil_Context* context, uint32_t speedRegister);
/* Bits 29:28 of the address configuration and the row code (bits 13:11) from 0x9D8 bits 7:6. */
void Nexil_ReadRowSize(Nexil_Context* context);
/* A GPIO pin's level: its mask bit cleared around the read of the input register. */
uint32_t Nexil_ReadGpioPinAt(Nexil_Context* context, uint32_t maskRegister, uint32_t inputRegister,
                             uint32_t pin, uint8_t* level);
/* Slot 16: tile mode i, type 1 taking the row code in bits 13:11; 0 past the table. */
uint32_t Nexil_SetATileModeValue(Nexil_Context* context, uint32_t index);
/* The channels of a channel code (0 to 7), 0xFFFFFFFF for a larger one. */
uint32_t Nexil_ChannelCount(uint32_t code);
/* The channel width of register 0x9D8: 16, 64 or 32 bits. */
uint32_t Nexil_ChannelWidth(Nexil_Context* context);
/* Frame-buffer location clear of the memory set-up with status-word bit 10 (set A form); the
 * other sets clear 0xC0 bits 17:16 also without displays. */
void Nexil_ClearFramebufferLocation(Nexil_Context* context, int withoutDisplays);

/* A busy-mask row: the mask's bits when any of bits is set in the register. */
typedef struct NexilBusySource {
    uint32_t reg;
    uint32_t bits;
    uint32_t mask;
} NexilBusySource;

uint32_t Nexil_BusyBits(Nexil_Context* context, const NexilBusySource* sources, size_t count);

/* What a display blank changed, for the unblank. */
typedef struct NexilDisplayBlank {
    uint32_t controlBits; /* 0xC0 bits 17:16 cleared */
    uint32_t enabled;
    uint32_t requestSet; /* controllers whose 0x1B9D bit 8 was set here */
    uint32_t bits1524;
    int blanked;
} NexilDisplayBlank;

/* Holds the enabled controllers' memory requests and waits for their next frames and the GPU
 * idle; the unblank gives them back and waits for the frames of the ones it released, or of
 * every enabled one. */
void Nexil_BlankDisplays(Nexil_Context* context, NexilDisplayBlank* blank);
void Nexil_UnblankDisplays(Nexil_Context* context, const NexilDisplayBlank* blank,
                           int waitForEnabled);

/* 1 when an enabled display controller's frame counter stands still for ten rounds 100
 * microseconds apart, else 0. */
uint32_t Nexil_IsDisplayStalled(Nexil_Context* context);

/* Bit 2 of the own command register set or cleared, and the own function's reset request
 * (configuration dword 0x7C): 0, or 6 when a configuration access fails. */
uint32_t Nexil_SetBusMasterCommand(Nexil_Context* context, int on);
uint32_t Nexil_RequestConfigurationReset(Nexil_Context* context);

/* Display controller i's register offset (i below 6). */
uint32_t Nexil_DisplayOffset(uint32_t controller);
enum { NEXIL_DISPLAY_CONTROLLERS = 6 };

/* A video PLL: the UPLL in registers or the encoder PLL in SMC registers (status through the
 * window at 0x23C/0x23D), with the bits that differ between the sets. */
typedef struct NexilPll {
    int smc;
    uint32_t control;
    uint32_t post;
    uint32_t feedback;
    uint32_t highVco;
    uint32_t startupRegister; /* bit 9 cleared at start-up; 0 for none */
    uint32_t spreadStatus;
    uint32_t spreadControl;
    uint32_t spreadAmount;
    uint32_t rangeBits;  /* control bits of the VCO range */
    uint32_t spreadBits; /* spread-spectrum enable bits */
    uint32_t sleepBits;  /* control bits that put it to sleep */
    uint32_t spreadEntry;
    uint32_t capability;
    uint32_t bypassDisable; /* feature-disable bit that keeps it out of bypass */
    int encoder;            /* the encoder's clock pair, else the decoder's */
} NexilPll;

/* The start-up of the closing lists: programs the PLL for the default clocks (the search up to
 * 500000 with highRange, else 250000) and leaves it asleep unless bypass is disabled. */
uint32_t Nexil_StartUpPll(Nexil_Context* context, const NexilPll* pll, int highRange);
extern const NexilPll NexilSetAUpll;

/* The video entries of nexil_set_a_video.c. */
void Nexil_InstallSetAVideo(Nexil_Context* context);
uint32_t Nexil_UpllStartupStep(Nexil_Context* context);
uint32_t Nexil_QvnPllStartupStep(Nexil_Context* context);
void Nexil_SetQvxClockGatingMode(Nexil_Context* context);
/* The QVX clock-gating mode 0 to 3 of the option bits. */
uint32_t Nexil_QvxClockGatingMode(const Nexil_Context* context);
uint32_t Nexil_SwitchQvnClockGating(Nexil_Context* context, uint32_t mask, uint32_t mode);
uint32_t Nexil_ReadSmcPage(Nexil_Context* context, uint32_t reg);
void Nexil_WriteSmcPage(Nexil_Context* context, uint32_t reg, uint32_t value);
void Nexil_UpdateQvxContextRegister(Nexil_Context* context, uint32_t reg, uint32_t mask,
                                    uint32_t value);

#ifdef __cplusplus
}
#endif

#endif
