#include "pravik/platform/tools_driver_server.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "pravik/platform/byte_fields.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/tools_protocol.h"

namespace pravik::platform::tools {

namespace {

bool IsAccessWidth(unsigned width)
{
    return width == 1 || width == 2 || width == 4;
}

std::uint32_t LowBytes(std::uint32_t value, unsigned width)
{
    return width == 4 ? value : value & ((1u << (8 * width)) - 1u);
}

std::uint64_t Combine(std::uint32_t low, std::uint32_t high)
{
    return (std::uint64_t{high} << 32) | low;
}

std::uint32_t Refuse(std::span<std::uint8_t> buffer, std::size_t offset, unsigned width, std::uint16_t status,
                     RequestNote& note)
{
    PutField(buffer, offset, width, status);
    note.reply.Dec("status", status);
    return kErrorSuccess;
}

std::uint32_t Failed(std::uint32_t error, RequestNote& note)
{
    note.reply.Word("failed").Dec("error", error);
    return error;
}

constexpr std::size_t kSearchBlock = 0x10000;

// Reads the range of a search one block at a time, never past its end.
class SearchWindow {
public:
    SearchWindow(DriverTarget& target, std::uint64_t end) : m_target(target), m_end(end) {}

    // Compares the pattern at address; 0 or the target's error.
    std::uint32_t Matches(std::uint64_t address, std::span<const std::uint8_t> pattern, bool* match)
    {
        if (m_bytes.empty() || address < m_start || address + pattern.size() > m_start + m_bytes.size()) {
            const std::uint64_t length = std::min<std::uint64_t>(kSearchBlock, m_end - address);
            m_bytes.assign(static_cast<std::size_t>(length), 0);
            m_start = address;
            if (const std::uint32_t error = m_target.ReadPhysical(address, m_bytes)) {
                m_bytes.clear();
                return error;
            }
        }
        const auto from = m_bytes.begin() + static_cast<std::ptrdiff_t>(address - m_start);
        *match = std::equal(pattern.begin(), pattern.end(), from);
        return kErrorSuccess;
    }

private:
    DriverTarget& m_target;
    std::uint64_t m_end;
    std::uint64_t m_start = 0;
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace

std::uint32_t DriverServer::Serve(std::uint32_t code, std::span<std::uint8_t> buffer, RequestNote& note)
{
    const std::size_t expected = RequestSize(code);
    if (expected == 0) {
        note.request.Word("UNKNOWN").Hex("code", code).Dec("size", buffer.size());
        return Failed(kErrorInvalidFunction, note);
    }
    if (buffer.size() != expected) {
        note.request.Hex("code", code).Dec("size", buffer.size());
        return Failed(kErrorInvalidParameter, note);
    }
    switch (code) {
    case kReadMsr: return ReadMsr(buffer, note);
    case kWriteMsr: return WriteMsr(buffer, note);
    case kReadPort: return AccessPort(buffer, false, note);
    case kWritePort: return AccessPort(buffer, true, note);
    case kReadMemory: return AccessMemory(buffer, false, note);
    case kWriteMemory: return AccessMemory(buffer, true, note);
    case kSearchMemory: return SearchMemory(buffer, note);
    case kReadPci: return AccessConfig(buffer, false, note);
    case kWritePci: return AccessConfig(buffer, true, note);
    case kReadPciEx: return AccessConfigEx(buffer, false, note);
    case kWritePciEx: return AccessConfigEx(buffer, true, note);
    case kMapMemory: return MapMemory(buffer, note);
    default: return UnmapMemory(buffer, note);
    }
}

std::uint32_t DriverServer::ReadMsr(std::span<std::uint8_t> buffer, RequestNote& note)
{
    const std::uint32_t index = Get32(buffer, msr::kIndex);
    const std::uint64_t mask = Combine(Get32(buffer, msr::kMaskLow), Get32(buffer, msr::kMaskHigh));
    note.request.Word("MSR_READ").Hex("index", index).Hex("mask", mask);
    std::uint64_t value = 0;
    if (const std::uint32_t error = m_target.ReadMsr(index, &value)) {
        return Failed(error, note);
    }
    if (mask != 0) {
        value &= mask;
    }
    Put32(buffer, msr::kValueLow, static_cast<std::uint32_t>(value));
    Put32(buffer, msr::kValueHigh, static_cast<std::uint32_t>(value >> 32));
    note.reply.Hex("value", value);
    return kErrorSuccess;
}

std::uint32_t DriverServer::WriteMsr(std::span<std::uint8_t> buffer, RequestNote& note)
{
    const std::uint32_t index = Get32(buffer, msr::kIndex);
    std::uint64_t value = Combine(Get32(buffer, msr::kValueLow), Get32(buffer, msr::kValueHigh));
    const std::uint64_t mask = Combine(Get32(buffer, msr::kMaskLow), Get32(buffer, msr::kMaskHigh));
    note.request.Word("MSR_WRITE").Hex("index", index).Hex("value", value).Hex("mask", mask);
    if (mask != 0) {
        std::uint64_t old = 0;
        if (const std::uint32_t error = m_target.ReadMsr(index, &old)) {
            return Failed(error, note);
        }
        value = (old & ~mask) | (value & mask);
    }
    if (const std::uint32_t error = m_target.WriteMsr(index, value)) {
        return Failed(error, note);
    }
    note.reply.Word("ok");
    return kErrorSuccess;
}

std::uint32_t DriverServer::AccessPort(std::span<std::uint8_t> buffer, bool write, RequestNote& note)
{
    const std::uint16_t port = Get16(buffer, port::kPort);
    const unsigned width = Get16(buffer, port::kWidth);
    note.request.Word(write ? "PORT_WRITE" : "PORT_READ").Hex("port", port).Dec("width", width);
    if (!IsAccessWidth(width)) {
        return Failed(kErrorInvalidParameter, note);
    }
    if (write) {
        const std::uint32_t value = LowBytes(Get32(buffer, port::kData), width);
        note.request.Hex("data", value);
        if (const std::uint32_t error = m_target.WritePort(port, width, value)) {
            return Failed(error, note);
        }
        note.reply.Word("ok");
        return kErrorSuccess;
    }
    std::uint32_t value = 0;
    if (const std::uint32_t error = m_target.ReadPort(port, width, &value)) {
        return Failed(error, note);
    }
    Put32(buffer, port::kData, LowBytes(value, width));
    note.reply.Hex("data", LowBytes(value, width));
    return kErrorSuccess;
}

std::uint32_t DriverServer::AccessMemory(std::span<std::uint8_t> buffer, bool write, RequestNote& note)
{
    const std::uint64_t address = Get64(buffer, chunk::kAddress);
    const std::uint16_t length = Get16(buffer, chunk::kLength);
    note.request.Word(write ? "MEM_WRITE" : "MEM_READ").Hex("address", address).Dec("length", length);
    if (length > chunk::kMaxData) {
        return Refuse(buffer, chunk::kStatus, 2, kStatusInvalidParameter, note);
    }
    const std::span<std::uint8_t> data = buffer.subspan(chunk::kData, length);
    if (write) {
        if (const std::uint32_t error = m_target.WritePhysical(address, data)) {
            return Failed(error, note);
        }
    } else {
        std::array<std::uint8_t, chunk::kMaxData> bytes{};
        if (const std::uint32_t error = m_target.ReadPhysical(address, std::span(bytes).first(length))) {
            return Failed(error, note);
        }
        std::copy_n(bytes.begin(), length, data.begin());
    }
    Put16(buffer, chunk::kStatus, kStatusOk);
    note.reply.Dec("status", kStatusOk).Dec("length", length);
    return kErrorSuccess;
}

std::uint32_t DriverServer::SearchMemory(std::span<std::uint8_t> buffer, RequestNote& note)
{
    const std::uint64_t start = Get64(buffer, search::kStart);
    const std::uint32_t range = Get32(buffer, search::kRange);
    const std::uint32_t step = Get32(buffer, search::kStep);
    const std::uint32_t patternLength = Get32(buffer, search::kPatternLength);
    const std::uint32_t outLength = Get32(buffer, search::kOutLength);
    note.request.Word("MEM_SEARCH").Hex("start", start).Hex("range", range).Dec("step", step);
    note.request.Dec("pattern_length", patternLength).Dec("out_length", outLength);
    if (step == 0 || patternLength == 0 || patternLength > search::kMaxPattern || outLength > search::kMaxOut ||
        start > std::numeric_limits<std::uint64_t>::max() - range) {
        return Refuse(buffer, search::kStatus, 2, kStatusInvalidParameter, note);
    }
    const std::span<const std::uint8_t> pattern = buffer.subspan(search::kPattern, patternLength);
    const std::uint64_t end = start + range;
    SearchWindow window(m_target, end);
    for (std::uint64_t at = start; at >= start && at <= end && end - at >= patternLength; at += step) {
        bool match = false;
        if (const std::uint32_t error = window.Matches(at, pattern, &match)) {
            return Failed(error, note);
        }
        if (!match) {
            continue;
        }
        std::vector<std::uint8_t> found(outLength);
        if (const std::uint32_t error = m_target.ReadPhysical(at, found)) {
            return Failed(error, note);
        }
        Put64(buffer, search::kFound, at);
        std::copy(found.begin(), found.end(), buffer.begin() + search::kOut);
        Put16(buffer, search::kStatus, kStatusOk);
        note.reply.Dec("status", kStatusOk).Hex("found", at);
        return kErrorSuccess;
    }
    Put64(buffer, search::kFound, 0);
    return Refuse(buffer, search::kStatus, 2, kStatusNotFound, note);
}

std::uint32_t DriverServer::AccessConfig(std::span<std::uint8_t> buffer, bool write, RequestNote& note)
{
    const ConfigAddress where{0, Get8(buffer, pci::kBus), Get8(buffer, pci::kDevice), Get8(buffer, pci::kFunction),
                              Get8(buffer, pci::kRegister)};
    const unsigned width = Get8(buffer, pci::kWidth);
    note.request.Word(write ? "PCI_WRITE" : "PCI_READ");
    return ServeConfig(buffer, where, width, write, pci::kData, pci::kStatus, 256, note);
}

std::uint32_t DriverServer::AccessConfigEx(std::span<std::uint8_t> buffer, bool write, RequestNote& note)
{
    const ConfigAddress where{Get8(buffer, pciex::kSegment), Get8(buffer, pciex::kBus), Get8(buffer, pciex::kDevice),
                              Get8(buffer, pciex::kFunction), Get16(buffer, pciex::kRegister)};
    const unsigned width = Get8(buffer, pciex::kWidth);
    note.request.Word(write ? "PCIEX_WRITE" : "PCIEX_READ").Hex("segment", where.segment);
    return ServeConfig(buffer, where, width, write, pciex::kData, pciex::kStatus, 4096, note);
}

std::uint32_t DriverServer::ServeConfig(std::span<std::uint8_t> buffer, const ConfigAddress& where, unsigned width,
                                        bool write, std::size_t dataOffset, std::size_t statusOffset,
                                        unsigned limit, RequestNote& note)
{
    note.request.Hex("bus", where.bus).Hex("device", where.device).Hex("function", where.function);
    note.request.Dec("width", width).Hex("reg", where.reg);
    if (!IsAccessWidth(width) || where.device > 31 || where.function > 7 || where.reg + width > limit) {
        return Refuse(buffer, statusOffset, 1, kStatusInvalidParameter, note);
    }
    if (write) {
        const std::uint32_t value = LowBytes(Get32(buffer, dataOffset), width);
        note.request.Hex("data", value);
        if (const std::uint32_t error = m_target.WriteConfig(where, width, value)) {
            return Failed(error, note);
        }
        Put8(buffer, statusOffset, kStatusOk);
        note.reply.Dec("status", kStatusOk);
        return kErrorSuccess;
    }
    std::uint32_t value = 0;
    if (const std::uint32_t error = m_target.ReadConfig(where, width, &value)) {
        return Failed(error, note);
    }
    Put32(buffer, dataOffset, LowBytes(value, width));
    Put8(buffer, statusOffset, kStatusOk);
    note.reply.Dec("status", kStatusOk).Hex("data", LowBytes(value, width));
    return kErrorSuccess;
}

std::uint32_t DriverServer::MapMemory(std::span<std::uint8_t> buffer, RequestNote& note)
{
    const std::uint64_t physical = Get64(buffer, map::kPhysical);
    const std::uint32_t length = Get32(buffer, map::kLength);
    const std::uint8_t flag = Get8(buffer, map::kFlag);
    note.request.Word("MAP").Hex("physical", physical).Hex("length", length).Dec("flag", flag);
    if (length == 0 || physical > std::numeric_limits<std::uint64_t>::max() - length) {
        return Refuse(buffer, map::kStatus, 2, kStatusInvalidParameter, note);
    }
    Mapping mapping;
    std::uint16_t status = kStatusOk;
    if (const std::uint32_t error = m_target.Map(physical, length, flag, &mapping, &status)) {
        return Failed(error, note);
    }
    if (status != kStatusOk) {
        return Refuse(buffer, map::kStatus, 2, status, note);
    }
    Put16(buffer, map::kStatus, kStatusOk);
    Put64(buffer, map::kHandle, mapping.handle);
    Put64(buffer, map::kAddress, mapping.address);
    note.reply.Dec("status", kStatusOk).Hex("handle", mapping.handle).Hex("address", mapping.address);
    return kErrorSuccess;
}

std::uint32_t DriverServer::UnmapMemory(std::span<std::uint8_t> buffer, RequestNote& note)
{
    const std::uint64_t handle = Get64(buffer, map::kHandle);
    note.request.Word("UNMAP").Hex("handle", handle).Hex("address", Get64(buffer, map::kAddress));
    note.request.Dec("flag", Get8(buffer, map::kFlag));
    std::uint16_t status = kStatusOk;
    if (const std::uint32_t error = m_target.Unmap(handle, &status)) {
        return Failed(error, note);
    }
    return Refuse(buffer, map::kStatus, 2, status, note);
}

}  // namespace pravik::platform::tools
