#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/mc_outlier.h"

// The memory-training outlier test of Orlin devices: each run captures the phase training
// words (256-319) of every present MCD and, from the second run of each cycle of 10,001 on,
// keeps how far every lane moved against its clock reference since the run before. Sub-channels
// come from the shared channel map and remap; an absent sub-channel captures zero phases.
// The MCD count is 4 on Orlin, 2 on Pashel and Kettar, 1 on other devices.
class COrlinMcOutlier : public CMcOutlier {
public:
    COrlinMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName, bool dumpPerBatch);

    // One capture; true.
    bool BuildOutlierTable() override;
    // The training word (index AND 0x1FF) of the MCD the selection reads.
    std::uint32_t ReadIODebugReg(std::uint32_t index) override;
    // MC_CONFIG = ((mcd AND 3) << 4) OR (mask AND 0xF); the value read back.
    std::uint32_t SelectChannel(std::uint32_t mcd, std::uint32_t mask) override;

private:
    // The present sub-channels (2 x MCD + D0/D1), a bit each.
    std::uint32_t PresentSubChannels();
    McOutlierRecord Capture();
    void CaptureMcd(std::uint32_t mcd, std::uint32_t present, McOutlierRecord& capture);
    McOutlierRecord Distances(const McOutlierRecord& capture);
};
