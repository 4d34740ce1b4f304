#include "pravik/platform/host/host_tools_target.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "pravik/platform/host/host_files.h"
#include "pravik/platform/host/pci_resources.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/processor.h"
#include "pravik/platform/tools_protocol.h"

namespace pravik::platform::host {

namespace {

constexpr const char* kPorts = "/dev/port";
// What sysfs shows of a function's configuration space to a user other than root.
constexpr std::uint16_t kUserConfigBytes = 64;

std::string MsrPath()
{
    return "/dev/cpu/" + std::to_string(CurrentProcessor()) + "/msr";
}

std::uint32_t FromBytes(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        value |= std::uint32_t{bytes[i]} << (8 * i);
    }
    return value;
}

void ToBytes(std::uint64_t value, std::span<std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

bool FitsOffset(std::uint64_t offset, std::size_t length)
{
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    return offset <= kMax && length <= kMax - offset;
}

}  // namespace

HostToolsTarget::HostToolsTarget(std::string devicesDirectory, std::string physicalMemory)
    : m_devicesDirectory(std::move(devicesDirectory)), m_physicalMemory(std::move(physicalMemory))
{
}

HostToolsTarget::~HostToolsTarget()
{
    for (const auto& [handle, mapped] : m_mappings) {
        munmap(mapped.base, mapped.length);
    }
}

// One pread or pwrite of the whole range; 0 or the error (missing and denied files included).
template <typename Bytes, typename Access>
std::uint32_t TransferAt(const std::string& path, std::uint64_t offset, Bytes bytes, bool write, Access access)
{
    if (!FitsOffset(offset, bytes.size())) {
        return kErrorInvalidParameter;
    }
    std::uint32_t error = kErrorSuccess;
    const int descriptor = HostFiles::Instance().Open(path, write, true, &error);
    if (descriptor < 0) {
        return error;
    }
    const ssize_t count = access(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (count != static_cast<ssize_t>(bytes.size())) {
        HostFiles::Instance().LogOnce(std::string(write ? "cannot write " : "cannot read ") + path + " : " +
                                      (count < 0 ? std::strerror(errno) : "short transfer"));
        return kErrorGenFailure;
    }
    return kErrorSuccess;
}

std::uint32_t HostToolsTarget::ReadFile(const std::string& path, std::uint64_t offset, std::span<std::uint8_t> out)
{
    return TransferAt(path, offset, out, false, pread);
}

std::uint32_t HostToolsTarget::WriteFile(const std::string& path, std::uint64_t offset,
                                         std::span<const std::uint8_t> in)
{
    if (!HostFiles::WritesAllowed()) {
        return HostFiles::Instance().RefuseWrite(path);
    }
    return TransferAt(path, offset, in, true, pwrite);
}

std::uint32_t HostToolsTarget::ReadMsr(std::uint32_t index, std::uint64_t* value)
{
    std::uint8_t bytes[8] = {};
    const std::uint32_t error = ReadFile(MsrPath(), index, bytes);
    if (error == kErrorSuccess) {
        *value = FromBytes(std::span(bytes).first(4)) | (std::uint64_t{FromBytes(std::span(bytes).last(4))} << 32);
    }
    return error;
}

std::uint32_t HostToolsTarget::WriteMsr(std::uint32_t index, std::uint64_t value)
{
    std::uint8_t bytes[8];
    ToBytes(value, bytes);
    return WriteFile(MsrPath(), index, bytes);
}

std::uint32_t HostToolsTarget::ReadPort(std::uint16_t port, unsigned width, std::uint32_t* value)
{
    std::uint8_t bytes[4] = {};
    const std::uint32_t error = ReadFile(kPorts, port, std::span(bytes, width));
    if (error == kErrorSuccess) {
        *value = FromBytes(std::span(bytes, width));
    }
    return error;
}

std::uint32_t HostToolsTarget::WritePort(std::uint16_t port, unsigned width, std::uint32_t value)
{
    std::uint8_t bytes[4];
    ToBytes(value, std::span(bytes, width));
    return WriteFile(kPorts, port, std::span(bytes, width));
}

std::uint32_t HostToolsTarget::ReadPhysical(std::uint64_t address, std::span<std::uint8_t> out)
{
    return out.empty() ? kErrorSuccess : ReadFile(m_physicalMemory, address, out);
}

std::uint32_t HostToolsTarget::WritePhysical(std::uint64_t address, std::span<const std::uint8_t> in)
{
    return in.empty() ? kErrorSuccess : WriteFile(m_physicalMemory, address, in);
}

std::string HostToolsTarget::ConfigPath(const tools::ConfigAddress& where) const
{
    char name[32];
    std::snprintf(name, sizeof name, "/%04x:%02x:%02x.%x/config", unsigned{where.segment}, unsigned{where.bus},
                  unsigned{where.device}, unsigned{where.function});
    return m_devicesDirectory + name;
}

bool HostToolsTarget::FunctionPresent(const tools::ConfigAddress& where)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_presentFunctions) {
        m_presentFunctions = ListPresentFunctions(m_devicesDirectory);
    }
    return m_presentFunctions->count(
               FunctionKey(where.segment, where.bus, where.device, where.function)) != 0;
}

