/*
 * Detects the memory behind a Yarrel APU's controller and reads or changes its pad, delay and
 * strength settings. Construction selects channel 0, decodes the memory type and timings into
 * m_memory and picks the register catalogue that fits the type. Simple fields are described by
 * tables gathered in kLayout for the base class to work from, while write delays, strengths,
 * autocalibration and configuration items have methods of their own. Register access goes through
 * m_dct, whose current selection is state shared by all of them. The delay and strength setters
 * check their input first, write every copy of a field, then resynchronize the clocks or pulse the
 * pads.
 */
#include "pravik/families/yarrel/yarrel_mc_control.h"

#include <cstring>
#include <new>
#include <optional>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_arb_config_items.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_field_limits.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"

using namespace pravik::mc::field_limits;
using namespace pravik::mc::sorlen_regs;
namespace f2 = pravik::mc::yarrel_f2;

namespace {

using pravik::mc::AnyGiven;
using pravik::mc::Bits;
using pravik::mc::GivenWithin;
using pravik::mc::Put;

constexpr char kMmreg[] = "MMREG";
// Marks a row without a fixed channel. The row select callback passes each selector to m_dct
// together with m_currentChannel, which is what gives such a row its channel.
constexpr std::uint32_t kAll = CYarrelDramController::kCurrentChannel;

// The rows every memory type has, then the GDDR5 crossbar rows of each MCC.
constexpr McRegisterEntry kRows[] = {
    {0x2004, kAll, 0, "MC_SHARED_CHMAP", kMmreg, 0},
    {0x2008, kAll, 0, "MC_SHARED_CHREMAP", kMmreg, 0},
    {0x2754, kAll, 0, "MC_ARB_MISC2", kMmreg, 0},
    {0x275C, kAll, 0, "MC_ARB_BANKMAP", kMmreg, 0},
    {0x2760, kAll, 0, "MC_ARB_RAMCFG", kMmreg, 0},
    {0x2774, kAll, 0, "MC_ARB_DRAM_TIMING", kMmreg, 0},
    {0x2778, kAll, 0, "MC_ARB_DRAM_TIMING2", kMmreg, 0},
    {0x2808, kAll, 0, "MC_ARB_BURST_TIME", kMmreg, 1},
    {0x280C, kAll, 0, "MC_ARB_SCRAMBLE_KEY0", kMmreg, 1},
    {0x2810, kAll, 0, "MC_ARB_SCRAMBLE_KEY1", kMmreg, 1},
    {0x27B0, kAll, 0, "MC_ARB_RFSH_RATE", kMmreg, 0},
    {0x27EC, kAll, 0, "MC_ARB_TCCDL4", kMmreg, 1},
    {0x27EC, kAll, 0, "MC_ARB_WCDR", kMmreg, 0},
    {0x27CC, kAll, 0, "MC_ARB_REPLAY", kMmreg, 0},
    {0x3230, 0x001, 0, "MC_XBAR_TWOCHAN-MCC0", kMmreg, 0},
    {0x3230, 0x101, 0, "MC_XBAR_TWOCHAN-MCC1", kMmreg, 0},
    {0x3230, 0x201, 0, "MC_XBAR_TWOCHAN-MCC2", kMmreg, 0},
    {0x3230, 0x301, 0, "MC_XBAR_TWOCHAN-MCC3", kMmreg, 0},
    {0x322C, 0x001, 0, "MC_XBAR_CHTRIREMAP-MCC0", kMmreg, 0},
    {0x322C, 0x101, 0, "MC_XBAR_CHTRIREMAP-MCC1", kMmreg, 0},
    {0x322C, 0x201, 0, "MC_XBAR_CHTRIREMAP-MCC2", kMmreg, 0},
    {0x322C, 0x301, 0, "MC_XBAR_CHTRIREMAP-MCC3", kMmreg, 0},
};
// Counts the rows ahead of the first MC_XBAR row. kOtherTables is cut off here, so a new common
// row has to go above the crossbar rows and this number has to grow with it; otherwise the last
// common row is lost for memory other than GDDR5.
constexpr std::size_t kCommonRows = 14;

const char* const kGroupNames[] = {"unknown group"};

const McRegisterTables kGddr5Tables = {kRows, kGroupNames};
const McRegisterTables kOtherTables = {std::span<const McRegisterEntry>(kRows, kCommonRows),
                                       kGroupNames};

// F2 registers of the selected DCT.
constexpr std::uint32_t kDelayLine[] = {f2::kMcIoRxcntlDphy0D0, f2::kMcIoRxcntlDphy0D1,
                                        f2::kMcIoRxcntlDphy1D0, f2::kMcIoRxcntlDphy1D1};
// The D0 and D1 entries are a pair that SetStr and SetAutocal write alike, which is why GetStr can
// read the first one and let it stand for both.
constexpr std::uint32_t kDataStrength[] = {f2::kMcIoDphyStrCntlD0, f2::kMcIoDphyStrCntlD1};
constexpr std::uint32_t kClockStrength[] = {f2::kMcIoAphyStrCntlD0, f2::kMcIoAphyStrCntlD1};
constexpr std::uint32_t kClockDrive[] = {f2::kMcIoTxcntlAphyD0, f2::kMcIoTxcntlAphyD1};
constexpr std::uint32_t kDataPads[] = {f2::kMcIoTxcntlDphy0D0, f2::kMcIoTxcntlDphy0D1,
                                       f2::kMcIoTxcntlDphy1D0, f2::kMcIoTxcntlDphy1D1};

// Multiplying a value of up to 0xFF by this repeats it in all four bytes without a carry: 7
// becomes 0x07070707.
constexpr std::uint32_t kEveryByte = 0x01010101;
constexpr std::uint32_t kLowNibbles = 0x0F0F0F0F;
constexpr char kSyncMessage[] = "\n\nMCLK and YCLK Synchronized !\n\n";

// The waits on the memory controller: at most this many polls, this far apart.
constexpr std::uint32_t kPolls = 1000;
constexpr std::uint32_t kPollMicroseconds = 10;
// ApplyOffsetChanges clears this bit of kMcSeqMisc9 before it starts the synchronization, and
// OffsetSynced then waits for it to be set again.
constexpr std::uint32_t kOffsetSynced = 1u << 22;

// The pad and timing fields of the selected DCT: its F2 registers and the words of its indexed
// space.
constexpr McField F2Field(const char* name, std::uint32_t reg, unsigned shift, unsigned length)
{
    return {name, reg, shift, length, McAccess::kController};
}

constexpr McField IndexedField(const char* name, std::uint32_t index, unsigned shift,
                               unsigned length)
{
    return {name, index, shift, length, McAccess::kIoDebug};
}

constexpr McField kReadAdjustField = F2Field("RD_ADJ", f2::kMclkPwrmgtCntl, 0, 5);
constexpr std::uint32_t kDelayLineCopies[] = {kDelayLine[1], kDelayLine[2], kDelayLine[3]};

// Three of the four adjustments are listed. The fourth is split over several fields of the delay
// line, so GetAdj decodes it itself. For the phases the lowest byte stands for the word, since the
// writes below put the same value in all four bytes.
constexpr McFieldRead kAdjReads[] = {{0, kReadAdjustField},
                                     {1, IndexedField("EDC_RXPHASE", kEdcRxPhaseWord, 0, 4)},
                                     {2, IndexedField("DQ_RXPHASE", kDqRxPhaseWord, 0, 4)}};
// The phases into the low nibble of each byte of their words, the rest kept; the receive
// adjustment's bits 2:0 into bits 22:20 and 26:24 of the delay lines, bit 3 into bit 28.
constexpr McFieldWrite kAdjWrites[] = {
    {{0}, kReadAdjustField},
    {{1}, IndexedField("EDC_RXPHASE_0", kEdcRxPhaseWord, 0, 4), kEdcRxPhaseCopies},
    {{1}, IndexedField("EDC_RXPHASE_1", kEdcRxPhaseWord, 8, 4), kEdcRxPhaseCopies},
    {{1}, IndexedField("EDC_RXPHASE_2", kEdcRxPhaseWord, 16, 4), kEdcRxPhaseCopies},
    {{1}, IndexedField("EDC_RXPHASE_3", kEdcRxPhaseWord, 24, 4), kEdcRxPhaseCopies},
    {{2}, IndexedField("DQ_RXPHASE_0", kDqRxPhaseWord, 0, 4), kDqRxPhaseCopies},
    {{2}, IndexedField("DQ_RXPHASE_1", kDqRxPhaseWord, 8, 4), kDqRxPhaseCopies},
    {{2}, IndexedField("DQ_RXPHASE_2", kDqRxPhaseWord, 16, 4), kDqRxPhaseCopies},
    {{2}, IndexedField("DQ_RXPHASE_3", kDqRxPhaseWord, 24, 4), kDqRxPhaseCopies},
    {{3}, F2Field("RX_ADJ_LOW", kDelayLine[0], 20, 3), kDelayLineCopies},
    {{3}, F2Field("RX_ADJ_HIGH", kDelayLine[0], 24, 3), kDelayLineCopies},
    {{3}, F2Field("RX_ADJ_TOP", kDelayLine[0], 28, 1), kDelayLineCopies, 1, 3},
};

// The three fields name the first register of their pad group; the copy lists below them name the
// others, which have to be written with the same value because reads use the first register alone.
constexpr McField kClockDriveField = F2Field("CLK_DRV", kClockDrive[0], 16, 4);
constexpr McField kDataDriveField = F2Field("DATA_DRV", kDataPads[0], 16, 4);
constexpr McField kTermField = F2Field("DATA_TERM", kDataPads[0], 8, 4);
constexpr std::uint32_t kClockDriveCopies[] = {kClockDrive[1]};
constexpr std::uint32_t kDataPadCopies[] = {kDataPads[1], kDataPads[2], kDataPads[3]};

// Five values share two fields: 0 to 2 all read the clock pads, 3 and 4 the data pads. A value set
// through one of a group therefore reads back through the others as well.
constexpr McFieldRead kDriveReads[] = {{0, kClockDriveField},
                                       {1, kClockDriveField},
                                       {2, kClockDriveField},
                                       {3, kDataDriveField},
                                       {4, kDataDriveField}};
// The clock pads take the first given of command, clock and address; the data pads of strobe
// and data.
constexpr McFieldWrite kDriveWrites[] = {{{2, 0, 1}, kClockDriveField, kClockDriveCopies},
                                         {{4, 3}, kDataDriveField, kDataPadCopies}};

constexpr McFieldRead kTermReads[] = {{0, kTermField}, {1, kTermField}};
// The strobe value first, so that the data value stays when both are given.
constexpr McFieldWrite kTermWrites[] = {{{1}, kTermField, kDataPadCopies},
                                        {{0}, kTermField, kDataPadCopies}};

// TX DQ and TX DBI in one indexed word (read once), RX DQ in F2 0xDD4 with its enable in bit 0.
constexpr McOffsetField kOffsets[] = {
    {0, IndexedField("TX_DQ_OFFSET", kMcIoDebugOffsets, 24, 8), 1u << 10, 0xFF00FF00, 0x3800},
    {2, IndexedField("TX_DBI_OFFSET", kMcIoDebugOffsets, 16, 8), 1u << 2, 0x00FF00C7, 0x38},
    {1, F2Field("RX_DQ_OFFSET", f2::kMcIoPadCntlD1, 2, 6), 1u << 1, 0xFE, 0x1, 0x1},
};

// The write delays, calibration, strengths, VREF and configuration items are the control's own.
const McLayout kLayout = {
    .adj = {kAdjAllowed, kAdjReads, kAdjWrites},
    .wdly = {},
    .autocal = {kFiveAny},
    .rcvdc = {kTwoDuties},
    .drvdc = {kFiveDuties},
    .drv = {kFiveCodes, kDriveReads, kDriveWrites},
    .str = {},
    .term = {kTwoCodes, kTermReads, kTermWrites},
    .strengthLatch = {},
    .calibration = {McCalibration::Kind::kPhyFlags, {}, {}},
    .offsets = kOffsets,
    .vref = nullptr,
    .configuration = {{}, {kMcArbRamcfg, 8}, 0, {kMcArbRamcfg}, {kMcArbRamcfg}},
};

std::uint32_t Field(std::uint32_t value, unsigned high, unsigned low)
{
    return Bits(value, high, low);
}

// The mask of bits high to low.
constexpr std::uint32_t Mask(unsigned high, unsigned low)
{
    // The arithmetic is in 64 bits because high may be 31, where a 32-bit shift by 32 would be
    // undefined. Mask(31, 29) is 2^32 - 2^29 = 0xE0000000.
    return static_cast<std::uint32_t>((std::uint64_t{1} << (high + 1)) - (std::uint64_t{1} << low));
}

const char* MemoryTypeOf(std::uint32_t code)
{
    constexpr const char* kTypes[] = {"MEM", "DDR1", "DDR2", "DDR3", "GDDR4", "GDDR5"};
    // The code is a four-bit field, so 6 to 15 are possible and fall back to the same name as 0.
    // The results are string literals, so the pointer kept in m_memory stays valid, also in copies
    // of the control.
    return code < std::size(kTypes) ? kTypes[code] : "MEM";
}

// Item 21: DDR3 is 0x30, the other known types their code.
std::uint32_t MemoryTypeItem(std::uint32_t dramConfig)
{
    // A word starting with hex digit 5 gives 5, one starting with 3 gives 0x30, and one starting
    // with 0 or with 6 and above gives 0. GetConfig uses this directly and also hands it to
    // ReadArbConfigItem.
    const std::uint32_t code = Field(dramConfig, 31, 28);
    if (code == 3) {
        return 0x30;
    }
    return code >= 1 && code <= 5 ? code : 0;
}

bool Is(const char* text, const char* name)
{
    return std::strcmp(text, name) == 0;
}

// The first given value of a group of parameters.
const std::uint32_t* FirstGiven(std::initializer_list<const std::uint32_t*> values)
{
    // The order of the list is the priority. Null comes back when no value is given, so the caller
    // must test the result before using it.
    for (const std::uint32_t* value : values) {
        if (value != nullptr) {
            return value;
        }
    }
    return nullptr;
}

// A strength value: two bytes of at most 31.
bool StrengthWithin(const std::uint32_t* value)
{
    // A missing value passes, as there is nothing to check. Bits 5 to 7 and all from 13 up must be
    // clear: 0x1F1F is accepted, 0x0020 is not.
    return value == nullptr || (*value & ~0x1F1Fu) == 0;
}

// Bits 1-5 and 7-11 (from shift 0; 12 moves them to 13-17 and 19-23) from the low and high bytes.
std::uint32_t StrengthBits(std::uint32_t value, unsigned shift)
{
    // Example: 0x0A05 gives 5 << 1 = 0x00A and 10 << 7 = 0x500, together 0x50A; with shift 12 that
    // is 0x50A000. Bits 0 and 6 of the field stay zero.
    return ((Field(value, 4, 0) << 1) | (Field(value, 12, 8) << 7)) << shift;
}

std::uint32_t StrengthOf(std::uint32_t reg, unsigned shift)
{
    // Reverses StrengthBits: 0x50A at shift 0 yields 5 from bits 5:1 and 10 from bits 11:7, so
    // 0x0A05 again. The two shifts must change together.
    return Field(reg, shift + 5, shift + 1) | (Field(reg, shift + 11, shift + 7) << 8);
}

}  // namespace

