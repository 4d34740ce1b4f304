#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "pravik/device/controls/mc_control.h"

// One row of the Ravo memory controller's register table: its byte offset, its group (0 none)
// and its name.
struct RavoMcRegister {
    std::uint32_t offset;
    std::uint32_t group;
    const char* name;
};

// The memory-controller control of Ravo-family GPUs. It keeps no state: every value lives in
// the memory controller's registers. The pad registers come in four copies (D0_I0, D0_I1,
// D1_I0, D1_I1) per signal group: getters read the D0_I0 copy, setters write all four. A null
// pointer leaves its group out; a setter refuses an out-of-range value before it writes
// anything. Register operations take byte offsets. Reports go to standard output.
class CRavoMcControl : public CMcControl {
public:
    using CMcControl::CMcControl;

    static constexpr std::uint32_t kRegisterCount = 135;
    static constexpr std::uint32_t kGroupCount = 26;

    std::unique_ptr<CMcControl> Clone() override;
    bool GetChannel(char* text) override;
    bool SetChannel(const char* text) override;
    // Read adjust MADJ, QS1 and QS2; the fourth argument is not used.
    bool GetAdj(std::uint32_t* madj, std::uint32_t* qs1, std::uint32_t* qs2,
                std::uint32_t* unused) override;
    bool SetAdj(std::uint32_t* madj, std::uint32_t* qs1, std::uint32_t* qs2,
                std::uint32_t* unused) override;
    // Write delays 0-7; the last two arguments are not used.
    bool GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* unused1, std::uint32_t* unused2) override;
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* unused1, std::uint32_t* unused2) override;
    // The family has no TX/RX offsets: true, nothing touched.
    bool GetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) override;
    bool SetTRxoffset(std::uint32_t* tx, std::uint32_t* rx, std::uint32_t* c) override;
    bool GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                    std::uint32_t* qs) override;
    // The clock, address and command values are always given (non-zero: calibration on).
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
    // P ohms from bits 3:0 of the code, N ohms from bits 7:4; a nibble of 0 is open (all ones).
    bool DecodeDrv(std::uint32_t code, std::uint32_t* pOhms, std::uint32_t* nOhms) override;
    bool DecodeTerm(std::uint32_t code, std::uint32_t* pOhms, std::uint32_t* nOhms) override;

    bool ReadReg(std::uint32_t offset, std::uint32_t* value) override;
    bool WriteReg(std::uint32_t offset, std::uint32_t value) override;
    // Names compare without regard to case.
    bool RegOffToName(std::uint32_t offset, std::uint32_t unused1, std::uint32_t unused2,
                      char* name) override;
    bool RegNameToOff(const char* name, std::uint32_t* offset) override;
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* unused1, std::uint32_t unused2,
                    std::uint32_t* count) override;
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* unused1,
                     std::uint32_t unused2, std::uint32_t* values, std::uint32_t* count) override;
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* unused,
                      const std::uint32_t* values, std::uint32_t* count) override;
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* unused1,
                      std::uint32_t unused2, std::uint32_t* values, std::uint32_t* count) override;
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* unused1, std::uint32_t unused2,
                       std::uint32_t* count) override;
    bool RegOffToGroupName(std::uint32_t offset, std::int32_t unused, char* name) override;
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset, std::uint32_t unused) override;
    // Items 1-21 but 18 (sizes in MB, geometry bits, address maps, memory type); item 2 probes
    // the memory through the copy engine and leaves the words it wrote changed.
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    // The frame-buffer dword access and the size probe in the interface's slots.
    std::uint32_t ReadIndirectReg(std::uint32_t address, std::uint32_t high) override;
    std::uint32_t WriteIndirectReg(std::uint32_t address, std::uint32_t high,
                                   std::uint32_t value) override;
    std::uint32_t RunMcSequence() override { return ProbeMemorySize(); }
    bool SyncMclkYclk() override;
    bool ResetAsicDll() override;
    bool Help(std::uint32_t unused) override;
    bool DisplaySettings() override;
    bool DisplayAcParams(std::uint32_t unused) override;
    bool SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                 std::uint32_t* qsPercent, std::int32_t* qsOffset) override;
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text) override;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra) override;

    // One dword of video memory through the index/data pair; the high half is not used.
    std::uint32_t ReadFrameBuffer32(std::uint32_t address, std::uint32_t high);
    void WriteFrameBuffer32(std::uint32_t address, std::uint32_t high, std::uint32_t value);
    // This family measures the size through GetConfig item 2: 0, nothing touched.
    std::uint32_t ProbeMemorySize() { return 0; }

    // The register table in its order.
    static const RavoMcRegister* RegisterTable();

    // A signal group's value of a tuning operation (groups 0-4: clock, address, command, data,
    // strobe) and the pad registers that hold it.
    struct PadValue {
        std::uint32_t group;
        std::uint32_t* value;
    };
    enum class PadBank { kSequencer, kIo };

private:
    // The four copies of one pad register of a signal group.
    using PadCopies = const std::uint32_t (&)[4];

    bool GetPadFields(std::initializer_list<PadValue> values, PadBank bank, unsigned high,
                      unsigned low);
    bool SetPadFields(std::initializer_list<PadValue> values, PadBank bank, unsigned high,
                      unsigned low, std::uint32_t maximum);

    std::uint32_t Read(std::uint32_t index);
    void Write(std::uint32_t index, std::uint32_t value);
    void WriteField(PadCopies registers, unsigned high, unsigned low, std::uint32_t field);
    void WriteWhole(PadCopies registers, std::uint32_t value);
    void Wait(std::uint32_t microseconds);
    void PulsePadUpdate();
    bool IsHalvo();

    // The settings report.
    void PrintOhms(const char* label, const std::uint32_t* codes, std::uint32_t count, bool drive,
                   bool pSide);

    // The configuration.
    bool SetCheckedField(std::uint32_t index, unsigned high, unsigned low, std::uint32_t field);
    std::uint32_t ComputedSizeMb();
    std::uint32_t MeasuredSizeMb();
    std::uint32_t ProbeBlocks(std::uint32_t base, std::uint32_t blocks);
    void CopyDword(std::uint32_t source, std::uint32_t destination);
    bool ProgramChannelMap(std::uint32_t (&entries)[8], std::uint32_t used, std::uint32_t width);

    // The register table.
    template <class Access>
    bool AccessRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* count,
                        Access access);
};
