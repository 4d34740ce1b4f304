#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "pravik/device/controls/mc_control.h"
#include "pravik/families/shared/mc/mc_register_field.h"
#include "pravik/families/shared/mc/mc_tool_port.h"

// This folder holds the memory-controller and EDC mechanism the families share: the field-table
// control (this header) and the console tools over a family's CMcToolPort (mc_tool_port.h), the
// MCD selection and register catalogue, the PHY and pad layouts, the console screens and logs,
// the sequencer microcode text, and the EDC controls over MCDs (mcd_*) and MC tiles (tile_*,
// tiled_mc_control), and the register numbers of each controller generation (registers_*.h).
// A family brings its layouts and tables.

// The memory-controller control over a layout of register fields: the pad and timing values,
// the impedance calibration, the transmit/receive offsets, the internal VREF and the
// configuration items that are fields of registers, read and written from the family's tables.
// The family adds its register catalogue, memory configuration, clocks and reports, and the
// steps that follow a change (the hooks below).

// How a register is reached: by its dword index in the aperture, as a word of the memory
// controller's IO-debug space through the index and data registers, or as a register of the
// controller behind the port (CMcToolPort::ToolReadController).
enum class McAccess : std::uint8_t { kRegister, kIoDebug, kController };

// Bits shift to shift + length - 1 of a register; a length of 32 is the whole register.
struct McField {
    const char* name = nullptr;
    std::uint32_t reg = 0;
    unsigned shift = 0;
    unsigned length = 32;
    McAccess access = McAccess::kRegister;
};

// A table field over a register field of a registers_* header.
constexpr McField NamedField(const char* name, pravik::mc::RegField field,
                             McAccess access = McAccess::kRegister)
{
    return {name, field.reg, field.shift, field.length, access};
}

// The arguments of an operation, by position, that a write takes its value from: the first
// of them that is given.
struct McSlots {
    static constexpr std::uint8_t kNone = 0xFF;
    std::uint8_t first = kNone;
    std::uint8_t second = kNone;
    std::uint8_t third = kNone;
};

// Where a getter finds the value of the argument at slot.
struct McFieldRead {
    std::uint8_t slot;
    McField field;
};

// A write of a setter: the value, shifted down by from and times spread, into the field of
// its register and then of each copy (registers that hold the same field).
struct McFieldWrite {
    McSlots slots;
    McField field;
    std::span<const std::uint32_t> copies = {};
    std::uint32_t spread = 1;
    unsigned from = 0;
};

// One pad or timing operation. An argument is used when allowed holds bits for its position
// (a value may only have those bits); a getter or setter given no used argument fails. The
// getter reads in the order of reads, each register once; the setter checks every given value
// before the first write, then writes in order. Consecutive writes of one value into the same
// registers are one read-modify-write of each register.
struct McFieldTable {
    std::span<const std::uint32_t> allowed;
    std::span<const McFieldRead> reads = {};
    std::span<const McFieldWrite> writes = {};
};

// A signed transmit/receive offset: its magnitude field, the bit that is set for an offset that
// is not negative, the bits written with every offset (cleared, then set) and the bit without
// which the register holds no offset (0: it always holds one).
struct McOffsetField {
    std::uint8_t slot;
    McField magnitude;
    std::uint32_t positive;
    std::uint32_t clear;
    std::uint32_t set;
    std::uint32_t valid = 0;
};

// How SetAutocal drives the impedance calibration (bits 31:29 of the impedance registers):
// through the calibration flags of the data-PHY strength registers (bits 24 and 28 the data
// value, 25 and 29 the strobe value), switched off when both are 0; or through each signal
// group's pad registers (the autocal writes, bits 13:12 01 on and 10 off), stopped (bit 31
// cleared) when no group's first pad register (the autocal reads) has bit 12 set. allowed
// limits the five arguments as in a field table.
struct McCalibration {
    enum class Kind : std::uint8_t { kPhyFlags, kPadGroups };
    Kind kind;
    std::span<const std::uint32_t> allowed;
    std::span<const std::uint32_t> impedance;
    std::span<const std::uint32_t> flags = {};
};

