#include "flashapp/core/image_compare.h"

std::optional<ImageMismatch> FindImageMismatch(const std::uint8_t* read,
                                               const std::uint8_t* expected, std::uint32_t count)
{
    std::optional<ImageMismatch> mismatch;
    for (std::uint32_t offset = 0; offset < count; ++offset) {
        if (read[offset] == expected[offset]) {
            continue;
        }
        if (!mismatch) {
            mismatch = ImageMismatch{offset, read[offset], expected[offset], 0};
        }
        ++mismatch->count;
    }
    return mismatch;
}
