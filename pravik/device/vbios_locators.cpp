#include "pravik/device/vbios_locators.h"

#include <algorithm>
#include <optional>

#include "pravik/base/log_streams.h"
#include "pravik/device/device.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/device/vbios_image_layout.h"

static_assert(kVBIOSImageBufferSize == CDevice::kVBIOSImageSize);

namespace {

constexpr std::uint8_t kRevisionCommandTable = 11;
constexpr int kPartNumberZeroBytes = 4;

void LogOutside(const char* locator, const char* what, std::uint32_t offset, std::uint32_t size)
{
    Error() << locator << "() - " << what << " at 0x" << std::hex << offset
            << " lies outside the image of 0x" << size << " bytes" << std::endl;
}

// Reads the u16 offset at field and checks that length bytes from there lie in the image.
std::optional<std::uint32_t> FollowOffset(const char* locator, const char* what,
                                          const std::uint8_t* image, std::uint32_t size,
                                          std::uint32_t field, std::uint32_t length)
{
    if (image == nullptr) {
        return std::nullopt;
    }
    if (!vbios::Inside(size, field, 2)) {
        LogOutside(locator, "offset field", field, size);
        return std::nullopt;
    }
    const std::uint32_t offset = vbios::Word(image + field);
    if (!vbios::Inside(size, offset, length)) {
        LogOutside(locator, what, offset, size);
        return std::nullopt;
    }
    return offset;
}

std::optional<std::uint32_t> MasterTableList(const char* locator, const std::uint8_t* image,
                                             std::uint32_t size, std::uint32_t romHeaderField)
{
    const auto romHeader = FollowOffset(locator, "ROM header", image, size,
                                        vbios::kRomHeaderOffsetField, vbios::kRomHeaderSize);
    if (!romHeader) {
        return std::nullopt;
    }
    const auto master = FollowOffset(locator, "master table", image, size,
                                     *romHeader + romHeaderField, vbios::kMasterTableHeaderSize);
    if (!master) {
        return std::nullopt;
    }
    return *master + vbios::kMasterTableHeaderSize;
}

const std::uint8_t* At(const std::uint8_t* image, std::optional<std::uint32_t> offset)
{
    return offset ? image + *offset : nullptr;
}

// Offset of table index of a master table; 0 when the entry is 0 or cannot be read.
std::uint32_t MasterTableEntry(const char* locator, const std::uint8_t* image, std::uint32_t size,
                               std::uint32_t romHeaderField, std::uint8_t index)
{
    const auto list = MasterTableList(locator, image, size, romHeaderField);
    if (!list) {
        return 0;
    }
    const std::uint32_t entry = *list + 2u * index;
    if (!vbios::Inside(size, entry, 2)) {
        LogOutside(locator, "master table entry", entry, size);
        return 0;
    }
    return vbios::Word(image + entry);
}

const std::uint8_t* DataTable(const char* locator, const std::uint8_t* image, std::uint32_t size,
                              std::uint8_t index)
{
    const std::uint32_t table =
        MasterTableEntry(locator, image, size, vbios::kRomHeaderMasterDataTable, index);
    if (table == 0) {
        return nullptr;
    }
    if (!vbios::Inside(size, table, vbios::kTableHeaderSize) ||
        !vbios::Inside(size, table, vbios::Word(image + table))) {
        LogOutside(locator, "data table", table, size);
        return nullptr;
    }
    return image + table;
}

}  // namespace

const std::uint8_t* VANTABIOS_GetRomHeader(const std::uint8_t* image, std::uint32_t size)
{
    return At(image, FollowOffset("VANTABIOS_GetRomHeader", "ROM header", image, size,
                                  vbios::kRomHeaderOffsetField, vbios::kRomHeaderSize));
}

const std::uint8_t* VANTABIOS_GetPCIDataStructure(const std::uint8_t* image, std::uint32_t size)
{
    return At(image, FollowOffset("VANTABIOS_GetPCIDataStructure", "PCI data structure", image,
                                  size, vbios::kPCIDataOffsetField,
                                  vbios::kPCIDataDeviceID + 2));
}

const std::uint8_t* VANTABIOS_GetMasterDataTableList(const std::uint8_t* image,
                                                     std::uint32_t size)
{
    return At(image, MasterTableList("VANTABIOS_GetMasterDataTableList", image, size,
                                     vbios::kRomHeaderMasterDataTable));
}

const std::uint8_t* VANTABIOS_GetMasterCommandTableList(const CommandTableContext& context)
{
    return At(context.image, MasterTableList("VANTABIOS_GetMasterCommandTableList",
                                             context.image, context.imageSize,
                                             vbios::kRomHeaderMasterCommandTable));
}

const std::uint8_t* VANTABIOS_GetMasterDataTableListCtx(const CommandTableContext& context)
{
    return At(context.image, MasterTableList("VANTABIOS_GetMasterDataTableListCtx",
                                             context.image, context.imageSize,
                                             vbios::kRomHeaderMasterDataTable));
}

