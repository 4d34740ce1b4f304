// Feeds bytes as an SMC microcode S-record file to its reader; an image it accepts places its
// sections inside their parts of the 64 KB image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/families/tamsel/smc_srecord_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SmcSRecordImage image;
    std::string error;
    if (ReadSmcSRecordImage(std::string_view(reinterpret_cast<const char*>(data), size), &image,
                            &error) &&
        (image.bytes.size() != SmcSRecordImage::kBytes || image.firmware.Empty() ||
         image.firmware.end > SmcSRecordImage::kVectorStart ||
         (!image.vectors.Empty() && (image.vectors.start < SmcSRecordImage::kVectorStart ||
                                     image.vectors.end > SmcSRecordImage::kBytes)))) {
        __builtin_trap();
    }
    return 0;
}
