#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/shared/mc/tile_training_edc_control.h"

// The EDC counters of the Farvale GPUs per memory-controller tile (MCD, selected through
// MC_CONFIG and, on Quist chips, also through 2088; tiles "MCD0" to "MCD3"): fourteen counters
// a tile (the status bits, the arbiter's two event counters and the sequencer's read, write and
// EDC-error counts of both channels), four error rates, the training and quality-check words,
// EDC error injection and the outlier tests (CFVMcOutlier) by id. Every operation gives the
// tile select back; an unknown counter id is refused before a tile is selected. The counters
// are available when bits 31:28 of MC_SEQ_MISC0 read 5.
class CFVEDCControl : public CTileTrainingEDCControl {
public:
    // The tile count comes from the chip group (GetMCTileCount), not from tiles.
    CFVEDCControl(CGraphicsDevice* device, std::uint32_t tiles);

    // 4 on Morvane and Quist, 2 on Felvo and Saquel, 1 on Nambre, else 4.
    static std::uint32_t GetMCTileCount(CGraphicsDevice* device);

    bool HasEDCHardwareCountBug() override { return false; }

protected:
    bool CountersAvailable() const override { return m_bCountersAvailable; }
    // Sequencer counts restarted, then the arbiter's; after a fold the other way round.
    void RestartCounts() override;
    void RestartFoldedCounts() override;
    std::unique_ptr<CMcOutlier> MakeOutlier(const char* fileName, bool dumpPerBatch) override;

private:
    void RestartSequencerCounts();
    void RestartArbiterCounts();

    bool m_bCountersAvailable = false;
};