// An absent function (one sysfs does not list, so no file is opened for it), or a register past
// the end of the function's space, reads all ones as on the bus; a register the file holds but
// does not give this user is denied, the space past 64 bytes with one line for all functions.
std::uint32_t HostToolsTarget::ReadConfig(const tools::ConfigAddress& where, unsigned width,
                                          std::uint32_t* value)
{
    *value = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
    if (!FunctionPresent(where)) {
        return kErrorSuccess;
    }
    const std::string path = ConfigPath(where);
    std::uint32_t error = kErrorSuccess;
    const int descriptor = HostFiles::Instance().Open(path, false, false, &error);
    if (descriptor < 0) {
        return error == kErrorFileNotFound ? kErrorSuccess : error;
    }
    std::uint8_t bytes[4] = {};
    const ssize_t count = pread(descriptor, bytes, width, where.reg);
    if (count == static_cast<ssize_t>(width)) {
        *value = FromBytes(std::span(bytes, width));
        return kErrorSuccess;
    }
    struct stat status {};
    if (count >= 0 && fstat(descriptor, &status) == 0 && where.reg >= status.st_size) {
        return kErrorSuccess;
    }
    if (count >= 0 && where.reg >= kUserConfigBytes) {
        HostFiles::Instance().LogOnce("configuration space past 64 bytes needs root");
    } else {
        HostFiles::Instance().LogOnce("cannot read register " + std::to_string(where.reg) + " of " +
                                      path + " : " +
                                      (count < 0 ? std::strerror(errno) : "not open to this user"));
    }
    return kErrorAccessDenied;
}

std::uint32_t HostToolsTarget::WriteConfig(const tools::ConfigAddress& where, unsigned width, std::uint32_t value)
{
    std::uint8_t bytes[4];
    ToBytes(value, std::span(bytes, width));
    return WriteFile(ConfigPath(where), where.reg, std::span(bytes, width));
}

// A read-only mapping needs read permission only; any other can be written through, so it
// needs the same permission as a write.
std::uint32_t HostToolsTarget::Map(std::uint64_t physical, std::uint32_t length, std::uint8_t flag,
                                   tools::Mapping* mapping, std::uint16_t* status)
{
    const auto resource = FindResourceFile(m_devicesDirectory, physical, length);
    const std::string path = resource ? resource->path : m_physicalMemory;
    const std::uint64_t offset = resource ? resource->offset : physical;
    const bool readOnly = flag == tools::map::kFlagReadOnly;
    if (!readOnly && !HostFiles::WritesAllowed()) {
        return HostFiles::Instance().RefuseWrite(path);
    }
    std::uint32_t error = kErrorSuccess;
    const int descriptor = HostFiles::Instance().Open(path, !readOnly, true, &error);
    if (descriptor < 0) {
        return error;
    }
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t start = offset - offset % page;
    const std::size_t span = static_cast<std::size_t>(offset - start) + length;
    if (!FitsOffset(start, span)) {
        *status = tools::kStatusInvalidParameter;
        return kErrorSuccess;
    }
    void* base = mmap(nullptr, span, readOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED,
                      descriptor, static_cast<off_t>(start));
    if (base == MAP_FAILED) {
        HostFiles::Instance().LogOnce("cannot map " + path + " : " + std::strerror(errno));
        *status = tools::kStatusNoResources;
        return kErrorSuccess;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    mapping->handle = m_nextHandle++;
    mapping->address = reinterpret_cast<std::uintptr_t>(base) + (offset - start);
    m_mappings[mapping->handle] = {base, span};
    *status = tools::kStatusOk;
    return kErrorSuccess;
}

std::uint32_t HostToolsTarget::Unmap(std::uint64_t handle, std::uint16_t* status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_mappings.find(handle);
    if (found == m_mappings.end()) {
        *status = tools::kStatusNotFound;
        return kErrorSuccess;
    }
    munmap(found->second.base, found->second.length);
    m_mappings.erase(found);
    *status = tools::kStatusOk;
    return kErrorSuccess;
}

}  // namespace pravik::platform::host
