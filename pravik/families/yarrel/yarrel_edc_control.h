#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mcd_edc_control.h"
#include "pravik/families/yarrel/yarrel_dram_controller.h"

class CGraphicsDevice;

// The EDC counters of a Yarrel APU's DRAM controllers on the shared MCD EDC control: four tiles
// (MCD0 to MCD3), each the DCT of the DCT select (F1 0x10C, ChannelCode) and the MCD of
// MC_CONFIG and the MCD select. The sequencer's counters, selects and injection register and the
// DCT's indexed words lie in function 2 of the north bridge (F2 0xC9C-0xFF4); the replay flags
// in MM 0x9F3. A bad event is refused before a tile is selected, and every tile operation gives
// all three selects back on every way out. Construction sets the DCT select's bits 7 and 9 and
// clears bit 0 for good; destruction gives MC_CONFIG and the MCD select back.
class CYarrelEDCControl : public CMcdEDCControl {
public:
    // The tile count is not used: the control always has four tiles.
    CYarrelEDCControl(CGraphicsDevice* device, std::uint32_t tiles);

    bool MaxTrainigTimeReset() override { return true; }
    bool HasEDCHardwareCountBug() override { return false; }
    // The nanoseconds of a training-clock tick (the reference clock, divided by 4 when SMU
    // 0xC05001A0 bit 1 is set); the APU keeps no maximum count, so *maximum is left as passed
    // (and logged) and the answer is true. False with an Error line, no tick written, when the
    // divided reference clock is 0.
    bool GetMaxTrainigTime(std::uint32_t* maximum, std::uint32_t* tickPeriod) override;
    // A CYarrelMcOutlier under the key, with the capture enable (F2 0xF9C bit 8) set; false on
    // memory other than GDDR5 (F2 0xE00 bits 31:28 not 5) or with the key open. No tile is
    // selected.
    bool OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail) override;
    // The key's report once F2 0xF9C bits 3:0 read 4 (at most 500 waits of 100 us); false, and
    // no report, for a key not open or a capture that does not finish.
    bool OutlierDumpInfo(std::uint32_t key) override;
    // Clears the capture enable (F2 0xF9C bit 8) of the DCT selected now, whether or not a
    // capture is open, and ends every capture.
    bool OutlierEnd() override;

protected:
    // The sequencer registers the GPUs show at MM dword d, the DCT shows at F2 4 × (d - 0x700).
    std::uint32_t ReadMcReg(std::uint32_t reg) override;
    void WriteMcReg(std::uint32_t reg, std::uint32_t value) override;
    void SelectDct(std::uint32_t tile) override;
    void RestoreDct() override;

private:
    // The DCT select with bit 0 cleared and bits 7 and 9 set; the device.
    static CGraphicsDevice* PrepareDctSelect(CGraphicsDevice* device);

    CYarrelDramController m_dct;
    std::uint32_t m_savedDctSelect = 0;
};
