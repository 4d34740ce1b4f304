#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/shared/mc/tile_training_edc_control.h"

// The EDC and memory counters of Orlin devices, per memory-controller tile (an MCD, selected
// by the tile select 2088, tiles "MCD0" to "MCD3"): the tile counters of the generation (a
// status counter giving counter id 99; an unknown counter id leaves its tile selected), the
// training and quality-check words of each tile and sub-channel, EDC error injection and the
// outlier tests (COrlinMcOutlier) by id. The training and quality-check operations leave their
// tile selected.
class COrlinEDCControl : public CTileTrainingEDCControl {
public:
    // tileCount: 1 to 4; throws std::invalid_argument otherwise.
    COrlinEDCControl(CGraphicsDevice* device, std::uint32_t tileCount);

    // Zeroes every tile's counts; restarts the hardware counts of the tile only. A refused
    // tile drops no count.
    bool ResetCounters(std::uint32_t tile) override;

protected:
    std::unique_ptr<CMcOutlier> MakeOutlier(const char* fileName, bool dumpPerBatch) override;
};
