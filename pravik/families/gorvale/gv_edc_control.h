#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/mcd_edc_control.h"

class CGVGraphicsDevice;

// The EDC counters of a Gorvale GDDR5 memory controller per tile (MCD0 to MCD5, selected
// through the MCD select 0x828 and, on every chip but Borrak, MC_CONFIG 0x800) on the shared
// MCD EDC control: the fourteen counters of a tile (the EDC enables and replay flags, two
// arbiter event counters and eight sequencer event counters, each counting an event of its
// table), reset and latched with the 32-bit counts folded into 64-bit sums before they
// overflow, and four read and write error rates; the training time limit in SMC RAM
// (gv_edc_control_training.cpp); and the outlier tests (CGVMcOutlier) by key. The injection
// settings read back with all fifteen bits of their fields.
class CGVEDCControl : public CMcdEDCControl {
public:
    static constexpr std::uint32_t kMaxTiles = 6;

    // The second argument is not used.
    CGVEDCControl(CGVGraphicsDevice* device, std::uint32_t unused);

    // Memory channels by the code in bits 15:12 of MC_SHARED_CHMAP, at most 12.
    static std::uint32_t GetMemoryChannelCount(CGraphicsDevice* device);
    // Borrak 6, Lumet 4, Ostrel 2, the others a tile per two memory channels.
    static std::uint32_t GetMCTileCount(CGraphicsDevice* device);

    // event: an index of the arbiter's table (counters 4 and 5) or a sequencer event (6-13);
    // false for counters 0-3.
    bool SetEventID(std::uint32_t tile, std::uint32_t counter, std::uint32_t event) override;
    bool HasEDCHardwareCountBug() override { return false; }

    // gv_edc_control_training.cpp: the training time and the outlier tests.
    bool MaxTrainigTimeReset() override;
    // False with an Error line when the reference clock cannot give the unit.
    bool GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* unit) override;
    bool OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail) override;

private:
    void InitTileCounters(std::uint32_t tile);
    // The property and name the counter gets for the hardware event.
    void AssignEvent(EDCCounterRecord& record, std::uint32_t counter, std::uint32_t eventId);
    std::uint32_t ConvertToEventID(const EDCCounterRecord& record, std::uint32_t index) const;
    std::string GetEventName(const EDCCounterRecord& record, std::uint32_t eventId) const;
    // The performance monitor's counts (0x9F6).
    void RestartOtherCounts() override;
    void RestartFoldedCounts() override;

    std::uint32_t m_trainingTimeAddress = 0;
};
