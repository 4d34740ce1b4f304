#include "pravik/platform/host/host_acpi_root.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/problems.h"

namespace pravik::platform::host {

namespace {

constexpr const char* kAdapterKey = "HARDWARE\\DESCRIPTION\\System\\MultifunctionAdapter\\0";
constexpr const char* kSignature = "RSD PTR ";
constexpr std::size_t kRecordLength = 40;
constexpr std::size_t kRsdtField = 16;
constexpr std::size_t kXsdtField = 24;
constexpr std::size_t kRevisionField = 15;
constexpr std::uint64_t kBelow4G = 0x100000000;

std::string Hex(std::uint64_t value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

std::optional<std::array<std::uint8_t, kRootPointerLength>> ReadRootPointer(
    const std::string& physicalMemory, std::uint64_t address)
{
    std::array<std::uint8_t, kRootPointerLength> bytes{};
    std::ifstream in(physicalMemory, std::ios::binary);
    if (in) {
        in.seekg(static_cast<std::streamoff>(address));
        in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    }
    if (!in) {
        ReportProblem("HostAcpiRoot - cannot read the ACPI root pointer at " + Hex(address) +
                      " of " + physicalMemory + " : " + std::strerror(errno));
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), kSignature, std::strlen(kSignature)) != 0 ||
        !RootTableOf(bytes).has_value()) {
        ReportProblem("HostAcpiRoot - no ACPI root pointer at " + Hex(address) + " of " +
                      physicalMemory);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::uint64_t> RootPointerFromSystemTable(std::string_view text)
{
    std::optional<std::uint64_t> acpi10;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const char* digits = line.c_str() + equals + 1;
        char* end = nullptr;
        const std::uint64_t address = std::strtoull(digits, &end, 16);
        if (end == digits) {
            continue;
        }
        const std::string_view name = std::string_view(line).substr(0, equals);
        if (name == "ACPI20") {
            return address;
        }
        if (name == "ACPI") {
            acpi10 = address;
        }
    }
    return acpi10;
}

void RecordAcpiRoot(RegistryHive& hive, const std::string& systemTable,
                    const std::string& physicalMemory)
{
    std::ifstream in(systemTable);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<std::uint64_t> address = RootPointerFromSystemTable(text.str());
    if (!address) {
        return;
    }
    const auto rootPointer = ReadRootPointer(physicalMemory, *address);
    if (!rootPointer) {
        return;
    }
    const std::uint64_t xsdt =
        (*rootPointer)[kRevisionField] >= 2 ? Get64(*rootPointer, kXsdtField) : 0;
    std::vector<std::uint8_t> record(kRecordLength);
    Put32(record, 32, Get32(*rootPointer, kRsdtField));
    Put32(record, 36, static_cast<std::uint32_t>(xsdt < kBelow4G ? xsdt : 0));
    RegistryNode& adapter = hive.Create(kAdapterKey);
    constexpr std::string_view kIdentifier = "ACPI BIOS";
    // A string value keeps its terminating zero.
    std::vector<std::uint8_t> identifier(kIdentifier.begin(), kIdentifier.end());
    identifier.push_back(0);
    adapter.SetValue("Identifier", {kRegistryString, std::move(identifier)});
    adapter.SetValue("Configuration Data", {kRegistryFullResourceDescriptor, std::move(record)});
}

}  // namespace pravik::platform::host