// The internal VREF of the data-PHY: receive registers (bit 16 internal data VREF, bits 11:8
// data offset, bits 15:12 strobe offset), transmit registers (bit 4 data level 50 %) and the
// IO reserve registers that select the strobe level.
struct McVref {
    std::span<const std::uint32_t> receive;
    std::span<const std::uint32_t> transmit;
    std::span<const std::uint32_t> reserve;
};

// A configuration item that is a field of a register: the value is the field plus bias (or
// with powerOfTwo 1 << field, set as the field itself), set within bias to maximum (kReadOnly:
// not set); a companion field is kept equal.
struct McConfigItem {
    static constexpr std::uint32_t kReadOnly = 0;
    std::uint32_t item;
    McField field;
    std::uint32_t bias = 0;
    std::uint32_t maximum = kReadOnly;
    McField companion = {};
    bool powerOfTwo = false;
};

// No bit of a register.
inline constexpr unsigned kMcNoBit = 32;

// The channel width (configuration item 11) in one register: 64 bits when the wide bit is set,
// else 32, but 16 when the controller has a narrow bit and it is set; set as 32 or 64.
struct McChannelWidth {
    std::uint32_t reg;
    unsigned wideBit;
    unsigned narrowBit = kMcNoBit;
};

// The memory size in MB (configuration item 1): the bits from shift up of a register, set as one
// of sizes (none: any size) by writing the whole register with the size shifted there.
struct McMemorySize {
    std::uint32_t reg;
    unsigned shift = 0;
    std::span<const std::uint32_t> sizes = {};
};

// The memory type (configuration item 21) from bits 31:28 of a register: types 1, 2, 4 and 5 as
// they are, GDDR3 (type 3) 0x31 and DDR3 0x30, which has a type of its own (0: none) or is type 3
// with a flag bit set (kMcNoBit: none); any other type 0.
struct McMemoryType {
    std::uint32_t reg;
    std::uint32_t ddr3Type = 0;
    unsigned ddr3Bit = kMcNoBit;
};

// The configuration items: the fields of registers, the channel width, the frame buffer's
// location (start in bits 31:24 of item 4, end item 5), the memory size and type.
struct McConfiguration {
    std::span<const McConfigItem> items;
    McChannelWidth channelWidth;
    std::uint32_t frameBufferLocation;
    McMemorySize memorySize;
    McMemoryType memoryType;
};

struct McLayout {
    McFieldTable adj;
    McFieldTable wdly;
    McFieldTable autocal;
    McFieldTable rcvdc;
    McFieldTable drvdc;
    McFieldTable drv;
    McFieldTable str;
    McFieldTable term;
    // Registers whose bits 29:28 are pulsed after a strength change (none: no pulse).
    std::span<const std::uint32_t> strengthLatch;
    McCalibration calibration;
    // None: the offsets are not supported and their operations do nothing.
    std::span<const McOffsetField> offsets;
    // None: SetVref does nothing.
    const McVref* vref;
    McConfiguration configuration;
};

// Registers are reached through port when one is given, else through the device's aperture
// (where a controller register is an aperture dword).
class CMcFieldControl : public CMcControl {
public:
    CMcFieldControl(CGraphicsDevice* device, const McLayout& layout, CMcToolPort* port = nullptr);

    // Read by GetTRxoffset when the register holds no offset.
    static constexpr std::uint32_t kOffsetDisabled = 0xFFEEDDCC;

    bool GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) override;
    bool GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    bool SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                 std::uint32_t* qs, std::uint32_t* wck, std::uint32_t* wdq) override;
    // Signed values (two's complement).
    bool GetTRxoffset(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c) override;
    bool SetTRxoffset(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c) override;
    bool GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd, std::uint32_t* dq,
                    std::uint32_t* qs) override;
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
    // Ohms of the low and high nibble of a code; a nibble of 0 gives all ones (open).
    bool DecodeDrv(std::uint32_t code, std::uint32_t* low, std::uint32_t* high) override;
    bool DecodeTerm(std::uint32_t code, std::uint32_t* low, std::uint32_t* high) override;
    // External VREF when mode is not 0; levels 50/70 (data) and 50/60/70 (strobe), offsets
    // 0-15 (checked before anything is written).
    bool SetVref(std::uint32_t mode, std::uint32_t* dqLevel, std::int32_t* dqOffset,
                 std::uint32_t* qsLevel, std::int32_t* qsOffset) override;
    bool GetConfig(std::uint32_t item, std::uint32_t* value) override;
    bool SetConfig(std::uint32_t item, std::uint32_t value) override;
    std::uint32_t RunMcSequence() override { return ProbeMemorySize(); }
    // The megabytes of memory that answer.
    virtual std::uint32_t ProbeMemorySize() = 0;
    // The megabytes the probe finds (configuration item 2).
    virtual std::uint32_t MeasuredSizeMb() { return ProbeMemorySize(); }
    // The megabytes the geometry gives (configuration item 3): 1 << GeometryBits().
    virtual std::uint32_t GeometrySizeMb();

