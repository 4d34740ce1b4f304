#pragma once

#include <cstdint>

#include "pravik/families/gorvale/gv_sid_control.h"

// The serial id of Varrow GPUs, read through the efuse control: word 0 from fuse bits 388 to
// 437 (lot, wafer and its x position, the two probe flags) and word 1 from bits 554 to 596
// (wafer y, foundry, fab, year, week, the revision code as Gorvale writes it, two check bits),
// decoded into thirteen fields; the data bytes are word 0 and then word 1, least significant
// byte first. The fuses are read once, again only when a read is forced.
class CVarrowSIDControl : public CGVSIDControl {
public:
    explicit CVarrowSIDControl(CGraphicsDevice* device);

    bool ReadSerialID(bool force) override;
    // The words (0 without an efuse control); always true.
    bool ReadSerialIDWord0(std::uint64_t* word);
    bool ReadSerialIDWord1(std::uint64_t* word);

protected:
    const char* ClassName() const override { return "CVarrowSIDControl"; }

private:
    std::uint64_t ReadFuses(std::uint32_t firstBit, std::uint32_t lastBit);
    void DecodeFields(std::uint64_t word0, std::uint64_t word1);
};
