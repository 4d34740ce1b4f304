#include "pravik/platform/sim/acpi/acpi_table_builder.h"

#include <algorithm>
#include <numeric>

#include "pravik/platform/acpi_vfct.h"
#include "pravik/platform/byte_fields.h"

namespace pravik::sim {

namespace {

constexpr std::size_t kHeaderLength = 36;
constexpr std::size_t kFacpLength = 116;

void PutText(std::span<std::uint8_t> bytes, std::size_t offset, std::string_view text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

void SetAcpiChecksum(std::span<std::uint8_t> data, std::size_t offset)
{
    data[offset] = 0;
    const unsigned sum = std::accumulate(data.begin(), data.end(), 0u);
    data[offset] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

std::vector<std::uint8_t> BuildAcpiTable(std::string_view signature, std::uint8_t revision,
                                         std::span<const std::uint8_t> body)
{
    std::vector<std::uint8_t> table(kHeaderLength + body.size());
    PutText(table, 0, signature.substr(0, 4));
    platform::Put32(table, 4, static_cast<std::uint32_t>(table.size()));
    platform::Put8(table, 8, revision);
    PutText(table, 10, "PRAVIK");
    PutText(table, 16, "SIMULATE");
    platform::Put32(table, 24, 1);
    PutText(table, 28, "PRVK");
    platform::Put32(table, 32, 1);
    std::copy(body.begin(), body.end(), table.begin() + kHeaderLength);
    SetAcpiChecksum(table, 9);
    return table;
}

std::vector<std::uint8_t> BuildRootPointer(std::uint8_t revision, std::uint32_t rsdt, std::uint64_t xsdt)
{
    std::vector<std::uint8_t> pointer(36);
    PutText(pointer, 0, "RSD PTR ");
    PutText(pointer, 9, "PRAVIK");
    platform::Put8(pointer, 15, revision);
    platform::Put32(pointer, 16, rsdt);
    platform::Put32(pointer, 20, 36);
    platform::Put64(pointer, 24, xsdt);
    SetAcpiChecksum(std::span(pointer).first(20), 8);
    SetAcpiChecksum(pointer, 32);
    return pointer;
}

std::vector<std::uint8_t> BuildRootTable(bool extended, std::span<const std::uint64_t> entries)
{
    const unsigned width = extended ? 8 : 4;
    std::vector<std::uint8_t> body(entries.size() * width);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        platform::PutField(body, i * width, width, entries[i]);
    }
    return BuildAcpiTable(extended ? "XSDT" : "RSDT", 1, body);
}

std::vector<std::uint8_t> BuildFacp()
{
    return BuildAcpiTable("FACP", 1, std::vector<std::uint8_t>(kFacpLength - kHeaderLength));
}

std::vector<std::uint8_t> BuildMcfg(std::span<const McfgAllocation> allocations)
{
    std::vector<std::uint8_t> body(8 + 16 * allocations.size());
    for (std::size_t i = 0; i < allocations.size(); ++i) {
        const std::size_t at = 8 + 16 * i;
        platform::Put64(body, at, allocations[i].base);
        platform::Put16(body, at + 8, allocations[i].segment);
        platform::Put8(body, at + 10, allocations[i].startBus);
        platform::Put8(body, at + 11, allocations[i].endBus);
    }
    return BuildAcpiTable("MCFG", 1, body);
}

std::vector<std::uint8_t> BuildVfct(std::span<const VfctImage> images)
{
    std::vector<std::uint8_t> body(platform::kVfctHeaderLength - kHeaderLength);
    platform::Put32(body, platform::kVfctImageOffsetField - kHeaderLength,
                    platform::kVfctHeaderLength);
    for (const VfctImage& image : images) {
        std::vector<std::uint8_t> record(platform::kVfctRecordHeaderLength);
        platform::Put32(record, platform::kVfctRecordBus, image.bus);
        platform::Put32(record, platform::kVfctRecordDevice, image.device);
        platform::Put32(record, platform::kVfctRecordFunction, image.function);
        platform::Put16(record, platform::kVfctRecordVendorId, image.vendorId);
        platform::Put16(record, platform::kVfctRecordDeviceId, image.deviceId);
        platform::Put32(
            record, platform::kVfctRecordImageLength,
            image.declaredLength.value_or(static_cast<std::uint32_t>(image.image.size())));
        body.insert(body.end(), record.begin(), record.end());
        body.insert(body.end(), image.image.begin(), image.image.end());
    }
    return BuildAcpiTable("VFCT", 1, body);
}

}  // namespace pravik::sim
