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

std::optional<std::vector<std::uint8_t>> AcpiTableReader::ReadHeader(std::uint64_t address,
                                                                     std::string* problem)
{
    std::vector<std::uint8_t> header(kAcpiHeaderLength);
    if (!m_reader(address, header)) {
        *problem = At("cannot read the table", address);
        return std::nullopt;
    }
    const std::uint32_t length = Get32(header, 4);
    if (length < kAcpiHeaderLength || length > kMaxAcpiTableLength) {
        *problem = At("table " + SignatureOf(header), address) + ": length " +
                   std::to_string(length) +
                   (length < kAcpiHeaderLength ? " below its header" : " too large");
        return std::nullopt;
    }
    return header;
}

std::optional<AcpiTable> AcpiTableReader::ReadTable(std::uint64_t address, std::size_t* budget,
                                                    std::string* problem)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadHeader(address, problem);
    if (!bytes) {
        return std::nullopt;
    }
    const std::uint32_t length = Get32(*bytes, 4);
    if (length > *budget) {
        *problem = At("table " + SignatureOf(*bytes), address) + ": length " +
                   std::to_string(length) + " past the " + std::to_string(kMaxListedAcpiBytes) +
                   " bytes one walk reads";
        return std::nullopt;
    }
    *budget -= length;
    bytes->resize(length);
    if (!m_reader(address, *bytes)) {
        *problem = At("cannot read the table", address) + ", length " + std::to_string(length);
        return std::nullopt;
    }
    return AcpiTable{SignatureOf(*bytes), std::move(*bytes)};
}

namespace {

// The problems of one walk: the first few in full, then how many more there were.
class WalkProblems {
public:
    WalkProblems(std::vector<std::string>* problems, std::string walk)
        : m_problems(problems), m_walk(std::move(walk))
    {
    }

    void Add(std::string problem)
    {
        if (m_count++ < kProblemsShownPerWalk) {
            m_problems->push_back(std::move(problem));
        }
    }

    void Close()
    {
        if (m_count > kProblemsShownPerWalk) {
            m_problems->push_back(m_walk + ": " + std::to_string(m_count - kProblemsShownPerWalk) +
                                  " more problems");
        }
    }

private:
    std::vector<std::string>* m_problems;
    std::string m_walk;
    std::size_t m_count = 0;
};

}  // namespace

bool AcpiTableReader::ReadListedTables(const RootTableLocation& root, std::size_t maxTables,
                                       std::vector<AcpiTable>* tables, std::vector<std::string>* problems)
{
    std::string problem;
    const std::optional<std::vector<std::uint8_t>> header = ReadHeader(root.address, &problem);
    if (!header) {
        problems->push_back("root " + problem);
        return false;
    }
    const std::string rootTable = At("root table", root.address);
    const std::string expected = root.entrySize == 8 ? "XSDT" : "RSDT";
    if (SignatureOf(*header) != expected) {
        problems->push_back(rootTable + ": signature " + SignatureOf(*header) + ", not " +
                            expected);
        return false;
    }
    const std::size_t entries = (Get32(*header, 4) - kAcpiHeaderLength) / root.entrySize;
    std::vector<std::uint8_t> body(kAcpiHeaderLength +
                                   std::min(entries, maxTables) * root.entrySize);
    if (!m_reader(root.address, body)) {
        problems->push_back("root " + At("cannot read the table", root.address) + ", length " +
                            std::to_string(body.size()));
        return false;
    }
    WalkProblems walk(problems, rootTable);
    std::set<std::uint64_t> seen{root.address};
    std::size_t budget = kMaxListedAcpiBytes;
    for (std::size_t offset = kAcpiHeaderLength; offset < body.size(); offset += root.entrySize) {
        const std::uint64_t address = GetField(body, offset, root.entrySize);
        if (!seen.insert(address).second) {
            walk.Add(At("root table entry " + std::to_string(offset), root.address) + ": " +
                     At("table", address) + " listed before");
        } else if (std::optional<AcpiTable> table = ReadTable(address, &budget, &problem)) {
            tables->push_back(std::move(*table));
        } else {
            walk.Add(problem);
        }
    }
    walk.Close();
    if (entries > maxTables) {
        problems->push_back(rootTable + ": more than " + std::to_string(maxTables) + " tables");
    }
    return true;
}

}  // namespace pravik::platform