// The base class receives the address of m_dct before that member is constructed, so it may store
// the pointer but not use it yet. m_catalogue is initialised from m_dct.Selection(), which
// requires m_dct to be declared ahead of it in the class.
CYarrelMcControl::CYarrelMcControl(CGraphicsDevice* device)
    : CCatalogueMcOperations(device, kLayout, &m_dct),
      m_dct(device),
      m_catalogue(device, m_dct.Selection(), true),
      m_chipName(pravik::IsYarrelDevice(device) ? "Yarrel" : "Unknown")
{
    const std::uint32_t select = m_dct.ReadF1(pravik::mc::kDctSelect);
    m_dct.WriteF1(pravik::mc::kDctSelect, (select & ~1u) | 0x80 | 0x200);
    // Detection has to come before the catalogue is chosen, since the memory type it finds decides
    // whether the crossbar rows are included.
    DetectMemoryConfig();
    m_catalogue.Use(Is(m_memory.memoryType, "GDDR5") ? kGddr5Tables : kOtherTables);
    UseRowSelect();
}

// The base is built anew with this object's own m_dct; copying the base part could leave it
// pointing into the other control. The detected memory data is copied, so detection does not run
// again.
CYarrelMcControl::CYarrelMcControl(const CYarrelMcControl& other)
    : CCatalogueMcOperations(other.m_pDevice, kLayout, &m_dct),
      m_dct(other.m_dct),
      m_catalogue(other.m_catalogue),
      m_memory(other.m_memory),
      m_chipName(other.m_chipName),
      m_currentChannel(other.m_currentChannel)
{
    // The callback captures this, so one copied along with m_catalogue would still act on the
    // other control. Registering it again binds it to the copy.
    UseRowSelect();
}

