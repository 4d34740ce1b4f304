#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/tile_edc_control.h"

// The memory error-detection counters of the Sorlen GPUs (also of some Tamsel chips): the tile
// counters of this generation behind the tile select 2048 (tiles "MCDW" to "MCDZ"), a status
// counter giving counter id 0, and the maximum memory-clock switch time; the EDC error
// injection on Tamsel-family chips only. An unknown counter id gives the tile select back
// before it throws. The channel, quality-check and training operations throw
// std::runtime_error.
class CSorlenEDCControl : public CTileEDCControl {
public:
    // tiles: 4 on the Jostra parts, 2 on the others.
    CSorlenEDCControl(CGraphicsDevice* device, std::uint32_t tiles);

protected:
    bool HasErrorInjection() override;
};
