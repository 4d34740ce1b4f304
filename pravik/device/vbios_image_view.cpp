#include "pravik/device/vbios_image_view.h"

#include <sstream>

#include "pravik/device/vbios_command_table.h"

namespace {

constexpr std::uint32_t kRomHeaderOffsetField = 0x48;
constexpr std::uint32_t kMasterCommandTableField = 0x1E;
constexpr std::uint32_t kMasterDataTableField = 0x20;
constexpr std::uint32_t kMasterTableHeaderSize = 4;

}  // namespace

void StopMalformed(const std::string& reason)
{
    throw CommandTableStop{kCommandTableMalformed, reason};
}

std::uint8_t CVbiosImageView::Byte(std::uint32_t offset) const
{
    Check(offset, 1);
    return data[offset];
}

std::uint16_t CVbiosImageView::Word(std::uint32_t offset) const
{
    Check(offset, 2);
    return static_cast<std::uint16_t>(data[offset] | data[offset + 1] << 8);
}

std::uint32_t CVbiosImageView::Dword(std::uint32_t offset) const
{
    Check(offset, 4);
    return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data[offset + 2]) << 16 |
           static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

std::uint16_t CVbiosImageView::CommandTableOffset(std::uint8_t index) const
{
    return MasterTableEntry(kMasterCommandTableField, index);
}

std::uint16_t CVbiosImageView::DataTableOffset(std::uint8_t index) const
{
    return MasterTableEntry(kMasterDataTableField, index);
}

std::uint16_t CVbiosImageView::MasterTableEntry(std::uint32_t romHeaderField,
                                                std::uint8_t index) const
{
    const std::uint32_t romHeader = Word(kRomHeaderOffsetField);
    const std::uint32_t masterTable = Word(romHeader + romHeaderField);
    return Word(masterTable + kMasterTableHeaderSize + 2u * index);
}

void CVbiosImageView::Check(std::uint32_t offset, std::uint32_t length) const
{
    if (!Contains(offset, length)) {
        std::ostringstream reason;
        reason << "read of " << length << " bytes at 0x" << std::hex << offset
               << " outside the image of 0x" << size << " bytes";
        StopMalformed(reason.str());
    }
}