void CYarrelMcControl::UseRowSelect()
{
    // m_currentChannel is read when the callback runs, not when it is registered, so a later
    // channel change takes effect without a new registration.
    m_catalogue.UseRowSelect(
        [this](std::uint32_t selector) { m_dct.ApplySelector(selector, m_currentChannel); });
}

std::unique_ptr<CMcControl> CYarrelMcControl::Clone()
{
    // The nothrow form turns a failed allocation into an empty pointer, which the caller has to
    // check for.
    return std::unique_ptr<CMcControl>(new (std::nothrow) CYarrelMcControl(*this));
}

void CYarrelMcControl::DetectMemoryConfig()
{
    // The scope object is created before the writes that move the selection to channel 0, and it
    // lives until the method ends, so every read below happens within it.
    const CMcdSelectionScope callerSelection(m_dct.Selection());
    m_currentChannel = 0;
    const std::uint32_t select = m_dct.ReadF1(pravik::mc::kDctSelect);
    m_dct.WriteF1(pravik::mc::kDctSelect,
                  (select & ~7u) | CYarrelDramController::ChannelCode(0) | 0x280);
    m_dct.WriteMm(pravik::mc::kMcTileSelect, 0x3F);
    // The value is dropped on purpose: reading a register back is the usual way to make a posted
    // write reach the device before the next access.
    m_dct.ReadMm(pravik::mc::kMcTileSelect);
    const std::uint32_t dramConfig = m_dct.ReadF2(f2::kMcSeqMisc0);
    m_memory.memoryType = MemoryTypeOf(Field(dramConfig, 31, 28));
    m_memory.geometry = pravik::mc::ReadDramGeometry(m_pDevice);
    // A clear bit 14 gives 3, a set one gives 2.
    m_memory.phyMode = 3 - Field(m_dct.ReadF2(f2::kMcSeqDram), 14, 14);
    DetectTimings();
    const std::uint32_t channelMap = m_dct.ReadMm(kMcSharedChmap);
    // Each entry is one four-bit field plus 8, so it lies between 8 and 23: a channel map of 0xA0
    // gives 8 for entry 0 and 18 for entry 1. A 32-bit word has room for eight entries.
    for (unsigned i = 0; i < std::size(m_memory.hashBits); ++i) {
        m_memory.hashBits[i] = static_cast<std::uint8_t>(Field(channelMap, 4 * i + 3, 4 * i) + 8);
    }
    const std::uint32_t bankMap = m_dct.ReadMm(kMcArbBankmap);
    for (unsigned i = 0; i < std::size(m_memory.bankHashBits); ++i) {
        m_memory.bankHashBits[i] = static_cast<std::uint8_t>(Field(bankMap, 4 * i + 3, 4 * i) + 8);
    }
    pravik::mc::NameMemoryVendor(m_memory.vendorName, Field(dramConfig, 11, 8));
    const std::uint32_t modes = m_dct.ReadF2(f2::kMcSeqMisc1);
    m_memory.modeRegister0 = Field(modes, 15, 0);
    m_memory.modeRegister1 = Field(modes, 31, 16);
    const std::uint32_t mode2 = m_dct.ReadF2(f2::kMcSeqReserveM);
    m_memory.modeRegister2 = Field(mode2, 15, 0);
    // The decoder takes the memory type, vendor name and mode registers, so it must stay below the
    // lines that fill them.
    m_memory.latencies = pravik::mc::DecodeModeRegisters(
        m_memory.memoryType, m_memory.vendorName, m_memory.modeRegister0, m_memory.modeRegister2);
    m_memory.strobeMode = 0;
    // Without bit 21 the strobe mode stays 0 and no register is chosen for it. Otherwise bits
    // 27:24 of kMcSeqCg are compared with bits 19:16 of kMcSeqMisc7: 4 against 6 gives mode 1 with
    // kMcSeqMisc6, while 6 against 6 gives mode 2 with kMcSeqMisc5.
    if (Field(mode2, 21, 21) != 0) {
        const bool lowSpeed = Field(m_dct.ReadF2(f2::kMcSeqCg) >> 8, 19, 16) <
                              Field(m_dct.ReadF2(f2::kMcSeqMisc7), 19, 16);
        m_memory.strobeModeRegister = lowSpeed ? f2::kMcSeqMisc6 : f2::kMcSeqMisc5;
        m_memory.strobeMode = lowSpeed ? 1 : 2;
    }
}