protected:
    std::uint32_t Read(std::uint32_t reg) const;
    void Write(std::uint32_t reg, std::uint32_t value) const;
    std::uint32_t ReadField(pravik::mc::RegField field) const;
    // A read-modify-write of the field's register.
    void WriteField(pravik::mc::RegField field, std::uint32_t part) const;
    std::uint32_t ReadIoDebug(std::uint32_t index) const;
    // The field of an MC_IO_DEBUG word.
    std::uint32_t ReadIoDebugField(pravik::mc::RegField field) const;
    void WriteIoDebug(std::uint32_t index, std::uint32_t value) const;
    virtual void Wait(std::uint32_t microseconds);
    // The sum of the column, row, bank, rank and channel-count codes (configuration items 6, 7,
    // 9, 10 and 8) and the channel-width code (1 for 16-bit, 3 for 64-bit channels, else 2).
    unsigned GeometryBits() const;

    // After SetAdj and SetWdly have written.
    virtual void AfterTimingChange() = 0;
    // After SetWdly has written, where the write delays need steps of their own.
    virtual void AfterDelayChange() { AfterTimingChange(); }
    // After SetTRxoffset has written.
    virtual void AfterOffsetChange() {}
    // MiscFunctions 1 to 5 of the controllers with a frame-buffer save file: 1 saves the frame
    // buffer's start, 2 restores it, 3 to 5 make the change of MC_ARB_DEBUG for the command
    // between a save and a restore (a failed save fails the command before the change). None
    // for another command.
    std::optional<bool> RunSaveFunction(std::uint32_t command);
    virtual bool SaveFrameBuffer() { return false; }
    virtual bool RestoreFrameBuffer() { return false; }
    virtual void ChangeArbiterDebug(std::uint32_t /*command*/) {}

    const McLayout& m_layout;

private:
    CMcToolPort* m_port;

    using Values = std::initializer_list<std::uint32_t*>;

    std::uint32_t ReadAt(const McField& field) const;
    void WriteAt(const McField& field, std::uint32_t value) const;
    std::uint32_t ReadField(const McField& field) const;
    void SetField(const McField& field, std::uint32_t value) const;
    bool GetFields(const McFieldTable& table, Values values) const;
    bool SetFields(const McFieldTable& table, Values values) const;
    void WriteFields(std::span<const McFieldWrite> writes, Values values) const;
    void LatchStrength();
    bool CalibratePhy(std::uint32_t* dq, std::uint32_t* qs);
    bool CalibratePadGroups(Values values);
    bool SetVrefLevels(const McVref& vref, std::uint32_t mode, std::uint32_t* dqLevel,
                       std::int32_t* dqOffset, std::uint32_t* qsLevel, std::int32_t* qsOffset);
    const McConfigItem* FindConfigItem(std::uint32_t item) const;
    std::uint32_t MemoryTypeCode() const;
    void SetCheckedField(const McField& field, std::uint32_t value) const;
};

namespace pravik::mc {

// The configuration of the memory controllers whose arbiter keeps MC_ARB_RAMCFG at dword 0x9D8
// (Sorlen's and Tamsel's): the items of column, row, bank and rank codes, channel and bank
// address-bit positions, the channel count and MC_SEQ_MISC0 bits 11:8; the channel width in
// MC_ARB_RAMCFG bit 8 (with narrow, 16-bit channels in bit 11); the frame buffer's location in
// dword 0x809.
McConfiguration ArbConfiguration(bool narrow, const McMemorySize& size, const McMemoryType& type);

}  // namespace pravik::mc
