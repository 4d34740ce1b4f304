#include "pravik/platform/tools_protocol.h"

#include "pravik/platform/byte_fields.h"

namespace pravik::platform::tools {

std::size_t RequestSize(std::uint32_t code)
{
    switch (code) {
    case kReadMsr:
    case kWriteMsr: return msr::kSize;
    case kReadPort:
    case kWritePort: return port::kSize;
    case kReadMemory:
    case kWriteMemory: return chunk::kSize;
    case kSearchMemory: return search::kSize;
    case kReadPci:
    case kWritePci: return pci::kSize;
    case kReadPciEx:
    case kWritePciEx: return pciex::kSize;
    case kMapMemory:
    case kUnmapMemory: return map::kSize;
    default: return 0;
    }
}

StatusField StatusFieldOf(std::uint32_t code)
{
    switch (code) {
    case kReadMemory:
    case kWriteMemory: return {chunk::kStatus, 2};
    case kSearchMemory: return {search::kStatus, 2};
    case kReadPci:
    case kWritePci: return {pci::kStatus, 1};
    case kReadPciEx:
    case kWritePciEx: return {pciex::kStatus, 1};
    case kMapMemory:
    case kUnmapMemory: return {map::kStatus, 2};
    default: return {};
    }
}

std::uint16_t ReplyStatus(std::uint32_t code, std::span<const std::uint8_t> buffer)
{
    const StatusField field = StatusFieldOf(code);
    if (field.width == 0 || buffer.size() < field.offset + field.width) {
        return 0;
    }
    return static_cast<std::uint16_t>(GetField(buffer, field.offset, field.width));
}

}  // namespace pravik::platform::tools
