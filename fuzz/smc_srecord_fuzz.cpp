// Feeds bytes as an SMC microcode S-record file to its reader; an image it accepts places its
// sections inside their parts of a 64 KB image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/families/shared/smc_srecord_image.h"

namespace {

constexpr SmcSRecordLayout kLayout = {0x10000, 0xFFC0, 254, "", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SmcSRecordImage image;
    std::string error;
    if (ReadSmcSRecordImage(std::string_view(reinterpret_cast<const char*>(data), size), kLayout,
                            &image, &error) &&
        (image.bytes.size() != kLayout.ramBytes || image.firmware.Empty() ||
         image.firmware.end > kLayout.vectorStart ||
         (!image.vectors.Empty() &&
          (image.vectors.start < kLayout.vectorStart || image.vectors.end > kLayout.ramBytes)))) {
        __builtin_trap();
    }
    return 0;
}
