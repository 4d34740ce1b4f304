// What initialisation takes from the video BIOS image, and posting a chip through it.
#include <ctime>
#include <optional>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vantacmds.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"

namespace {

// A field of the device's image's firmware information.
std::optional<std::uint32_t> FirmwareInfoField(CGraphicsDevice& device, std::uint32_t field,
                                               std::uint32_t width)
{
    return VANTABIOS_GetFirmwareInfoField(device.GetVBIOSImage(), device.GetROMSize(), field,
                                          width);
}

// The local time in the 24-character form of ctime, with its line break.
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &parts);
    return text;
}

}  // namespace

bool CGraphicsDevice::ReadImageAndReferenceClock()
{
    if (!ReadROM(kROMSourceAll, kValidateAll)) {
        Error() << "cannot obtain VBIOS ROM image. Device not available." << std::endl;
        return false;
    }
    std::uint32_t clock = GetReferenceClock();
    if (IsROMImageAvailable()) {
        clock = FirmwareInfoField(*this, vbios::kFirmwareReferenceClock, 2).value_or(clock);
    }
    TakeReferenceClock(clock, {kDefaultReferenceClock, "27Mhz", ""});
    return true;
}

// A field past the end of the image gives none, as a missing table does.
std::optional<std::uint32_t> CGraphicsDevice::ReferenceClockOfImage()
{
    if (GetVBIOSImage() == nullptr) {
        return std::nullopt;
    }
    return FirmwareInfoField(*this, vbios::kFirmwareReferenceClock, 2);
}

void CGraphicsDevice::TakeReferenceClock(std::uint32_t clock, const ReferenceClockDefault& fallback)
{
    if (clock == 0) {
        Error() << "cannot obtain reference clock frequency. Assuming XTAL = "
                << fallback.crystalText << " and this may be incorrect." << std::endl;
        clock = fallback.clock;
    }
    SetReferenceClock(clock);
    Debug() << fallback.linePrefix << "Reference Clock = " << std::dec << GetReferenceClock()
            << std::endl;
}

bool CGraphicsDevice::PostVBIOS()
{
    if (!IsROMImageAvailable()) {
        Error() << "CGraphicsDevice::PostVBIOS() - valid ROM image not discovered. Failed to "
                   "initialize ASIC."
                << std::endl;
        return false;
    }
    Debug() << LocalTimeText() << "CGraphicsDevice::PostVBIOS()" << std::endl;
    const std::uint32_t engine =
        FirmwareInfoField(*this, vbios::kFirmwareDefaultEngineClock, 4).value_or(0);
    const std::uint32_t memory =
        FirmwareInfoField(*this, vbios::kFirmwareDefaultMemoryClock, 4).value_or(0);
    Debug() << "Default ENG = " << std::dec << engine << std::endl;
    Debug() << "Default MEM = " << std::dec << memory << std::endl;
    const bool posted = VANTABIOS_ASIC_Init(this, engine, memory);
    Debug() << "ASIC init ret = " << std::dec << int{posted} << std::endl;
    if (!posted) {
        Error() << "CGraphicsDevice::PostVBIOS() - VANTABIOS_ASIC_Init() failed." << std::endl;
        return false;
    }
    const bool fan = VANTABIOS_SpeedFanControlTable(this);
    Debug() << "Speed fan control table = " << std::dec << int{fan} << std::endl;
    if (!fan) {
        Warning() << "CGraphicsDevice::PostVBIOS() - VANTABIOS_SpeedFanControlTable() failed."
                  << std::endl;
    }
    Debug() << LocalTimeText() << "CGraphicsDevice::PostVBIOS() - done" << std::endl;
    return true;
}
