#include "pravik/hwaccess/acpi/acpi_rom_method.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "pravik/base/log_streams.h"
#include "pravik/platform/acpi_kit.h"
#include "pravik/platform/acpi_os_services.h"

namespace {

constexpr std::uint32_t kChunk = 0x1000;
constexpr std::uint32_t kTableCount = 16;
constexpr std::uint32_t kSkipInitialisation = 0x60;
constexpr std::uint32_t kWholeNamespace = 0xFFFFFFFF;
char g_methodName[] = "QXNM";

// Full path names of the objects the namespace walk found, in walk order.
std::vector<std::string>& MethodPaths()
{
    static std::vector<std::string> paths;
    return paths;
}

// Four characters of the context against the node's name; '?' matches any character.
bool NameMatches(AcpiHandle node, const char* pattern)
{
    char name[5] = {};
    AcpiBuffer buffer{sizeof name, name};
    if (AcpiGetName(node, kAcpiSingleName, &buffer) != kAcpiOk) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (pattern[i] != '?' && pattern[i] != name[i]) {
            return false;
        }
    }
    return true;
}

AcpiStatus CollectMethod(AcpiHandle node, std::uint32_t, void* context, void**)
{
    if (!NameMatches(node, static_cast<const char*>(context))) {
        return kAcpiOk;
    }
    AcpiBuffer path{kAcpiAllocateBuffer, nullptr};
    if (AcpiGetName(node, kAcpiFullPathname, &path) != kAcpiOk) {
        AcpiOsPrintf("Could Not get pathname for object %p\n", node);
        return kAcpiOk;
    }
    AcpiOsPrintf("EX: %s", static_cast<const char*>(path.pointer));
    MethodPaths().emplace_back(static_cast<const char*>(path.pointer));
    AcpiOsFree(path.pointer);
    return kAcpiOk;
}

bool StepSucceeded(const char* call, AcpiStatus status)
{
    Debug() << "CACPIRomMethod::InitializeFullAcpi() - " << call
            << "() complete, status = " << std::dec << status << std::endl;
    return status == kAcpiOk;
}

// The data of one chunk: the buffer object at the start of the block, with its data inside the
// bytes that the kit reports used. Null with an Error line for any other result.
std::optional<std::span<const std::uint8_t>> ChunkOf(const AcpiBuffer& result, const std::uint8_t* block)
{
    if (result.pointer != block || result.length < sizeof(AcpiObject) ||
        result.length > CACPIRomMethod::kImageCapacity) {
        Error() << "CACPIRomMethod::CACPIRomMethod() - QXNM result of " << std::dec << result.length
                << " bytes holds no result object" << std::endl;
        return std::nullopt;
    }
    AcpiObject object;
    std::memcpy(&object, block, sizeof object);
    if (object.type != kAcpiTypeBuffer) {
        Error() << "CACPIRomMethod::CACPIRomMethod() - QXNM result is not a buffer, type = "
                << std::dec << object.type << std::endl;
        return std::nullopt;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const auto data = reinterpret_cast<std::uintptr_t>(object.pointer);
    const std::uintptr_t used = start + result.length;
    if (data < start + sizeof(AcpiObject) || data > used || object.length > used - data) {
        Error()
            << "CACPIRomMethod::CACPIRomMethod() - QXNM result data lies outside the returned block"
            << std::endl;
        return std::nullopt;
    }
    return std::span<const std::uint8_t>(object.pointer, object.length);
}

void LogChunkHead(std::uint32_t offset, std::span<const std::uint8_t> chunk)
{
    auto debug = Debug();
    debug << "j = " << std::dec << offset << ", first 32bytes = ";
    for (std::size_t i = 0; i < 32 && i < chunk.size(); ++i) {
        char text[4];
        std::snprintf(text, sizeof text, " %02x", chunk[i]);
        debug << text;
    }
    debug << std::endl;
}

struct BlockRelease {
    void operator()(std::uint8_t* block) const { AcpiOsFree(block); }
};

}  // namespace

CACPIRomMethod* CACPIRomMethod::Instance()
{
    static CACPIRomMethod method;
    return &method;
}