void CYarrelMcControl::DetectTimings()
{
    // Bit 16 of the status word decides for both timings whether the plain registers or their Lp
    // counterparts are read.
    const bool early = Field(m_dct.ReadF2(f2::kMcSeqStatusM), 16, 16) != 0;
    m_memory.dctTimingA =
        Field(m_dct.ReadF2(early ? f2::kMcSeqCasTiming : f2::kMcSeqCasTimingLp), 28, 24);
    const std::uint32_t write =
        Field(m_dct.ReadF2(early ? f2::kMcSeqWrCtlD0 : f2::kMcSeqWrCtlD0Lp), 7, 4);
    // The write field is halved and rounded up before the framing bits are added: 5 with framing 1
    // gives 3 + 1 = 4, and 4 with framing 1 gives 2 + 1 = 3.
    m_memory.dctTimingB = (write + 1) / 2 + Field(m_dct.ReadF2(f2::kMcSeqTxframingByte0D0), 3, 2);
}

void CYarrelMcControl::Delay(std::uint32_t microseconds) const
{
    m_pDevice->MicroSecondDelay(microseconds);
}

void CYarrelMcControl::AnnounceSync() const
{
    pravik::mc::Printf("%s", kSyncMessage);
    pravik::mc::FlushConsole();
}

bool CYarrelMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    const CMcdSelectionScope callerSelection(m_dct.Selection());
    if (Field(m_dct.ReadMm(kMcArbRamcfg), 8, 8) != 0) {
        return true;
    }
    // Each channel takes three bits of the remap word, two for a letter from A to D and the lowest
    // for a digit: binary 101 becomes C1. The buffer must hold two characters for each channel and
    // the terminator.
    const std::uint32_t count = m_dct.ChannelCount();
    const std::uint32_t remap = m_dct.ReadMm(kMcSharedChremap);
    for (std::uint32_t k = 0; k < count; ++k) {
        text[2 * k] = static_cast<char>('A' + Field(remap, 3 * k + 2, 3 * k + 1));
        text[2 * k + 1] = Field(remap, 3 * k, 3 * k) != 0 ? '1' : '0';
    }
    text[2 * count] = '\0';
    return true;
}

