#pragma once

#include <cstddef>
#include <cstdint>

// What the display driver installs and how the library talks to it: the display library's file
// names, entry points and records, its escape records, and the escape module with its
// extended-escape entry. The records are little-endian u32 words; the send request carries
// native pointers.
namespace pravik::platform::display {

// Absolute names only: a module is never looked for in the working directory.
constexpr const char* kLibraryPrimary = "C:\\Windows\\System32\\yadxmain64.dll";
constexpr const char* kLibrarySecondary = "C:\\Windows\\System32\\yadxmain.dll";
constexpr const char* kEscapeLibrary32 = "C:\\Windows\\System32\\dispesc32.dll";
constexpr const char* kEscapeLibrary64 = "C:\\Windows\\System32\\dispesc64.dll";

constexpr const char* kCreateEntry = "Yadx_Main_Control_Create";
constexpr const char* kAdapterCountEntry = "Yadx_Adapter_NumberOfAdapters_Get";
constexpr const char* kAdapterInfoEntry = "Yadx_Adapter_AdapterInfo_Get";
constexpr const char* kActiveEntry = "Yadx_Adapter_Active_Get";
constexpr const char* kAncillaryEntry = "Yadx_Flexrail_AncillaryDevices_Get";
constexpr const char* kDestroyEntry = "Yadx_Main_Control_Destroy";
constexpr const char* kSendEntry = "Send";
constexpr const char* kAccessibilityEntry = "Yadx_Adapter_Accessibility_Get";
constexpr const char* kModeSwitchEntry = "Yadx_Adapter_ModeSwitch";
constexpr const char* kExtendedEscapeEntry = "DisplayExtEscape";

// One escape record and its reply area, for one adapter.
struct SendRequest {
    std::int32_t adapter;
    std::uint32_t inputSize;
    void* input;
    std::uint32_t outputSize;
    void* output;
    std::uint32_t one;
    std::uint32_t zero;
};

using AllocationCallback = void* (*)(int bytes);
using CreateFunction = int (*)(AllocationCallback allocate, int flag);
using DestroyFunction = int (*)();
using AdapterCountFunction = int (*)(int* count);
using AdapterInfoFunction = int (*)(void* records, int byteSize);
using AdapterFlagFunction = int (*)(int adapter, int* value);
using AncillaryFunction = int (*)();
using SendFunction = int (*)(SendRequest* request);
using ModeSwitchFunction = int (*)(int adapter);
// The extended escape's location block: size 28, 1, the bus, device and function words, zeros.
struct EscapeParameters {
    std::uint32_t size;
    std::uint32_t one;
    const std::uint32_t* location;
    std::uint32_t reserved[4];
};

// deviceName, record, reply and the location block (null or EscapeParameters).
using ExtendedEscapeFunction = int (*)(const char* deviceName, std::uint32_t inSize,
                                       const void* input, std::uint32_t outSize, void* output,
                                       const void* parameters);

// The library's adapter record and the fields of it the library's callers read.
constexpr std::size_t kAdapterRecordSize = 1572;
constexpr std::size_t kAdapterIndexOffset = 4;
constexpr std::size_t kAdapterBusOffset = 264;
constexpr std::size_t kAdapterDeviceOffset = 268;
constexpr std::size_t kAdapterFunctionOffset = 272;
constexpr std::size_t kAdapterNameOffset = 536;
constexpr std::size_t kAdapterNameSize = 256;

// Every escape record starts with the header: declared size, code, 0, 0.
constexpr std::size_t kEscapeHeaderSize = 16;

enum EscapeCode : std::uint32_t {
    kPowerStateInfo = 0xC08001,     // word 5: 1 levels, 2 table size; reply word 1
    kCurrentPowerState = 0xC08002,  // reply word 2
    kPowerStateTable = 0xC08003,    // reply: the table from byte 12
    kWritePowerStateTable = 0xC08004,
    kSetPowerStateMode = 0xC08005,
    kRestartPowerStates = 0xC0000E,
    kMultiGpu = 0x400148,
    kAdapterIndex = 0x400145,
};

constexpr std::uint32_t kPowerStateLevels = 1;
constexpr std::uint32_t kPowerStateTableSize = 2;
// Table write and restart records: words 4 and 5 of the payload.
constexpr std::uint32_t kRestartOperation = 7;

// The escape a display device context takes (the path before the escape module).
constexpr std::uint32_t kDeviceContextEscape = 0x7306;
// A driver result is success when these bits are clear.
constexpr std::uint32_t kEscapeResultMask = 0x3FFFFF;

// The multi-GPU reply: the number of secondary adapters and their entries.
constexpr std::size_t kMultiGpuReplySize = 640;
constexpr std::size_t kMultiGpuCountOffset = 20;
constexpr std::size_t kMultiGpuEntriesOffset = 24;
constexpr std::size_t kMultiGpuEntrySize = 64;
constexpr std::size_t kMultiGpuBusOffset = 32;
constexpr std::size_t kMultiGpuDeviceOffset = 36;
constexpr std::size_t kMultiGpuFunctionOffset = 40;
// The adapter-index reply: word 1 bit 1 says word 5 holds the index.
constexpr std::size_t kAdapterIndexReplySize = 32;
constexpr std::uint32_t kAdapterIndexValid = 2;

}  // namespace pravik::platform::display
