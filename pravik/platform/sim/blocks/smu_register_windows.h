#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/register_alias_space.h"
#include "pravik/platform/sim/blocks/routed_space.h"
#include "pravik/platform/sim/register_space.h"

namespace pravik::sim {

// The SMU space of an APU from the Calvik generation on, with its windows onto the GPU
// registers: 0xE0001A00 + 4i is register i for i of 0x180-0x27F, 0x80080000 + 4i register i
// for i below 0x20000. Other addresses are plain words.
class SmuRegisterWindows {
public:
    SmuRegisterWindows(RegisterSpace& gpu, const char* path);
    SmuRegisterWindows(const SmuRegisterWindows&) = delete;
    SmuRegisterWindows& operator=(const SmuRegisterWindows&) = delete;

    RoutedSpace& Space() { return m_smu; }

private:
    RoutedSpace m_smu;
    RegisterAliasSpace m_gnbAlias;
    RegisterAliasSpace m_registerAlias;
};

}  // namespace pravik::sim