bool CYarrelMcControl::GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                              std::uint32_t* d)
{
    // The base call fills the values the tables describe and decides whether the request is valid;
    // when it refuses, d is not written. A receive adjustment of 13 is stored as 5 in bits 22:20
    // and 26:24 and as 1 in bit 28, which is why one field read cannot return it.
    if (!CMcFieldControl::GetAdj(a, b, c, d)) {
        return false;
    }
    if (d != nullptr) {
        *d = pravik::mc::ReceiveAdjustCode(m_dct.ReadF2(kDelayLine[0]));
    }
    return true;
}

void CYarrelMcControl::AfterTimingChange()
{
    SyncMclkYclk();
    AnnounceSync();
    Delay(1000);
    Delay(1000);
}

bool CYarrelMcControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                               std::uint32_t* wdq)
{
    if (!AnyGiven({clk, add, cmd, dq, qs, wck, wdq})) {
        return false;
    }
    // One word of sub-channel D0 and its lowest nibble stand for the whole group, because SetWdly
    // writes the same delay to all its lanes and to both sub-channels.
    const std::pair<std::uint32_t*, std::uint32_t> indexed[] = {{clk, kMcIoDebugCkTxphaseD0},
                                                                {add, kMcIoDebugAddrlTxphaseD0},
                                                                {cmd, kMcIoDebugCmdTxphaseD0},
                                                                {dq, kMcIoDebugDqTxphaseD0},
                                                                {qs, kMcIoDebugDbiTxphaseD0}};
    for (const auto& [value, index] : indexed) {
        if (value != nullptr) {
            *value = Field(m_dct.ReadIndexed(index), 3, 0);
        }
    }
    if (wck != nullptr) {
        *wck = Field(m_dct.ReadF2(f2::kMcSeqMisc5), 19, 16);
    }
    if (wdq != nullptr) {
        *wdq = Field(m_dct.ReadF2(f2::kMcSeqMisc5), 15, 12);
    }
    return true;
}

