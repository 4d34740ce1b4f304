// Feeds bytes as an SMC microcode S-record file to its reader; an image it accepts places its
// sections inside their parts of a 64 KB image, and the Farvale firmware records it repoints
// hold those sections. A refused file changes no record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/families/shared/smc_srecord_image.h"
#include "pravik/powerstate/jostra_firmware.h"

namespace {

constexpr SmcSRecordLayout kLayout = {0x10000, 0xFFC0, 254, "", ""};

bool SameSection(const ZylJostraFirmwareSection& a, const ZylJostraFirmwareSection& b)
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
    const ZylJostraFirmwareSection code = {image.firmware.start, image.firmware.Length(),
                                           image.bytes.data() + image.firmware.start};
    ZylJostra_OverrideAmbrelAndFarvaleFirmware(&code, nullptr);
    bool held = true;
    for (std::uint32_t record = ZylJostra_AmbrelImage20; record < ZylJostra_FirmwareImages;
         ++record) {
        held = held && SameSection(ZylJostra_GetFirmware(record)->sections[0], code);
    }
    ZylJostra_RestoreAmbrelAndFarvaleFirmware();
    return held;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ZylJostraFirmwareSection before =
        ZylJostra_GetFirmware(ZylJostra_AmbrelImage20)->sections[0];
    SmcSRecordImage image;
    std::string error;
    const bool accepted = ReadSmcSRecordImage(
        std::string_view(reinterpret_cast<const char*>(data), size), kLayout, &image, &error);
    if (accepted
            ? !PlacedInside(image) || !Repointed(image)
            : !SameSection(before, ZylJostra_GetFirmware(ZylJostra_AmbrelImage20)->sections[0])) {
        __builtin_trap();
    }
    return 0;
}
