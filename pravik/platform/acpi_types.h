#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Types of the ACPI interpreter kit's interface (acpi_kit.h) and of the operating-system
// services it calls (acpi_os_services.h). Objects are the kit's own 16-byte records.

using AcpiStatus = std::uint32_t;
using AcpiHandle = void*;

constexpr AcpiStatus kAcpiOk = 0;
constexpr AcpiStatus kAcpiError = 0x0001;
constexpr AcpiStatus kAcpiNoAcpiTables = 0x0002;
constexpr AcpiStatus kAcpiNotReady = 0x0003;
constexpr AcpiStatus kAcpiNoMemory = 0x0004;
constexpr AcpiStatus kAcpiNotFound = 0x0005;
constexpr AcpiStatus kAcpiBufferOverflow = 0x000B;
constexpr AcpiStatus kAcpiBadParameter = 0x1001;
constexpr AcpiStatus kAcpiBadTable = 0x2002;

// Object types, as the ObjectType operator numbers them.
constexpr std::uint32_t kAcpiTypeAny = 0;
constexpr std::uint32_t kAcpiTypeInteger = 1;
constexpr std::uint32_t kAcpiTypeBuffer = 3;
constexpr std::uint32_t kAcpiTypeDevice = 6;
constexpr std::uint32_t kAcpiTypeMethod = 8;

// One object: an integer (value) or a buffer (length bytes at pointer).
struct AcpiObject {
    std::uint32_t type = kAcpiTypeAny;
    std::uint32_t length = 0;
    union {
        std::uint64_t integer = 0;
        std::uint8_t* pointer;
    };
};
static_assert(sizeof(AcpiObject) == 16, "the result record the callers rely on");

struct AcpiObjectList {
    std::uint32_t count = 0;
    AcpiObject* pointer = nullptr;
};

// A caller's block: length bytes at pointer. A length of kAcpiAllocateBuffer asks the kit to
// allocate the block with AcpiOsAllocate; the caller frees it with AcpiOsFree.
struct AcpiBuffer {
    std::size_t length = 0;
    void* pointer = nullptr;
};
constexpr std::size_t kAcpiAllocateBuffer = ~std::size_t{0};

// Name kinds of AcpiGetName.
constexpr std::uint32_t kAcpiFullPathname = 0;
constexpr std::uint32_t kAcpiSingleName = 1;

struct AcpiPciId {
    std::uint16_t segment = 0;
    std::uint16_t bus = 0;
    std::uint16_t device = 0;
    std::uint16_t function = 0;
};

using AcpiWalkCallback = AcpiStatus (*)(AcpiHandle object, std::uint32_t nestingLevel, void* context,
                                        void** returnValue);

// A control method of the firmware, run natively in place of its byte code: it reads its
// arguments and stores its result object in the caller's block (AcpiStoreBufferResult).
using AcpiNativeMethod = std::function<AcpiStatus(const AcpiObjectList& arguments, AcpiBuffer* result)>;

// A method and its full path name, such as "\_SB_.PCI0.GFX0.QXNM".
struct AcpiMethodDefinition {
    std::string path;
    AcpiNativeMethod method;
};