bool CYarrelMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                               std::uint32_t* wdq)
{
    // The range check precedes all register writes, so a delay above 15 ends the call with the
    // hardware unchanged.
    if (!GivenWithin({clk, add, cmd, dq, qs, wck, wdq}, 15)) {
        return false;
    }
    // Bits 1:0 of this register stay set while the delays change and are cleared near the end.
    // There is no return in between; an early exit added there would have to clear them and
    // restore kMcSeqCg too.
    m_dct.WriteMm(kMcWriteDelayControl, m_dct.ReadMm(kMcWriteDelayControl) | 3);
    // The low byte becomes 0x04 for the update and 0x0A after it; the upper 24 bits are kept both
    // times.
    m_dct.WriteF2(f2::kMcSeqCg, (m_dct.ReadF2(f2::kMcSeqCg) & 0xFFFFFF04) | 4);
    if (Field(m_dct.ReadF2(f2::kMcIoPadCntl), 16, 16) != 0) {
        // The conversion is done in place, so the writes below use the converted codes and the
        // caller's variables hold them afterwards. The wck and wdq values stay plain.
        for (std::uint32_t* value : {clk, add, cmd, dq, qs}) {
            if (value != nullptr) {
                *value = GrayCode(false, static_cast<std::uint8_t>(*value));
            }
        }
    }
    // Each word in both sub-channels.
    const auto bytes = [this](std::initializer_list<std::uint32_t> words, std::uint32_t mask,
                              std::uint32_t value) {
        for (const std::uint32_t word : words) {
            for (const std::uint32_t index : {word, word + kMcIoDebugD1}) {
                m_dct.UpdateIndexed(index, mask, value * kEveryByte);
            }
        }
    };
    const auto everyByte = [&bytes](std::initializer_list<std::uint32_t> words,
                                    std::uint32_t value) { bytes(words, kLowNibbles, value); };
    if (clk != nullptr) {
        bytes({kMcIoDebugCkTxphaseD0}, 0xFF, *clk);
    }
    if (cmd != nullptr) {
        everyByte({kMcIoDebugCmdTxphaseD0}, *cmd);
        // The clock word is shared: clk owns byte 0 and cmd bytes 2 and 3, so either can change
        // without disturbing the other, and byte 1 is kept.
        bytes({kMcIoDebugCkTxphaseD0}, 0xFFFF0000, *cmd);
    }
    if (add != nullptr) {
        everyByte({kMcIoDebugAddrlTxphaseD0, kMcIoDebugAddrhTxphaseD0}, *add);
        bytes({kMcIoDebugAcmdTxphaseD0}, 0x00FFFFFF, *add);
    }
    if (dq != nullptr) {
        // The eight lanes lie at consecutive indexes. The WCK phase word follows dq, whereas the
        // wck parameter goes to a field of kMcSeqMisc5.
        for (std::uint32_t lane = 0; lane < 8; ++lane) {
            everyByte({kMcIoDebugDqTxphaseD0 + lane}, *dq);
        }
        everyByte({kMcIoDebugWckTxphaseD0}, *dq);
    }
    if (qs != nullptr) {
        everyByte({kMcIoDebugDbiTxphaseD0, kMcIoDebugEdcTxphaseD0}, *qs);
    }
    if (wck != nullptr) {
        m_dct.UpdateF2(f2::kMcSeqMisc5, Mask(19, 16), *wck << 16);
    }
    if (wdq != nullptr) {
        m_dct.UpdateF2(f2::kMcSeqMisc5, Mask(15, 12), *wdq << 12);
    }
    SyncClocksWithDllReset();
    m_dct.WriteF2(f2::kMcSeqCg, (m_dct.ReadF2(f2::kMcSeqCg) & 0xFFFFFF0A) | 0xA);
    m_dct.WriteMm(kMcWriteDelayControl, m_dct.ReadMm(kMcWriteDelayControl) & ~3u);
    Delay(1000);
    PulseDisplays();
    Delay(5000);
    AnnounceSync();
    return true;
}

