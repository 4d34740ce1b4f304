#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/sorlen/sorlen_family_mc_control.h"

// The memory-controller control of the Hemro and Gorlo parts: pads set through a sequencer and
// an IO pad-control register pair (I0, I1) of every signal group; no IO-debug space and no
// frame-buffer save file. Getters read I0, setters write I0 and then I1. A null pointer leaves
// its value out; a setter checks every given value before it writes anything.
class CBelgoMcControl : public CSorlenFamilyMcControl {
public:
    explicit CBelgoMcControl(CGraphicsDevice* device);

    std::unique_ptr<CMcControl> Clone() override;
    // Read adjust of data and of the two strobes; the fourth value is not used.
    bool GetAdj(std::uint32_t* dq, std::uint32_t* qs1, std::uint32_t* qs2,
                std::uint32_t* unused) override;
    bool SetAdj(std::uint32_t* dq, std::uint32_t* qs1, std::uint32_t* qs2,
                std::uint32_t* unused) override;
    bool GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool GetTRxoffset(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third) override;
    bool SetTRxoffset(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third) override;
    bool GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                    std::uint32_t* qs) override;
    // Clock, address and command come by value and are always given.
    bool SetAutocal(std::uint32_t clk, std::uint32_t add, std::uint32_t cmd, std::uint32_t* dq,
                    std::uint32_t* qs) override;
    bool GetRcvdc(std::uint32_t* dq, std::uint32_t* qs) override;
    bool SetRcvdc(std::uint32_t* dq, std::uint32_t* qs) override;
    bool GetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                  std::uint32_t* qs) override;
    bool SetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                  std::uint32_t* qs) override;
    bool GetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool SetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                std::uint32_t* qs) override;
    bool GetTerm(std::uint32_t* dq, std::uint32_t* qs) override;
    bool SetTerm(std::uint32_t* dq, std::uint32_t* qs) override;
    // Item 2 is the probed memory size; 16-bit channels and DDR3 are unknown here.
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SyncMclkYclk() override;
    bool ResetAsicDll() override;
    bool Help(std::uint32_t flag) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t flag) override;
    bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                 std::uint32_t* qsPercent, std::int32_t* qsOffset) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

private:
    // A field of the pad registers, and which of the pair (sequencer or IO) holds it.
    struct PadField {
        bool io;
        unsigned high;
        unsigned low;
    };

    // The field of each given group (clock, address, command, data, strobe); false when none.
    bool GetPads(std::uint32_t* const (&values)[5], PadField field);
    bool SetPads(std::uint32_t* const (&values)[5], PadField field, std::uint32_t limit);
    void WritePair(std::uint32_t i0, unsigned high, unsigned low, std::uint32_t field);
    void WriteWholePair(std::uint32_t i0, std::uint32_t value);
    void Retrain();
    std::uint32_t ComputeMemoryClock() const;
};