const std::uint8_t* VANTABIOS_GetFirmwareInfo(const std::uint8_t* image, std::uint32_t size)
{
    return DataTable("VANTABIOS_GetFirmwareInfo", image, size, vbios::kFirmwareInfoTable);
}

std::optional<std::uint32_t> VANTABIOS_GetFirmwareInfoField(const std::uint8_t* image,
                                                            std::uint32_t size,
                                                            std::uint32_t field,
                                                            std::uint32_t width)
{
    const std::uint8_t* info = VANTABIOS_GetFirmwareInfo(image, size);
    if (info == nullptr) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::uint32_t>(info - image) + field;
    if (!vbios::Inside(size, offset, width)) {
        return std::nullopt;
    }
    return width == 2 ? vbios::Word(image + offset) : vbios::Dword(image + offset);
}

const std::uint8_t* VANTABIOS_GetWattmodeInfo(const std::uint8_t* image, std::uint32_t size)
{
    return DataTable("VANTABIOS_GetWattmodeInfo", image, size, vbios::kWattmodeInfoTable);
}

const std::uint8_t* VANTABIOS_GetASICVDDCInfo(const std::uint8_t* image, std::uint32_t size)
{
    return DataTable("VANTABIOS_GetASICVDDCInfo", image, size, vbios::kASICVDDCInfoTable);
}

const std::uint8_t* VANTABIOS_GetASICInternalSSInfo(const std::uint8_t* image,
                                                    std::uint32_t size)
{
    return DataTable("VANTABIOS_GetASICInternalSSInfo", image, size,
                     vbios::kASICInternalSSInfoTable);
}

const std::uint8_t* VANTABIOS_GetMemoryTrainingInfo(const std::uint8_t* image,
                                                    std::uint32_t size)
{
    return DataTable("VANTABIOS_GetMemoryTrainingInfo", image, size,
                     vbios::kMemoryTrainingInfoTable);
}

const std::uint8_t* VANTABIOS_GetIntegratedSystemInfo(const std::uint8_t* image,
                                                      std::uint32_t size)
{
    return DataTable("VANTABIOS_GetIntegratedSystemInfo", image, size,
                     vbios::kIntegratedSystemInfoTable);
}

const std::uint8_t* VANTABIOS_GetASICProfilingInfo(const std::uint8_t* image, std::uint32_t size)
{
    return DataTable("VANTABIOS_GetASICProfilingInfo", image, size,
                     vbios::kASICProfilingInfoTable);
}

const std::uint8_t* VANTABIOS_GetVoltageObjectInfo(const std::uint8_t* image, std::uint32_t size)
{
    return DataTable("VANTABIOS_GetVoltageObjectInfo", image, size,
                     vbios::kVoltageObjectInfoTable);
}

const char* VANTABIOS_GetBIOSPartNumber(const std::uint8_t* image, std::uint32_t size)
{
    const char* const locator = "VANTABIOS_GetBIOSPartNumber";
    const auto romHeader = FollowOffset(locator, "ROM header", image, size,
                                        vbios::kRomHeaderOffsetField, vbios::kRomHeaderSize);
    if (!romHeader) {
        return nullptr;
    }
    const auto messages = FollowOffset(locator, "boot message block", image, size,
                                       *romHeader + vbios::kRomHeaderBootMessages, 0);
    if (!messages) {
        return nullptr;
    }
    const std::uint8_t* const end = image + size;
    const std::uint8_t* text = image + *messages;
    for (int zeros = 0; zeros < kPartNumberZeroBytes && text != end; ++text) {
        zeros += *text == 0 ? 1 : 0;
    }
    if (std::find(text, end, std::uint8_t{0}) == end) {
        LogOutside(locator, "unterminated part number", static_cast<std::uint32_t>(text - image),
                   size);
        return nullptr;
    }
    return reinterpret_cast<const char*>(text);
}

bool VANTABIOS_GetCommandTableRevision(CGraphicsDevice* device, std::uint16_t* format,
                                       std::uint16_t* content)
{
    const std::uint8_t* image = device->GetVBIOSImage();
    if (image == nullptr) {
        return false;
    }
    const std::uint32_t size = device->GetROMSize();
    const std::uint32_t table =
        MasterTableEntry("VANTABIOS_GetCommandTableRevision", image, size,
                         vbios::kRomHeaderMasterCommandTable, kRevisionCommandTable);
    if (table == 0 || !vbios::Inside(size, table, vbios::kCommandTableHeaderSize)) {
        return false;
    }
    *format = image[table + vbios::kTableFormatRevision] & vbios::kRevisionMask;
    *content = image[table + vbios::kTableContentRevision] & vbios::kRevisionMask;
    return true;
}
