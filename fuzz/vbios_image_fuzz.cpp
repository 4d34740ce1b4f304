// Follows the offsets of an arbitrary video BIOS image: the locators, the firmware
// information's fields and the GNB voltage table of the integrated system information on an
// exact-size copy, so that a read past the image is a read past the allocation, and the board
// identity and its name on a device-sized buffer. Every run must end without a read outside
// either.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/families/calvik/calvik_voltage_control.h"
#include "pravik/families/glent/glent_firmware_info.h"

namespace {

void FollowLocators(const std::vector<std::uint8_t>& image)
{
    const auto size = static_cast<std::uint32_t>(image.size());
    const std::uint8_t* data = image.data();
    VANTABIOS_GetRomHeader(data, size);
    VANTABIOS_GetPCIDataStructure(data, size);
    VANTABIOS_GetMasterDataTableList(data, size);
    VANTABIOS_GetFirmwareInfo(data, size);
    VANTABIOS_GetFirmwareInfoField(data, size, vbios::kFirmwareReferenceClock, 2);
    VANTABIOS_GetFirmwareInfoField(data, size, vbios::kFirmwareDefaultEngineClock, 4);
    GlentReferenceClockOfImage(data, size);
    if (const auto gnbVoltages = CCalvikVoltageControl::GnbVoltageTableOf(data, size)) {
        CCalvikVoltageControl::GnbVoltageVid(*gnbVoltages, 0);
    }
    VANTABIOS_GetWattmodeInfo(data, size);
    VANTABIOS_GetVoltageObjectInfo(data, size);
    if (const char* partNumber = VANTABIOS_GetBIOSPartNumber(data, size)) {
        std::string(partNumber).size();
    }
    CommandTableContext context;
    context.image = data;
    context.imageSize = size;
    VANTABIOS_GetMasterCommandTableList(context);
    VANTABIOS_GetMasterDataTableListCtx(context);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    CToolLog::Instance()->SetVerbosity(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t length = std::min<std::size_t>(size, kVBIOSImageBufferSize);
    FollowLocators(std::vector<std::uint8_t>(data, data + length));

    std::vector<std::uint8_t> buffer(kVBIOSImageBufferSize, 0);
    std::copy_n(data, length, buffer.begin());
    const std::string overrideText;
    CBoardIDControl control(buffer.data(), &overrideText);
    control.IsValid();
    control.GetBoardName().size();
    return 0;
}