// The limit is 1000 polls of 10 microseconds, about 10 ms. The check after the loop catches a
// condition that came true during the last delay.
bool CYarrelMcControl::WaitFor(bool (CYarrelMcControl::*done)() const) const
{
    for (std::uint32_t poll = 0; poll < kPolls; ++poll) {
        if ((this->*done)()) {
            return true;
        }
        Delay(kPollMicroseconds);
    }
    return (this->*done)();
}

bool CYarrelMcControl::McIdle() const
{
    return Field(m_dct.ReadMm(kMcBusyStatus), 13, 8) == 0;
}

bool CYarrelMcControl::OffsetSynced() const
{
    return (m_dct.ReadF2(f2::kMcSeqMisc9) & kOffsetSynced) != 0;
}

void CYarrelMcControl::ApplyOffsetChanges()
{
    m_dct.UpdateF2(f2::kOffsetSyncControl, 0x3800, 0);
    m_dct.UpdateF2(f2::kMcSeqMisc9, 0x20000, 0x20000);
    m_dct.UpdateF2(f2::kOffsetSyncControl, 1, 1);
    // The synchronized bit is cleared before the next write starts the process, so a bit left from
    // an earlier run cannot end the wait at once.
    m_dct.UpdateF2(f2::kMcSeqMisc9, kOffsetSynced, 0);
    m_dct.UpdateF2(f2::kOffsetSyncControl, 0x400C, 0x400C);
    {
        const CMcdSelectionScope callerSelection(m_dct.Selection());
        // Two channels share a DCT, so eight channels give DCTs 0 to 3, and with a single channel
        // the loop does not run.
        for (std::uint32_t dct = 0; m_dct.ChannelCount() > 1 && dct < m_dct.ChannelCount() / 2;
             ++dct) {
            const std::uint32_t mcConfig = m_dct.ReadMm(pravik::mc::kMcConfig);
            // The DCT number goes to bits 5:4, bits 3:0 are kept and the rest become zero: DCT 2
            // with an old value of 0x3F gives 0x2F.
            m_dct.WriteMm(pravik::mc::kMcConfig, ((dct & 3) << 4) | (mcConfig & 0xF));
            m_dct.ReadMm(pravik::mc::kMcConfig);
            m_dct.SelectDct(1, dct, 0);
            // A timeout is logged and the loop goes on, so the remaining DCTs are still handled
            // and the control bits below are still taken back.
            if (!WaitFor(&CYarrelMcControl::OffsetSynced)) {
                Error() << "CYarrelMcControl::ApplyOffsetChanges() - Error : DCT " << dct
                        << " did not synchronize its offsets" << std::endl;
            }
            Delay(50);
        }
    }
    Delay(1000);
    m_dct.UpdateF2(f2::kOffsetSyncControl, 0xC000000, 0xC000000);
    m_dct.UpdateF2(f2::kOffsetSyncControl, 0xC000000, 0);
    m_dct.UpdateF2(f2::kOffsetSyncControl, 0x4000, 0);
    m_dct.UpdateF2(f2::kOffsetSyncControl, 1, 0);
    m_dct.UpdateF2(f2::kMcSeqMisc9, 0x20000, 0);
}

bool CYarrelMcControl::ResetAsicDll()
{
    const std::uint32_t phy = m_dct.ReadF2(f2::kMcSeqDram);
    const std::uint32_t mode = Field(m_dct.ReadF2(f2::kMcSeqMisc1), 15, 0);
    m_dct.WriteF2(f2::kMcSeqDram, phy & ~0x1000u);
    // The commands may go out only once the controller is idle. Bit 12 of kMcSeqDram is cleared
    // before the wait, so both exits put the saved word back.
    if (!WaitFor(&CYarrelMcControl::McIdle)) {
        m_dct.WriteF2(f2::kMcSeqDram, phy);
        Error() << "CYarrelMcControl::ResetAsicDll() - Error : the memory controller stays busy"
                << std::endl;
        return false;
    }
    m_dct.WriteF2(f2::kMcSeqCmd, mode | 0x20000);
    // Bit 8 is added to the mode value for this one command; after 2 ms the following commands
    // send the mode value as it was read.
    m_dct.WriteF2(f2::kMcSeqCmd, mode | 0x110100);
    Delay(2000);
    for (const std::uint32_t step : {0x20000u, 0x30000u, 0x130000u}) {
        m_dct.WriteF2(f2::kMcSeqCmd, mode | step);
    }
    m_dct.WriteF2(f2::kMcSeqDram, phy);
    return true;
}

