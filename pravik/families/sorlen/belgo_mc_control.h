#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/sorlen/sorlen_family_mc_control.h"

// The memory-controller control of the Hemro and Gorlo parts: pads set through a sequencer and
// an IO pad-control register pair (I0, I1) of every signal group (the shared pad layout: GetAdj
// takes read adjust of data and of the two strobes); no IO-debug space, no offsets, no internal
// VREF and no frame-buffer save file.
class CBelgoMcControl : public CSorlenFamilyMcControl {
public:
    explicit CBelgoMcControl(CGraphicsDevice* device);

    std::unique_ptr<CMcControl> Clone() override;
    bool SyncMclkYclk() override;
    bool ResetAsicDll() override;
    bool Help(std::uint32_t flag) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t flag) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

private:
    std::uint32_t ComputeMemoryClock() const;
};