CACPIRomMethod::CACPIRomMethod()
{
    Debug() << "CACPIRomMethod::CACPIRomMethod()" << std::endl;
    m_acpiReady = InitializeFullAcpi();
    Debug() << "CACPIRomMethod::CACPIRomMethod() - InitializeFullAcpi() = " << (m_acpiReady ? 1 : 0)
            << std::endl;
    if (!m_acpiReady) {
        return;
    }
    AcpiWalkNamespace(kAcpiTypeAny, AcpiRootObject(), kWholeNamespace, nullptr, CollectMethod, g_methodName, nullptr);
    for (std::size_t i = 0; i < MethodPaths().size(); ++i) {
        Debug() << "QXNM path (" << std::dec << i << ") = " << MethodPaths()[i] << std::endl;
    }
    const std::unique_ptr<std::uint8_t, BlockRelease> block(static_cast<std::uint8_t*>(AcpiOsAllocate(kImageCapacity)));
    if (!block) {
        throw std::bad_alloc();
    }
    for (const std::string& path : MethodPaths()) {
        std::uint32_t size = 0;
        if (std::unique_ptr<std::uint8_t[]> image = ReadImage(path, block.get(), &size)) {
            m_images.push_back(std::move(image));
            m_sizes.push_back(size);
        }
    }
}

CACPIRomMethod::~CACPIRomMethod() = default;

bool CACPIRomMethod::InitializeFullAcpi()
{
    Debug() << "CACPIRomMethod::InitializeFullAcpi()" << std::endl;
    return StepSucceeded("AcpiInitializeSubsystem", AcpiInitializeSubsystem()) &&
           StepSucceeded("AcpiInitializeTables", AcpiInitializeTables(nullptr, kTableCount, false)) &&
           StepSucceeded("AcpiLoadTables", AcpiLoadTables()) &&
           StepSucceeded("AcpiEnableSubsystem", AcpiEnableSubsystem(kSkipInitialisation)) &&
           StepSucceeded("AcpiInitializeObjects", AcpiInitializeObjects(kSkipInitialisation));
}

// Chunks of 4 KB from offset 0 until a chunk comes back shorter (an empty one included), an
// evaluation fails or 128 KB are read. The bytes read before a failure form the image.
std::unique_ptr<std::uint8_t[]> CACPIRomMethod::ReadImage(const std::string& path, std::uint8_t* block,
                                                          std::uint32_t* size)
{
    auto image = std::make_unique<std::uint8_t[]>(kImageCapacity);
    std::uint32_t total = 0;
    for (std::uint32_t offset = 0; offset < kImageCapacity; offset += kChunk) {
        AcpiObject arguments[2];
        arguments[0].type = kAcpiTypeInteger;
        arguments[0].integer = offset;
        arguments[1].type = kAcpiTypeInteger;
        arguments[1].integer = kChunk;
        const AcpiObjectList list{2, arguments};
        AcpiBuffer result{kImageCapacity, block};
        if (AcpiEvaluateObject(nullptr, path.c_str(), &list, &result) != kAcpiOk) {
            Debug() << "Error reading ROM block from 0x" << std::hex << offset << std::dec
                    << ", method = " << path << std::endl;
            break;
        }
        const std::optional<std::span<const std::uint8_t>> chunk = ChunkOf(result, block);
        if (!chunk) {
            break;
        }
        const auto count = static_cast<std::uint32_t>(chunk->size());
        Debug() << "Successfully read " << std::dec << count << " bytes " << std::endl;
        // Every chunk before this one was whole, so offset <= total and the copy stays inside.
        if (total + count > kImageCapacity) {
            Error() << "CACPIRomMethod::CACPIRomMethod() - QXNM ROM read buffer overflow!"
                    << std::endl;
            return nullptr;
        }
        std::copy(chunk->begin(), chunk->end(), image.get() + offset);
        total += count;
        if (count < kChunk) {
            break;
        }
        LogChunkHead(offset, *chunk);
    }
    if (total == 0) {
        Debug() << "Error retrieving ROM image, cannot any ROM data bytes using ACPI method"
                << std::endl;
        return nullptr;
    }
    Debug() << "CACPIRomMethod::CACPIRomMethod() - QXNM ROM read successful, size = " << std::dec
            << total << std::endl;
    *size = total;
    return image;
}

std::uint32_t CACPIRomMethod::ReadMethodQXNM(std::uint8_t* buffer, std::uint32_t capacity, std::uint16_t index)
{
    if (!m_acpiReady || index >= m_images.size() || buffer == nullptr) {
        return 0;
    }
    const std::uint32_t size = std::min({m_sizes[index], capacity, kImageCapacity});
    std::memcpy(buffer, m_images[index].get(), size);
    Debug() << "CACPIRomMethod::ReadMethodQXNM() - rom_size = " << std::dec << size << std::endl;
    return size;
}
