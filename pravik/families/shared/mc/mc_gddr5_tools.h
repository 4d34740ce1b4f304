#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "pravik/families/shared/mc/mc_tool_port.h"

// The GDDR5 tools the memory controllers with up to four or six MCDs share: the DMA copy in
// video memory, a channel's signed offsets, the DRAM's internal VREF and the decoding of the
// DRAMs' vendor-id and temperature words.
namespace pravik::mc {

// The bytes issued; each chunk waits for the engine at most five times 20 s.
struct DmaResult {
    std::uint32_t issued = 0;
    bool expired = false;
};

// The engine's first register (source address bits 31:0); the destination's, then the command
// follow it.
inline constexpr std::uint32_t kDmaEngineAt2185 = 0x2185;
// The Varrow and Yarrel parts' engine.
inline constexpr std::uint32_t kDmaEngineAtC085 = 0xC085;

// Bit 28 of flags keeps the source, bit 29 the destination fixed. A chunk of 0 issues nothing
// and touches no register; addresses are 64-bit sums of which the engine takes 40 bits.
DmaResult CopyMemoryDma(CMcToolPort& port, std::uint64_t source, std::uint64_t destination,
                        std::uint32_t count, std::uint32_t flags, std::uint32_t chunk,
                        std::uint32_t engine = kDmaEngineAt2185);

// The EDC monitor ids of MC_SEQ_PERF_SEQ_CTL, then the counter pulse: code 3 the write ids
// (0xA2 in bytes 1 and 3), 4 the read ids (0x91 in bytes 0 and 2), 15 all four; false for
// another code.
bool SetEdcMonitorIds(CMcToolPort& port, std::uint32_t code);

// An EDC line's column of a channel's errors and references: the count (unit 0) or the errors
// per million references ("N/A" without references), each with ",", and what it adds to the
// total.
std::uint32_t AppendEdcColumn(std::string& text, std::uint32_t unit, std::uint32_t errors,
                              std::uint32_t references);

// The offset kinds of a channel.
inline constexpr std::uint32_t kOffsetDqTx = 0;
inline constexpr std::uint32_t kOffsetDbiTx = 1;
inline constexpr std::uint32_t kOffsetDqRx = 2;
inline constexpr std::uint32_t kOffsetDbiRx = 3;

// Writes one offset of a channel of the selected MCD; magnitudes above the field (0xFF in the
// IO-debug words, 0x3F in the pad controls) are clipped to its largest.
void WriteChannelOffset(CMcToolPort& port, std::uint32_t kind, std::uint32_t channel,
                        std::int32_t value, PadOffset pads = PadOffset::kDbiTx);

// The largest magnitude of an offset kind.
std::uint32_t MostOffsetMagnitude(std::uint32_t kind);

// The offset kind that GDDR5 functions 6 (TX DQ), 7 (RX DQ), 8 (TX DBI) and 9 (RX DBI) set;
// none for another code.
std::optional<std::uint32_t> OffsetKindOfGddr5Function(std::uint32_t code);

// One offset kind of the channels given: values[0] their count, then one signed offset per
// channel, written after select(channel) with the MCD selection saved around; false before
// any write when the count differs or a magnitude is wider than the kind's field.
bool SetChannelOffsets(CMcToolPort& port, std::uint32_t kind,
                       std::span<const std::uint32_t> channels, const std::int32_t* values,
                       const std::function<void(std::uint32_t)>& select,
                       PadOffset pads = PadOffset::kDbiTx);

// The DRAM's internal VREF in MC_SEQ_MISC4 (level 50 or 70, offset -7 to 7), printed before and
// sent to the DRAMs; false with "DRAM Vref parameter is out of range" for other values.
bool SetDramVrefInternal(CMcToolPort& port, std::uint32_t level, std::int32_t offset);
// False with "DRAM Vref is set to external" when it is.
bool GetDramVref(CMcToolPort& port, std::uint32_t* level, std::int32_t* offset);
void SendDramModeRegister(CMcToolPort& port, std::uint32_t word);
// Switches the DRAM VREF to external through bit 3 of the mode register reg: the line of the
// setting before (internalText with the bit set, else externalText), the bit cleared, then the
// register's bits wordHigh:wordLow sent as the mode-register word.
void SetDramVrefExternal(CMcToolPort& port, std::uint32_t reg, unsigned wordHigh, unsigned wordLow,
                         const char* internalText, const char* externalText);

// How GDDR5 function 22 switches the DRAM VREF to external: the mode-register word's bits in
// MC_SEQ_MISC4 and the lines of the setting before.
struct DramVrefSwitch {
    unsigned wordHigh;
    unsigned wordLow;
    const char* internalText;
    const char* externalText;
};
// The word of MR6 in the low half.
inline constexpr DramVrefSwitch kDramVrefSwitchMr6 = {15, 0, "set as mcvrefintdram before\n",
                                                      "set as mcvrefextdram before\n"};

// The GDDR5 functions the consoles carry alike: the EDC monitor ids (3, 4, 15), the IO-debug
// word params[1] read into out (18) or written with params[2] (19), the DRAM's internal VREF
// set from params[1] and params[2] (21) or read into them (22 switches it to external through
// MC_SEQ_MISC4 and vrefSwitch; 23), the offsets of a kind from params through setOffsets (6 to
// 9); none for another code, false for a missing pointer.
using ChannelOffsetSetter = std::function<bool(std::uint32_t kind, const std::int32_t* values)>;
std::optional<bool> RunPortGddr5Function(CMcToolPort& port, std::uint32_t code, std::uint32_t* out,
                                         std::int32_t* params,
                                         const ChannelOffsetSetter& setOffsets,
                                         const DramVrefSwitch& vrefSwitch = kDramVrefSwitchMr6);

// The 4-bit reflected Gray code of value, or with toGray false the index whose code the low
// byte is (16 for none).
std::int8_t ConvertGrayCode(bool toGray, std::uint8_t value);

// The fields of a vendor-id word from its low or (second) high device.
struct Gddr5VendorFields {
    std::uint32_t vendor;
    std::uint32_t revision;
    std::uint32_t density;
    std::uint32_t fifo;
};
Gddr5VendorFields VendorFieldsOf(std::uint32_t word, bool second);

// The information word the DRAM of a sub-channel half of the selected MCD sends after an MR3
// command (mode 1 the vendor id, else the temperature with MR7 bit 6 set first), its bytes and
// bits put back in order through the remap registers; both mode registers are sent back as
// programmed. wait is the environment's microsecond wait.
std::uint32_t ReadGddr5InfoWord(CMcToolPort& port, std::uint32_t half, std::uint32_t mode,
                                const std::function<void(std::uint32_t)>& wait);

// The temperature text of a temperature word for a part number, "\n" for a part without one.
std::string Gddr5TemperatureText(const std::string& part, std::uint32_t word);

}  // namespace pravik::mc
