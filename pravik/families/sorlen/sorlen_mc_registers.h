#pragma once

#include <cstdint>
#include <span>

#include "pravik/device/register_bits.h"
#include "pravik/families/shared/mc/mc_field_control.h"

// Registers (dword indices) of the memory controllers of the Sorlen family, their register
// tables (the rows a user may name) and their pad layouts.
namespace sorlen_mc {

inline constexpr std::uint32_t kFrameBufferIndex = 0;
inline constexpr std::uint32_t kFrameBufferData = 1;
inline constexpr std::uint32_t kFrameBufferMemoryBit = 0x80000000;
inline constexpr std::uint32_t kMemoryPllControl = 0x180;
inline constexpr std::uint32_t kMemoryPllFeedback = 0x182;
inline constexpr std::uint32_t kMclkPowerManagement = 0x192;
inline constexpr std::uint32_t kMcStatus = 0x394;
inline constexpr std::uint32_t kMcConfig = 0x800;
inline constexpr std::uint32_t kSharedChannelMap = 0x801;
inline constexpr std::uint32_t kSharedChannelRemap = 0x802;
inline constexpr std::uint32_t kFrameBufferLocation = 0x809;
inline constexpr std::uint32_t kArbDebug = 0x9D5;
inline constexpr std::uint32_t kArbBankMap = 0x9D7;
inline constexpr std::uint32_t kArbRamConfig = 0x9D8;
inline constexpr std::uint32_t kArbRefreshRate = 0x9EC;
inline constexpr std::uint32_t kSequencerControl = 0xA25;
inline constexpr std::uint32_t kSeqDram = 0xA26;
inline constexpr std::uint32_t kSeqRasTiming = 0xA28;
inline constexpr std::uint32_t kSeqCasTiming = 0xA29;
inline constexpr std::uint32_t kSeqMiscTiming = 0xA2A;
inline constexpr std::uint32_t kSeqMiscTiming2 = 0xA2B;
inline constexpr std::uint32_t kSeqPmgTiming = 0xA2C;
inline constexpr std::uint32_t kSeqWriteControlD0 = 0xA2F;
inline constexpr std::uint32_t kModeRegisterCommand = 0xA31;
inline constexpr std::uint32_t kOffsetUpdate = 0xA32;
inline constexpr std::uint32_t kImpedanceControl = 0xA36;
inline constexpr std::uint32_t kTxDphy0D0 = 0xA49;
inline constexpr std::uint32_t kTxDphy1D0 = 0xA4A;
inline constexpr std::uint32_t kTxAphyD0 = 0xA4B;
inline constexpr std::uint32_t kRxDphy0D0 = 0xA4C;
inline constexpr std::uint32_t kRxDphy1D0 = 0xA4D;
inline constexpr std::uint32_t kDphyStrengthD0 = 0xA4E;
inline constexpr std::uint32_t kTxDphy0D1 = 0xA4F;
inline constexpr std::uint32_t kTxDphy1D1 = 0xA50;
inline constexpr std::uint32_t kTxAphyD1 = 0xA51;
inline constexpr std::uint32_t kRxDphy0D1 = 0xA52;
inline constexpr std::uint32_t kRxDphy1D1 = 0xA53;
inline constexpr std::uint32_t kDphyStrengthD1 = 0xA54;
inline constexpr std::uint32_t kSeqFifoControl = 0xA57;
inline constexpr std::uint32_t kPadControlD1 = 0xA75;
inline constexpr std::uint32_t kSeqMisc0 = 0xA80;
inline constexpr std::uint32_t kSeqMisc1 = 0xA81;
inline constexpr std::uint32_t kSeqMisc4 = 0xA8C;
inline constexpr std::uint32_t kIoDebugIndex = 0xA91;
inline constexpr std::uint32_t kIoDebugData = 0xA92;
inline constexpr std::uint32_t kSeqMisc5 = 0xA95;
inline constexpr std::uint32_t kAphyStrengthD0 = 0xA97;
inline constexpr std::uint32_t kAphyStrengthD1 = 0xA98;
inline constexpr std::uint32_t kIoReserveD0 = 0xAB7;
inline constexpr std::uint32_t kIoReserveD1 = 0xAB8;
inline constexpr std::uint32_t kImpedanceControl1 = 0xAB9;
inline constexpr std::uint32_t kMemorySize = 0x150A;

inline constexpr std::uint32_t kAllChannels = 15;

// IO-debug words.
inline constexpr std::uint32_t kIoOffsets = 0x001;
inline constexpr std::uint32_t kIoEdcOffsetCalD0 = 0x0EA;
inline constexpr std::uint32_t kIoDqRxPhaseD0 = 0x100;
inline constexpr std::uint32_t kIoEdcRxPhaseD0 = 0x10A;
inline constexpr std::uint32_t kIoDqTxPhaseD0 = 0x120;
inline constexpr std::uint32_t kIoDbiTxPhaseD0 = 0x128;
inline constexpr std::uint32_t kIoWckTxPhaseD0 = 0x129;
inline constexpr std::uint32_t kIoEdcTxPhaseD0 = 0x12A;
inline constexpr std::uint32_t kIoCkTxPhaseD0 = 0x12B;
inline constexpr std::uint32_t kIoAddrLTxPhaseD0 = 0x12C;
inline constexpr std::uint32_t kIoAcmdTxPhaseD0 = 0x12E;
inline constexpr std::uint32_t kIoD1 = 0x10;

// One row of a register table: the register's offset (bytes for "MMREG", the IO-debug index
// for "MCIODEBUGIND"), its group (0 none) and its name.
struct McRegisterEntry {
    std::uint32_t offset;
    std::uint32_t group;
    const char* name;
    const char* space;
};

// A table and the names of its groups by id (an empty name: a group without one).
struct McRegisterTable {
    std::span<const McRegisterEntry> rows;
    std::span<const char* const> groupNames;
};

extern const McRegisterTable kSorlenTable;
extern const McRegisterTable kFennicTable;
extern const McRegisterTable kBelgoTable;

// The pads of the Jostra and Kelmo parts, of the Ilvar parts and of the Hemro and Gorlo parts.
const McLayout& JostraLayout();
const McLayout& FennicLayout();
const McLayout& BelgoLayout();

inline constexpr char kIoDebugSpace[] = "MCIODEBUGIND";
inline constexpr char kMmSpace[] = "MMREG";

}  // namespace sorlen_mc
