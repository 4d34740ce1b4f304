#include "pravik/platform/acpi_table_reader.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "pravik/platform/byte_fields.h"

namespace pravik::platform {

namespace {

constexpr std::string_view kRootPointerSignature = "RSD PTR";
constexpr std::size_t kRootPointerAlignment = 16;

std::string At(std::string_view what, std::uint64_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(address));
    return std::string(what) + " at " + text;
}

std::string SignatureOf(std::span<const std::uint8_t> header)
{
    return std::string(header.begin(), header.begin() + 4);
}

}  // namespace

std::optional<std::size_t> FindRootPointerSignature(std::span<const std::uint8_t> area)
{
    for (std::size_t offset = 0; offset + kRootPointerSignature.size() <= area.size();
         offset += kRootPointerAlignment) {
        if (std::equal(kRootPointerSignature.begin(), kRootPointerSignature.end(), area.begin() + offset)) {
            return offset;
        }
    }
    return std::nullopt;
}

std::optional<RootTableLocation> RootTableOf(std::span<const std::uint8_t, kRootPointerLength> rootPointer)
{
    const std::uint8_t revision = Get8(rootPointer, 15);
    const std::uint64_t xsdt = Get64(rootPointer, 24);
    if (revision >= 2 && xsdt != 0) {
        return RootTableLocation{xsdt, 8};
    }
    const std::uint32_t rsdt = Get32(rootPointer, 16);
    if (rsdt != 0) {
        return RootTableLocation{rsdt, 4};
    }
    return std::nullopt;
}

std::optional<AcpiTable> AcpiTableReader::ReadTable(std::uint64_t address, std::string* problem)
{
    std::vector<std::uint8_t> bytes(kAcpiHeaderLength);
    if (!m_reader(address, bytes)) {
        *problem = At("cannot read the table", address);
        return std::nullopt;
    }
    const std::uint32_t length = Get32(bytes, 4);
    if (length < kAcpiHeaderLength || length > kMaxAcpiTableLength) {
        *problem = At("table " + SignatureOf(bytes), address) + ": length " + std::to_string(length) +
                   (length < kAcpiHeaderLength ? " below its header" : " too large");
        return std::nullopt;
    }
    bytes.resize(length);
    if (!m_reader(address, bytes)) {
        *problem = At("cannot read the table", address) + ", length " + std::to_string(length);
        return std::nullopt;
    }
    return AcpiTable{SignatureOf(bytes), std::move(bytes)};
}

bool AcpiTableReader::ReadListedTables(const RootTableLocation& root, std::size_t maxTables,
                                       std::vector<AcpiTable>* tables, std::vector<std::string>* problems)
{
    std::string problem;
    const std::optional<AcpiTable> rootTable = ReadTable(root.address, &problem);
    if (!rootTable) {
        problems->push_back("root " + problem);
        return false;
    }
    const std::string expected = root.entrySize == 8 ? "XSDT" : "RSDT";
    if (rootTable->signature != expected) {
        problems->push_back(At("root table", root.address) + ": signature " + rootTable->signature + ", not " +
                            expected);
        return false;
    }
    const std::vector<std::uint8_t>& body = rootTable->bytes;
    std::set<std::uint64_t> seen{root.address};
    for (std::size_t offset = kAcpiHeaderLength; offset + root.entrySize <= body.size(); offset += root.entrySize) {
        const std::uint64_t address = GetField(body, offset, root.entrySize);
        if (!seen.insert(address).second) {
            problems->push_back(At("root table entry " + std::to_string(offset), root.address) + ": " +
                                At("table", address) + " listed before");
            continue;
        }
        if (tables->size() == maxTables) {
            problems->push_back(At("root table", root.address) + ": more than " + std::to_string(maxTables) +
                                " tables");
            break;
        }
        if (std::optional<AcpiTable> table = ReadTable(address, &problem)) {
            tables->push_back(std::move(*table));
        } else {
            problems->push_back(problem);
        }
    }
    return true;
}

}  // namespace pravik::platform
