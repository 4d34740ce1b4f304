/* The library context: everything the library keeps during one run, and the capability bits.
 * Only the library's own sources and its tests look inside. */
#ifndef PRAVIK_ASICINIT_NEXIL_CONTEXT_H
#define PRAVIK_ASICINIT_NEXIL_CONTEXT_H

#include <stdint.h>

#include "pravik/asicinit/host.h"
#include "pravik/asicinit/nexil.h"
#include "pravik/asicinit/nexil_asic_data.h"
#include "pravik/asicinit/nexil_asic_table.h"
#include "pravik/asicinit/nexil_function_table.h"

#ifdef __cplusplus
extern "C" {
#endif

#define NEXIL_UNKNOWN 0xFFFFFFFFu
#define NEXIL_ALL_ONES64 0xFFFFFFFFFFFFFFFFull

/* A function around the ASIC found in configuration space. */
typedef struct NexilLocation {
    uint32_t config[4]; /* configuration dwords 0 to 3 */
    uint32_t bus;
    uint32_t devfn;
    uint32_t capability; /* offset of its PCI Express (or AGP) capability, 0 for none */
} NexilLocation;

/* Location records. */
enum {
    NEXIL_LOCATION_HOST_BRIDGE = 0,
    NEXIL_LOCATION_ROOT_PORT = 1,
    NEXIL_LOCATION_BRIDGE = 2,
    NEXIL_LOCATION_SWITCH_UP = 3,
    NEXIL_LOCATION_SWITCH_DOWN = 4,
    NEXIL_LOCATION_COUNT = 5
};

enum {
    NEXIL_MEMORY_MAP_SIZE = 7,
    NEXIL_REGION_COUNT = 9,
    NEXIL_REGION_KIND_LIMIT = 8,
    NEXIL_FRAMEBUFFER_BASES = 5,
    NEXIL_GATING_BLOCKS = 11
};

/* A reservation of the frame-buffer memory map; size 0 is free. */
typedef struct NexilReservation {
    uint32_t kind;
    uint64_t start;
    uint64_t size;
} NexilReservation;

/* A region of the GPU's address space; size 0 is free. */
typedef struct NexilRegion {
    uint32_t kind;
    uint32_t alignment;
    uint64_t base;
    uint64_t size;
} NexilRegion;

typedef struct NexilGatingEntry {
    uint32_t state;
    int32_t overrides[3];
} NexilGatingEntry;

typedef struct NexilChipInfo {
    uint32_t deviceId;
    uint32_t familyId;
    uint32_t revisionClass;
    uint32_t externalRevision;
    uint32_t externalRevisionCopy;
    uint32_t busNumber;
    uint32_t displayDevfn;
    uint32_t audioDevfn;
    uint32_t multimediaDevfn;
    uint64_t memoryApertureBase;
    uint64_t memoryApertureLength;
    uint32_t romLengthLimit; /* 0: none */
    uint64_t mappedRegisterBase;
    uint32_t ioBase;
    uint64_t registerApertureBase;
    const uint8_t* image;
    const NexilAsicRow* row;
    uint32_t caps[NEXIL_CAPABILITY_WORDS];
    uint64_t registerApertureLength;
    uint32_t nameNumber;
    uint32_t subsystemId;
    uint32_t subsystemVendorId;
    uint32_t referenceClock;
    uint64_t frameBufferSize;
    uint64_t usableFrameBufferSize;
    uint64_t hostFrameBufferLimit; /* 0: none */
    uint64_t peerDataStart;
    uint64_t xdmaStart;
    uint32_t adapterFlags;
    uint32_t reservedEntryCount;
    /* Frame-buffer offsets of the reserved block's regions and of the firmware's area. */
    uint64_t regionBase[NEXIL_FRAMEBUFFER_BASES];
    uint64_t region3Size;
    uint64_t clearStateSize;
    NexilReservation memoryMap[NEXIL_MEMORY_MAP_SIZE];
    uint32_t enabledUnitMask;
    uint32_t enabledUnitCount;
    uint32_t unitLimit;
} NexilChipInfo;

/* What the video BIOS read-out keeps. */
typedef struct NexilBiosValues {
    uint32_t romHeaderOffset;
    uint32_t romSize;
    uint32_t romHeaderWord;
    uint32_t reservedTableEntries;
    uint32_t referenceClock;
    uint32_t firmwareWord36;
    uint32_t firmwareWord40;
    uint32_t defaultEngineClock;
    uint32_t defaultMemoryClock;
    uint32_t firmwareDword6;
    uint32_t firmwareDword7;
    uint64_t firmwareAreaSize;
    uint32_t workingValue;
    char busTypeText[20];
    char partText[20];
} NexilBiosValues;

/* The identification block filled once in the ASIC initialisation. */
typedef struct NexilIdentification {
    uint32_t size; /* 76 */
    const Nexil_Context* context;
    const char* banner;
    uint64_t mappedRegisterBase;
    uint32_t deviceId;
    uint32_t subsystemId;
    uint32_t familyId;
    uint32_t romHeaderOffset;
} NexilIdentification;

/* State word bits. */
enum {
    NEXIL_STATE_SECOND_DISPLAY_FUNCTION = 1u << 0,
    NEXIL_STATE_LINK_WIDTH_CHANGE = 1u << 1,
    NEXIL_STATE_INITIALISED = 1u << 2,
    NEXIL_STATE_FLAG_400 = 1u << 3,
    NEXIL_STATE_AGP_REGISTER_93 = 1u << 6,
    NEXIL_STATE_FLAG_08 = 1u << 7,
    NEXIL_STATE_FLAG_40 = 1u << 10,
    NEXIL_STATE_FLAG_80 = 1u << 13,
    NEXIL_STATE_FLAG_100 = 1u << 16
};

/* Run-flag bits. */
enum {
    NEXIL_RUN_PRIMARY_DISPLAY = 1u << 0,
    NEXIL_RUN_BUS_STATE_1 = 1u << 1,
    NEXIL_RUN_BUS_STATE_3 = 1u << 3,
    NEXIL_RUN_SKIP_WAITS = 1u << 2,
    NEXIL_RUN_POSTING_TABLE_57 = 1u << 5,
    NEXIL_RUN_READ_IMAGE_DIRECTLY = 1u << 6,
    NEXIL_RUN_SETUP_WITHOUT_MAPPING = 1u << 7,
    NEXIL_RUN_BUS_STATE_11 = 1u << 11,
    NEXIL_RUN2_DMA_DISABLED = 1u << 0
};

enum { NEXIL_OPTION_VALUE_COUNT = 55, NEXIL_ROM_TABLE_BUFFER_SIZE = 8192 };

/* A video PLL's pair of clocks (10 kHz units), as requested and as programmed. */
typedef struct NexilClockPair {
    uint32_t requested[2];
    uint32_t current[2];
} NexilClockPair;

/* What the function sets of generations A to C keep about the graphics engine. */
typedef struct NexilGfxState {
    uint32_t addressConfig;
    uint32_t addressConfigCopy; /* the raster-configuration word is the context's rasterConfig[0] */
    uint32_t backEndMap;
    uint32_t backEndBitmap;
    uint32_t backEndCount;
    uint32_t harvestFlags;
    uint32_t disabledDisplayMask;
    uint32_t activeUnits[NEXIL_MAX_ENGINES][NEXIL_MAX_ARRAYS];
    uint32_t alwaysOnUnits[NEXIL_MAX_ENGINES][NEXIL_MAX_ARRAYS];
    uint32_t unitTotal;
    uint32_t pipeCount;
    uint32_t enabledPipes[2];
    /* Per engine: compute units, working ones, their mask and the disable word (set B, C). */
    uint32_t engineUnits[NEXIL_MAX_ENGINES];
    uint32_t engineWorkingUnits[NEXIL_MAX_ENGINES];
    uint32_t engineUnitMask[NEXIL_MAX_ENGINES];
    uint32_t engineDisable[NEXIL_MAX_ENGINES];
    uint32_t rowCode;
    uint32_t saved1503;
    uint32_t channelIndex[2]; /* the hardware's and the effective one */
    uint32_t busWidth;
    uint64_t eccReserve;
    NexilClockPair decoderClocks; /* VCLK, DCLK */
    NexilClockPair encoderClocks; /* EVCLK, ECCLK */
    uint32_t saved9E0;
    uint32_t qvnStartWord;
    NexilSaveRecord powerGatingList[NEXIL_POWER_GATING_RECORDS];
} NexilGfxState;

/* What set D keeps besides the state it shares with set A. */
typedef struct NexilSetDState {
    uint32_t unitStatus[NEXIL_MAX_ENGINES][NEXIL_MAX_ARRAYS]; /* compute units present */
    uint32_t saved14BD;
    uint32_t samuClock; /* SAMCLK and ACLK as last set (10 kHz) */
    uint32_t acpClock;
    uint32_t samuStatus;
    /* RLC safe mode: requests counted, entered, forced, and its lock word. */
    uint32_t safeModeCount;
    uint32_t inSafeMode;
    uint32_t safeModeForced;
    uint32_t safeModeLock;
    /* The memory window's owner (0: none) and registers 0xB07, 0xB05, 0xB06, 0xB09, 0xB08. */
    uint32_t windowOwner;
    uint32_t windowSaved[5];
} NexilSetDState;

/* Harvest flags of set D beside set A's. */
enum {
    NEXIL_HARVEST_BACK_ENDS = 0x20u,
    NEXIL_HARVEST_UNITS_2240 = 0x200u,
    NEXIL_HARVEST_ACP = 0x400u
};

struct Nexil_Context {
    uint32_t size;
    const char* banner;
    uint32_t clientHandle;
    const DRAVO_CallbackTable* callbacks;
    NexilLocation locations[NEXIL_LOCATION_COUNT];
    uint32_t linkClass;
    uint32_t linkWidthClass;
    uint32_t upstreamRecord;
    uint32_t agp8xStatus;
    uint32_t readTarget;  /* record index of configuration target 6 */
    uint32_t writeTarget; /* the bridge above it */
    void* switchMapping;
    uint32_t intelConfig48;
    NexilChipInfo chip;
    uint32_t options[NEXIL_OPTION_VALUE_COUNT];
    uint32_t featureDisable;
    uint32_t clockGatingDisable;
    uint32_t powerGatingDisable;
    uint32_t busOptions;
    uint32_t platformOptions;
    uint8_t* romTableBuffer;
    uint32_t romTableSize;
    uint8_t* localImage; /* a copy of the ROM the library made; null when none */
    uint32_t state;
    uint32_t initialisedWords[2];
    uint32_t runFlags;
    uint32_t runFlags2;
    uint32_t debugLevels[4];
    uint32_t platformQuirks;
    uint32_t secondFunctionFamily;
    uint32_t pcieLinkCaps;
    uint32_t currentLinkWidth;
    uint32_t maxLinkWidth;
    uint32_t maxLinkSpeed;
    uint32_t systemInfo[2];
    uint32_t vemmetOptions[3];
    uint32_t postPhase;
    uint32_t stepCounter;
    uint32_t easeEntry; /* offset of the chosen internal EASE entry, 0 for none */
    uint32_t timingWords[2];
    NexilBiosValues bios;
    NexilIdentification identification;
    NexilAsicFunctionTable functions;
    uint32_t waitSkipMask;
    NexilRegion regions[NEXIL_REGION_COUNT];
    NexilGatingEntry gating[NEXIL_GATING_BLOCKS];
    uint32_t safeModeCounters[2];
    void* hostWorkingBlock;
    uint32_t maxSamuBootRetry;
    uint32_t rasterConfig[2];
    uint32_t hiddenBar[2];
    NexilGfxState gfx;
    NexilSetDState setD;
};

/* Capability bit n: word n / 32, bit n % 32. */
int Nexil_HasCap(const Nexil_Context* context, uint32_t bit);
void Nexil_SetCap(Nexil_Context* context, uint32_t bit);
void Nexil_ClearCap(Nexil_Context* context, uint32_t bit);
void Nexil_SetCapTo(Nexil_Context* context, uint32_t bit, int on);

/* Generation bits. */
enum {
    NEXIL_CAP_SET_B = 194,
    NEXIL_CAP_SET_C = 271,
    NEXIL_CAP_SET_A = 274,
    NEXIL_CAP_SET_D = 293,
    NEXIL_CAP_INTEGRATED = 83,
    NEXIL_CAP_PCIE = 8,
    NEXIL_CAP_LEGACY_PAIR = 9,
    NEXIL_CAP_TABLE_FORMAT = 132,
    NEXIL_CAP_INDEX_READBACK = 283
};

/* True for an ASIC of set A, B or C (bits 274, 194, 271). */
int Nexil_HasGenerationABC(const Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
