// Feeds bytes as an SMC microcode S-record file to its reader; an image it accepts places its
// sections inside their parts of a 64 KB image, and the Farvale firmware records it repoints
// hold those sections. A refused file changes no record. The same bytes as a Varrow override:
// an S-record image the Varrow rules accept lies in whole dwords from SMC 0x20000 to the RAM's
// end, and a raw image they accept fits there too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/families/shared/smc/smc_srecord_image.h"
#include "pravik/families/varrow/varrow_wattmode_control.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"

namespace {

constexpr SmcSRecordLayout kLayout = {0x10000, 0xFFC0, 254, "", ""};

bool SameSection(const ZYM_SmcFirmwareSection& a, const ZYM_SmcFirmwareSection& b)
{
    return a.startAddress == b.startAddress && a.length == b.length && a.bytes == b.bytes;
}

bool PlacedInside(const SmcSRecordImage& image)
{
    return image.bytes.size() == kLayout.ramBytes && !image.firmware.Empty() &&
           image.firmware.end <= kLayout.vectorStart &&
           (image.vectors.Empty() ||
            (image.vectors.start >= kLayout.vectorStart && image.vectors.end <= kLayout.ramBytes));
}

// The Ambrel records hold the image's code section after the repoint.
bool Repointed(const SmcSRecordImage& image)
{
    const ZYM_SmcFirmwareSection code = {image.firmware.start, image.firmware.Length(),
                                         image.bytes.data() + image.firmware.start};
    ZYM_OverrideAmbrelAndFarvaleFirmware(&code, nullptr);
    bool held = true;
    for (std::uint32_t record = ZYM_AmbrelImage20; record < ZYM_SmcFirmwareImages; ++record) {
        held = held && SameSection(ZYM_GetSmcFirmware(record)->sections[0], code);
    }
    ZYM_RestoreAmbrelAndFarvaleFirmware();
    return held;
}

bool VarrowImageFits(const SmcSRecordImage& image)
{
    return image.bytes.size() == HirvaleSmc_RamEnd && image.vectors.Empty() &&
           image.firmware.start >= HirvaleSmc_FirmwareStart &&
           image.firmware.end <= HirvaleSmc_RamEnd && image.firmware.start % 4 == 0 &&
           image.firmware.Length() % 4 == 0 && image.firmwareRecordBytes == image.firmware.Length();
}

// An accepted Varrow S-record image or raw image lies where the upload takes it.
bool VarrowOverridesFit(std::string_view text)
{
    SmcSRecordImage image;
    std::string reason;
    if (ReadSmcSRecordImage(text, CVarrowWattmodeControl::SmcRecordLayout(), &image, &reason) &&
        CVarrowWattmodeControl::SmcImageFits(image, &reason) && !VarrowImageFits(image)) {
        return false;
    }
    const CGVWattmodeControl::RawSmcImagePlace& raw = CVarrowWattmodeControl::kRawSmcImage;
    return !CVarrowWattmodeControl::RawSmcImageFits(text.size(), raw) ||
           (text.size() % 4 == 0 && raw.start + text.size() <= HirvaleSmc_RamEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ZYM_SmcFirmwareSection before = ZYM_GetSmcFirmware(ZYM_AmbrelImage20)->sections[0];
    SmcSRecordImage image;
    std::string error;
    const bool accepted = ReadSmcSRecordImage(
        std::string_view(reinterpret_cast<const char*>(data), size), kLayout, &image, &error);
    if (accepted ? !PlacedInside(image) || !Repointed(image)
                 : !SameSection(before, ZYM_GetSmcFirmware(ZYM_AmbrelImage20)->sections[0])) {
        __builtin_trap();
    }
    if (!VarrowOverridesFit(std::string_view(reinterpret_cast<const char*>(data), size))) {
        __builtin_trap();
    }
    return 0;
}
