#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/sid_control.h"

// The die identification of Sorlen GPUs and of the families that derive from it, decoded into
// eleven fields (lot, wafer and wafer position, foundry, fab, year, week, revision and two check
// bits) from two 64-bit words: A from the registers (77, and bits 17:0 of 78 as bits 49:32), B
// from the fuse block. The data bytes are A and then B, each least significant byte first.
class CSorlenSIDControl : public CSIDControl {
public:
    explicit CSorlenSIDControl(CGraphicsDevice* device);

    // Reads both words again on every call; false when the fuse read fails.
    bool ReadSerialID(bool force) override;
    virtual bool ReadSIDFromRegisters(std::uint64_t* id);
    // The fuse block's two words (control 68, completion flag bit 7 of 71, data 79); false when
    // the block does not complete within 20 reads.
    virtual bool ReadSIDFromFuses(std::uint64_t* id);

protected:
    // The text of the revision field's code: two decimal digits at least.
    virtual std::string DecodeAsicRevCode(std::uint32_t code);

private:
    bool ReadFuseWord(std::uint32_t control, std::uint32_t select, std::uint32_t* word);
    void DecodeFields(std::uint64_t registers, std::uint64_t fuses);
};
