#pragma once

#include "pravik/families/shared/engines/sdma_ucode_control.h"

// The microcode of the Tezlin APU's two system-DMA engines, on the Varrow engines' registers:
// 1,050 words, version "#69", not listed on the standard output.
class CTezlinSDMAControl : public CSDMAUcodeControl {
public:
    explicit CTezlinSDMAControl(CGraphicsDevice* device);

    static const SDMAUcodeImage kImage;
};
