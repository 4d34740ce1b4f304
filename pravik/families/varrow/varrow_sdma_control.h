#pragma once

#include "pravik/families/shared/engines/sdma_ucode_control.h"

// The microcode of the Varrow GPU's two system-DMA engines (control 0x3412, RAM 0x3400/0x3401;
// control 0x3612, RAM 0x3600/0x3601): 1,050 words, version "#60".
class CVarrowSDMAControl : public CSDMAUcodeControl {
public:
    explicit CVarrowSDMAControl(CGraphicsDevice* device);

    static const SDMAUcodeImage kImage;
    static constexpr SDMAEngineRegisters kEngines[] = {{0x3412, 0x3400, 0x3401},
                                                       {0x3612, 0x3600, 0x3601}};
};
