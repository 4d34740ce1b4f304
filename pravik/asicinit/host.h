/* The host of the ASIC-initialisation library: the callback table its caller hands it. The
 * library owns no operating-system code; configuration space, the video BIOS image, delays,
 * memory, options, deferred calls and waits all come through here. The C++ binding fills the
 * table over the current device. The slots keep the order of the table's 32-bit layout, whose
 * byte offsets are noted; with 64-bit pointers the table is larger than that layout's 368
 * bytes, and its size word keeps the layout's value. The request records, too, are native
 * structures whose size words keep the 32-bit layout's sizes, which the callbacks check.
 *
 * Three slots follow the 32-bit layout: the loads and stores of the mapped register window
 * (a mapped address is the platform's, not always a pointer the library may dereference) and
 * the video BIOS command-table interpreter, which lives with the device model. */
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

/* One 32-bit load or store of the mapped register window, at a mapped address. */
typedef uint32_t (*DRAVO_ReadMappedCallback)(uint32_t client, uint64_t address);
typedef void (*DRAVO_WriteMappedCallback)(uint32_t client, uint64_t address, uint32_t value);
/* Runs command table index of the image with the parameter block (dwords); flags 2 = debug.
 * Answers the interpreter's result: 0 success, 131 a nested table missing, 132 and 133 its
 * other failures, anything else a failed table. */
typedef uint32_t (*DRAVO_CommandTableCallback)(uint32_t client, const uint8_t* image,
                                               uint32_t imageSize, uint32_t index,
                                               uint32_t* parameters, uint32_t parameterDwords,
                                               uint32_t flags);

enum {
    DRAVO_CALLBACK_TABLE_SIZE = 368,
    DRAVO_CALLBACK_TABLE_VERSION = 90,
    /* Slots of the 32-bit layout, from 0x00C to 0x16C. */
    DRAVO_CALLBACK_SLOT_COUNT = 89
};

/* Adapter types of a configuration request. */
enum {
    DRAVO_ADAPTER_OWN = 4,
    DRAVO_ADAPTER_OWN_ALIAS = 8,
    DRAVO_ADAPTER_WRITE_DEFERRED = 64,
    DRAVO_ADAPTER_BY_LOCATION = 128
};

/* Sizes the request records announce (their 32-bit layout). */
enum {
    DRAVO_PCI_REQUEST_SIZE = 64,
    DRAVO_ROM_REQUEST_SIZE = 64,
    DRAVO_OPTION_REQUEST_SIZE = 64,
    DRAVO_DEFERRED_REQUEST_SIZE = 64,
    DRAVO_MEMORY_REQUEST_SIZE = 72,
    DRAVO_WAIT_REQUEST_SIZE = 64,
    DRAVO_PCI_TRANSFER_LIMIT = 256,
    DRAVO_OPTION_KEY_LIMIT = 255
};

typedef struct DRAVO_PciConfigRequest {
    uint32_t size;
    uint32_t adapterType;
    void* buffer;
    uint32_t bus;         /* low byte used */
    uint32_t devfn;       /* low byte used: device << 3 | function */
    uint32_t offset;      /* first register */
    uint32_t length;      /* bytes, 1 to 256 */
    uint32_t transferred; /* written by the callback */
} DRAVO_PciConfigRequest;

typedef struct DRAVO_RomRequest {
    uint32_t size;
    uint32_t length;
    void* destination;
    uint32_t offset;
    uint32_t copied; /* written by the callback */
} DRAVO_RomRequest;

/* flags: 1 one value, 2 several; the value buffer holds bufferSize / 4 values. */
typedef struct DRAVO_OptionRequest {
    uint32_t size;
    uint32_t flags;
    const uint16_t* key; /* zero-terminated 16-bit characters */
    uint32_t* value;
    uint32_t defaultValue;
    uint32_t bufferSize;
    uint32_t reserved; /* 0x10000 */
} DRAVO_OptionRequest;

typedef void (*DRAVO_DeferredFunction)(void* argument);

typedef struct DRAVO_DeferredRequest {
    uint32_t size;
    uint32_t kind; /* 0 to 3 */
    DRAVO_DeferredFunction function;
    void* argument;
} DRAVO_DeferredRequest;

typedef struct DRAVO_MemoryRequest {
    uint32_t size;
    uint32_t granularity; /* 1, 2, 4 or 8 */
    uint32_t type;
    uint64_t bytes;
    void* block;       /* written by the allocation, read by the free */
    uint32_t reserved; /* 0x10000 */
} DRAVO_MemoryRequest;

/* The condition answers non-zero when it is satisfied. */
typedef uint32_t (*DRAVO_WaitCondition)(void* argument);

/* The requests of the slots the binding answers with its stubs (they read nothing of them). */
typedef struct DRAVO_MapRequest {
    uint32_t size;
    uint64_t address;
    uint32_t length;
    void* mapped; /* written by the host */
} DRAVO_MapRequest;

typedef struct DRAVO_SystemInfoRequest {
    uint32_t size;
    uint32_t answer[4]; /* written by the host; word 1 the frame-buffer size limit in MB */
} DRAVO_SystemInfoRequest;

typedef struct DRAVO_AcpiRequest {
    uint32_t size;
    char method[4];
    uint32_t function;
    uint32_t inputSize;
    const void* input;
    uint32_t outputSize;
    void* output;
} DRAVO_AcpiRequest;

typedef struct DRAVO_QueryRequest {
    uint32_t size;
    uint32_t code;
} DRAVO_QueryRequest;

typedef struct DRAVO_WaitRequest {
    uint32_t size;
    uint32_t mode; /* the library passes 15 */
    DRAVO_WaitCondition condition;
    void* argument;
    uint32_t timeLimit;
    uint32_t options; /* the library passes 2 */
} DRAVO_WaitRequest;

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
    DRAVO_ReadMappedCallback readMapped32;
    DRAVO_WriteMappedCallback writeMapped32;
    DRAVO_CommandTableCallback runCommandTable;
} DRAVO_CallbackTable;

#ifdef __cplusplus
}
#endif

#endif
