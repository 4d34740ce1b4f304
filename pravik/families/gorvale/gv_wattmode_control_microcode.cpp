// The RLC, MC sequencer and raw SMC microcode of the Gorvale Wattmode control.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_microcode_images.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"

namespace {

using pravik::gorvale::Chip;

constexpr std::uint32_t kRLCCleared[] = {0x30D1, 0x30D2, 0x30CB};

// The first chip of the order that the device is.
template <std::size_t N>
std::optional<Chip> FirstChipOf(CGraphicsDevice* device, const Chip (&order)[N])
{
    for (const Chip chip : order) {
        const bool is = chip == Chip::kBorrak   ? pravik::IsBorrakDevice(device)
                        : chip == Chip::kLumet  ? pravik::IsLumetDevice(device)
                        : chip == Chip::kOstrel ? pravik::IsOstrelDevice(device)
                        : chip == Chip::kQuarn  ? pravik::IsQuarnDevice(device)
                                                : pravik::IsZibenDevice(device);
        if (is) {
            return chip;
        }
    }
    return std::nullopt;
}

void RepointGorvaleFirmware(const ZYM_SmcFirmwareSection* code,
                            const ZYM_SmcFirmwareSection* /*vectors*/)
{
    const ZylGorvaleSmcFirmwareSection section = {code->startAddress, code->length, code->bytes};
    ZylGorvale_OverrideSmcFirmware(&section);
}

}  // namespace

const CSorlenWattmodeControl::RLCRegisters& CGVWattmodeControl::RLCLayout() const
{
    static const RLCRegisters kGorvale = {0x30C0,      0x2008, 0x4,    0x180000,
                                          kRLCCleared, 0x30CB, 0x30CC, 0};
    return kGorvale;
}

std::span<const std::uint32_t> CGVWattmodeControl::SelectRLCImage()
{
    static constexpr Chip kOrder[] = {Chip::kBorrak, Chip::kLumet, Chip::kOstrel, Chip::kQuarn,
                                      Chip::kZiben};
    const std::optional<Chip> chip = FirstChipOf(m_pDevice, kOrder);
    if (!chip) {
        Error() << "CGVWattmodeControl::LoadRLCMicroCode() - unknown ASIC." << std::endl;
        return {};
    }
    const pravik::farvale::RLCImage& image = pravik::gorvale::RLCImageOf(*chip);
    Debug() << std::dec
            << "CGVWattmodeControl::LoadRLCMicroCode() - RLC ucode size = " << image.words.size()
            << ", VERSION = " << image.version << std::endl;
    return image.words;
}

const CTamselWattmodeControl::SmcFirmwareTarget& CGVWattmodeControl::SmcFirmware() const
{
    static const SmcFirmwareTarget kTarget = {
        {0x10000, 0xFFC0, 254, "CGVWattmodeControl::OverrideSMCUcode() - ",
         "CTamselWattmodeControl::ParseS19LineToBuffer() - "},
        RepointGorvaleFirmware,
        ZylGorvale_RestoreSmcFirmware,
        [] { return ZylGorvale_GetSmcFirmware(0)->section.bytes; }};
    return kTarget;
}

bool CGVWattmodeControl::SmcImageAccepted(const SmcSRecordImage& image, std::string* reason) const
{
    return WholeDwordImage(image, reason);
}

bool CGVWattmodeControl::WholeDwordImage(const SmcSRecordImage& image, std::string* reason)
{
    if (image.firmwareRecordBytes != image.firmware.Length()) {
        *reason = "the records hold " + std::to_string(image.firmwareRecordBytes) +
                  " bytes of the " + std::to_string(image.firmware.Length()) + " they span";
        return false;
    }
    if (image.firmware.start % 4 != 0 || image.firmware.Length() % 4 != 0) {
        *reason = "the image is not of whole dwords from a dword address";
        return false;
    }
    return true;
}

bool CGVWattmodeControl::McUcodeLoadSupported()
{
    Debug() << "CGVWattmodeControl::McUcodeLoadSupported - mc ucode load supported." << std::endl;
    return true;
}

bool CGVWattmodeControl::MCUcodeInUse()
{
    return UcodeInUseWordSet();
}

bool CGVWattmodeControl::LoadWMLibMcUcode()
{
    Debug() << "CGVWattmodeControl::LoadWMLibMcUcode enter." << std::endl;
    static constexpr Chip kOrder[] = {Chip::kBorrak, Chip::kOstrel, Chip::kQuarn, Chip::kLumet,
                                      Chip::kZiben};
    const std::optional<Chip> chip = FirstChipOf(m_pDevice, kOrder);
    if (!chip) {
        Debug() << "CGVWattmodeControl::LoadWMLibMcUcode - unknown asic type." << std::endl;
        return false;
    }
    return LoadBuiltInMcUcode(pravik::gorvale::McUcodeImageOf(*chip), "GV");
}

bool CGVWattmodeControl::RawSmcImageFits(std::size_t bytes, const RawSmcImagePlace& place)
{
    return bytes != 0 && bytes <= place.mostBytes && bytes % 4 == 0;
}

// The upload's rules are checked here so that a refused file changes nothing: one section of
// whole dwords, not empty, inside the 64 KB image.
bool CGVWattmodeControl::OverrideSMCUcodeFromBinFile(const char* file)
{
    const std::string operation = std::string(Owner()) + "::OverrideSMCUcodeFromBinFile";
    const RawSmcImagePlace place = RawSmcImage();
    std::string content;
    if (file == nullptr || !control_files::ReadInput(operation.c_str(), file, &content)) {
        Error() << operation << " - File Open Error \"" << (file != nullptr ? file : "") << "\""
                << std::endl;
        return false;
    }
    if (!RawSmcImageFits(content.size(), place)) {
        Error() << operation << " - image of " << std::dec << content.size()
                << " bytes refused (whole dwords, 1 to " << place.mostBytes
                << " bytes), nothing changed" << std::endl;
        return false;
    }
    Debug() << operation << "() - total_bytes = " << std::dec << content.size() << ", hash = 0x"
            << SmcImageHash(content) << ", file = \"" << file << "\"" << std::endl;
    std::vector<std::uint8_t> bytes(content.begin(), content.end());
    const SmcSRecordImage::Span code = {0, static_cast<std::uint32_t>(bytes.size())};
    InstallSmcImage(std::move(bytes), code, {}, place.start);
    return true;
}
