#include "pravik/platform/acpi_vfct.h"

#include "pravik/platform/byte_fields.h"

namespace pravik::platform {

namespace {

std::string HexText(std::uint64_t value)
{
    constexpr const char* kDigits = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

bool Names(std::span<const std::uint8_t> record, const VfctLocation& location)
{
    return Get32(record, kVfctRecordBus) == location.bus &&
           Get32(record, kVfctRecordDevice) == location.device &&
           Get32(record, kVfctRecordFunction) == location.function;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindVfctImage(std::span<const std::uint8_t> table,
                                                           const VfctLocation& location,
                                                           std::string* problem)
{
    if (table.size() < kVfctImageOffsetField + 4) {
        *problem = "the table of " + std::to_string(table.size()) + " bytes holds no image offset";
        return std::nullopt;
    }
    std::size_t offset = Get32(table, kVfctImageOffsetField);
    while (offset < table.size()) {
        if (table.size() - offset < kVfctRecordHeaderLength) {
            *problem = "the image record at " + HexText(offset) + " runs past the table of " +
                       std::to_string(table.size()) + " bytes";
            return std::nullopt;
        }
        const std::span<const std::uint8_t> record = table.subspan(offset);
        const std::uint32_t length = Get32(record, kVfctRecordImageLength);
        if (record.size() - kVfctRecordHeaderLength < length) {
            *problem = "the image of " + std::to_string(length) + " bytes at " + HexText(offset) +
                       " runs past the table of " + std::to_string(table.size()) + " bytes";
            return std::nullopt;
        }
        if (Names(record, location)) {
            return record.subspan(kVfctRecordHeaderLength, length);
        }
        offset += kVfctRecordHeaderLength + std::size_t{length};
    }
    if (offset > table.size()) {
        *problem = "the image offset " + HexText(offset) + " lies past the table of " +
                   std::to_string(table.size()) + " bytes";
    }
    return std::nullopt;
}

}  // namespace pravik::platform
