/* The host of the ASIC-initialisation library: the callback table its caller hands it. The
 * library owns no operating-system code; configuration space, the video BIOS image, delays,
 * memory, options, deferred calls and waits all come through here. The C++ binding fills the
 * table over the current device. The slots keep the order of the table's 32-bit layout, whose
 * byte offsets are noted; with 64-bit pointers the table is larger than that layout's 368
 * bytes. */
#ifndef PRAVIK_ASICINIT_HOST_H
#define PRAVIK_ASICINIT_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every callback takes the client handle and its request record and answers 0 for success. */
typedef uint32_t (*DRAVO_Callback)(uint32_t client, void* request);
/* The delay takes the time in microseconds in place of a request. */
typedef uint32_t (*DRAVO_DelayCallback)(uint32_t client, uint32_t microseconds);

enum { DRAVO_CALLBACK_TABLE_VERSION = 90, DRAVO_CALLBACK_SLOT_COUNT = 89 };

typedef struct DRAVO_CallbackTable {
    uint32_t tableSize;    /* 0x000 */
    uint32_t version;      /* 0x004 */
    uint32_t clientHandle; /* 0x008, passed back as the first argument of every callback */
    DRAVO_Callback getPciConfigData;                  /* 0x00C */
    DRAVO_Callback setPciConfigData;                  /* 0x010 */
    DRAVO_Callback getOwnPciConfigData;               /* 0x014 */
    DRAVO_Callback setOwnPciConfigData;               /* 0x018 */
    DRAVO_Callback readRomImage;                      /* 0x01C */
    DRAVO_DelayCallback delay;                        /* 0x020 */
    DRAVO_Callback unused24;                          /* 0x024 */
    DRAVO_Callback getRegistryKey;                    /* 0x028 */
    DRAVO_Callback setRegistryKey;                    /* 0x02C */
    DRAVO_Callback executeCallback;                   /* 0x030 */
    DRAVO_Callback allocateMemory;                    /* 0x034 */
    DRAVO_Callback freeMemory;                        /* 0x038 */
    DRAVO_Callback mapPhysicalSpace;                  /* 0x03C */
    DRAVO_Callback unMapVirtualSpace;                 /* 0x040 */
    DRAVO_Callback saveFloatPointState;               /* 0x044 */
    DRAVO_Callback restoreFloatPointState;            /* 0x048 */
    DRAVO_Callback waitForGUIIdle;                    /* 0x04C */
    DRAVO_Callback waitForMCIdle;                     /* 0x050 */
    DRAVO_Callback execBiosTable;                     /* 0x054 */
    DRAVO_Callback queryTableRevision;                /* 0x058 */
    DRAVO_Callback querySystemInfo;                   /* 0x05C */
    DRAVO_Callback miniportCapEnabled;                /* 0x060 */
    DRAVO_Callback biosInt10;                         /* 0x064 */
    DRAVO_Callback signalEvent;                       /* 0x068 */
    DRAVO_Callback mapToGartSpace;                    /* 0x06C */
    DRAVO_Callback unmapFromGartSpace;                /* 0x070 */
    DRAVO_Callback copyMemory;                        /* 0x074 */
    DRAVO_Callback zeroMemory;                        /* 0x078 */
    DRAVO_Callback setMessageCode;                    /* 0x07C */
    DRAVO_Callback modifyRegister;                    /* 0x080 */
    DRAVO_Callback notifyModeChange;                  /* 0x084 */
    DRAVO_Callback programConfigBar;                  /* 0x088 */
    DRAVO_Callback irqAccess;                         /* 0x08C */
    DRAVO_Callback irqAccess2;                        /* 0x090 */
    DRAVO_Callback recordSystemAccess;                /* 0x094 */
    DRAVO_Callback recordErrorMessage;                /* 0x098 */
    DRAVO_Callback irqAssertInterrupt;                /* 0x09C */
    DRAVO_Callback unusedA0;                          /* 0x0A0 */
    DRAVO_Callback assertTimerCallback;               /* 0x0A4 */
    DRAVO_Callback accessSpinlock;                    /* 0x0A8 */
    DRAVO_Callback interpretAddress;                  /* 0x0AC */
    DRAVO_Callback accessEvent;                       /* 0x0B0 */
    DRAVO_Callback executeDMA;                        /* 0x0B4 */
    DRAVO_Callback waitFor;                           /* 0x0B8 */
    DRAVO_Callback mapPcieExtendedConfigSpace;        /* 0x0BC */
    DRAVO_Callback queryASICState;                    /* 0x0C0 */
    DRAVO_Callback owqObtain;                         /* 0x0C4 */
    DRAVO_Callback exclusiveProtectCallback;          /* 0x0C8 */
    DRAVO_Callback getMemoryAddressList;              /* 0x0CC */
    DRAVO_Callback allocateMemoryInDescriptor;        /* 0x0D0 */
    DRAVO_Callback freeMemoryInDescriptor;            /* 0x0D4 */
    DRAVO_Callback shareMemory;                       /* 0x0D8 */
    DRAVO_Callback unShareMemory;                     /* 0x0DC */
    DRAVO_Callback lockMemory;                        /* 0x0E0 */
    DRAVO_Callback unLockMemory;                      /* 0x0E4 */
    DRAVO_Callback getProcessID;                      /* 0x0E8 */
    DRAVO_Callback evalAcpiMethod;                    /* 0x0EC */
    DRAVO_Callback getVirtualAddressInDescriptor;     /* 0x0F0 */
    DRAVO_Callback freeVirtualAddressInDescriptor;    /* 0x0F4 */
    DRAVO_Callback interlockedList;                   /* 0x0F8 */
    DRAVO_Callback lookasideList;                     /* 0x0FC */
    DRAVO_Callback dpc;                               /* 0x100 */
    DRAVO_Callback kernelEvent;                       /* 0x104 */
    DRAVO_Callback kernelMutex;                       /* 0x108 */
    DRAVO_Callback workerThread;                      /* 0x10C */
    DRAVO_Callback systemTimestamp;                   /* 0x110 */
    DRAVO_Callback getExecutionLevel;                 /* 0x114 */
    DRAVO_Callback interlockedCompareExchange;        /* 0x118 */
    DRAVO_Callback interlockedExchange;               /* 0x11C */
    DRAVO_Callback interlockedExchangeAdd;            /* 0x120 */
    DRAVO_Callback interlockedIncrement;              /* 0x124 */
    DRAVO_Callback interlockedDecrement;              /* 0x128 */
    DRAVO_Callback interlockedCompareExchangePointer; /* 0x12C */
    DRAVO_Callback interlockedExchangePointer;        /* 0x130 */
    DRAVO_Callback spinLock;                          /* 0x134 */
    DRAVO_Callback shutdownSystem;                    /* 0x138 */
    DRAVO_Callback setDevicePowerState;               /* 0x13C */
    DRAVO_Callback queryHost;                         /* 0x140 */
    DRAVO_Callback allocateContiguousMemory;          /* 0x144 */
    DRAVO_Callback freeContiguousMemory;              /* 0x148 */
    DRAVO_Callback acquireOperationPermission;        /* 0x14C */
    DRAVO_Callback releaseOperationPermission;        /* 0x150 */
    DRAVO_Callback multiVPUQueryP2PFlushCommand;      /* 0x154 */
    DRAVO_Callback readFile;                          /* 0x158 */
    DRAVO_Callback debugBreakWithStatus;              /* 0x15C */
    DRAVO_Callback suspendThread;                     /* 0x160 */
    DRAVO_Callback createUUID;                        /* 0x164 */
    DRAVO_Callback debugPrintEx;                      /* 0x168 */
    DRAVO_Callback gpuPowerControl;                   /* 0x16C */
} DRAVO_CallbackTable;

#ifdef __cplusplus
}
#endif

#endif