bool CYarrelMcControl::SetAutocal(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                  std::uint32_t* enable, std::uint32_t* extra)
{
    const std::uint32_t on = enable != nullptr ? *enable : 0;
    const std::uint32_t strobe = extra != nullptr ? *extra : 0;
    // With nothing asked for, the call fails before any write. A missing enable or extra counts as
    // 0 here.
    if (a == 0 && b == 0 && c == 0 && on == 0 && strobe == 0) {
        return false;
    }
    m_dct.UpdateF2(f2::kMcImpCntl, Mask(31, 29), on != 0 || strobe != 0 ? Mask(31, 29) : 0);
    Delay(10000);
    for (const std::uint32_t reg : kDataStrength) {
        // These bits are rewritten even when enable is missing, which clears them, whereas the
        // strobe bits 25 and 29 are left alone unless extra is given.
        m_dct.UpdateF2(reg, Mask(24, 24) | Mask(28, 28), (on & 1) << 24);
        if (extra != nullptr) {
            m_dct.UpdateF2(reg, Mask(25, 25) | Mask(29, 29), (strobe & 1) << 25);
        }
    }
    return true;
}

bool CYarrelMcControl::GetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                              std::uint32_t* d, std::uint32_t* e)
{
    if (!AnyGiven({a, b, c, d, e})) {
        return false;
    }
    if (AnyGiven({a, b, c})) {
        const std::uint32_t strength = StrengthOf(m_dct.ReadF2(kClockStrength[0]), 0);
        Put(a, strength);
        Put(b, strength);
        Put(c, strength);
    }
    if (AnyGiven({d, e})) {
        const std::uint32_t data = m_dct.ReadF2(kDataStrength[0]);
        Put(d, StrengthOf(data, 0));
        Put(e, StrengthOf(data, 12));
    }
    return true;
}

bool CYarrelMcControl::SetStr(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                              std::uint32_t* d, std::uint32_t* e)
{
    if (!AnyGiven({a, b, c, d, e})) {
        return false;
    }
    // All five values are checked before the first write, so one bad value leaves every strength
    // as it was.
    for (const std::uint32_t* value : {a, b, c, d, e}) {
        if (!StrengthWithin(value)) {
            return false;
        }
    }
    const auto write = [this](std::span<const std::uint32_t> regs, const std::uint32_t* value,
                              unsigned shift) {
        for (const std::uint32_t reg : regs) {
            // The mask covers twelve bits from the shift up, so data strength at shift 0 and
            // strobe strength at shift 12 share a word without touching each other.
            m_dct.UpdateF2(reg, Mask(shift + 11, shift), StrengthBits(*value, shift));
        }
    };
    if (e != nullptr) {
        write(kDataStrength, e, 12);
    }
    if (d != nullptr) {
        write(kDataStrength, d, 0);
    }
    // The three clock values share one field, so one is written: c before a before b.
    if (const std::uint32_t* clock = FirstGiven({c, a, b})) {
        write(kClockStrength, clock, 0);
    }
    PulseStrengthUpdate();
    return true;
}

void CYarrelMcControl::PulseStrengthUpdate() const
{
    constexpr std::uint32_t kRegisters[] = {kDataStrength[0], kDataStrength[1], kClockStrength[0],
                                            kClockStrength[1]};
    // Bits 29:28 are set in all four registers, held for 5 ms, then cleared and given another 5
    // ms. The read after each write makes it reach the device before the delay starts.
    for (const bool set : {true, false}) {
        for (const std::uint32_t reg : kRegisters) {
            m_dct.UpdateF2(reg, Mask(29, 28), set ? Mask(29, 28) : 0);
            m_dct.ReadF2(reg);
        }
        Delay(5000);
    }
}

bool CYarrelMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    std::optional<std::uint32_t> found;
    if (item == 20) {
        found = Field(m_dct.ReadF2(f2::kMcSeqMisc0), 11, 8);
    } else if (item == 21) {
        found = MemoryTypeItem(m_dct.ReadF2(f2::kMcSeqMisc0));
    } else {
        // An item that is not known leaves the optional empty; the call then returns false and the
        // caller's value keeps its content.
        found = pravik::mc::ReadArbConfigItem(m_dct, item, MemoryTypeItem);
    }
    if (!found) {
        return false;
    }
    *value = *found;
    return true;
}

bool CYarrelMcControl::GetChipName(char* text)
{
    if (text == nullptr) {
        return false;
    }
    // The terminator is copied too, so the buffer needs at least 8 bytes, the size of the longer
    // name Unknown.
    std::memcpy(text, m_chipName, std::strlen(m_chipName) + 1);
    return true;
}

std::uint32_t CYarrelMcControl::ReadFramebuffer32(std::uint64_t address)
{
    return pravik::mc::ReadFrameBuffer(m_pDevice, address);
}

void CYarrelMcControl::WriteFramebuffer32(std::uint64_t address, std::uint32_t value)
{
    pravik::mc::WriteFrameBuffer(m_pDevice, address, value);
}

std::uint8_t CYarrelMcControl::GrayCode(bool encode, std::uint8_t value)
{
    // SetWdly calls this with delays already limited to 15, so narrowing them to eight bits loses
    // nothing.
    return static_cast<std::uint8_t>(pravik::mc::ConvertGrayCode(encode, value));
}
