#pragma once

#include "pravik/families/farvale/fv_microcode_images.h"

// The microcode images built into the Gorvale Wattmode control: placeholders of the real
// images' sizes (the real RLC and MC sequencer microcode is not part of this library), each
// chip's filler told apart, the IO-debug pairs the real descriptors write.
namespace pravik::gorvale {

enum class Chip { kBorrak, kLumet, kOstrel, kQuarn, kZiben };

// 2048 words with the chip's version tag.
const pravik::farvale::RLCImage& RLCImageOf(Chip chip);
// 36 IO-debug pairs ending with a non-zero 0x9F, no configuration patches; Quarn and Ziben
// share one image.
const pravik::farvale::McUcodeImage& McUcodeImageOf(Chip chip);

}  // namespace pravik::gorvale
