/*
 * Controls the Gorvale SMC through two routes: messages, whose argument goes into a register
 * first, and direct access to SMC RAM. RAM structures are found through the firmware header, which
 * is read again for each lookup, so an address is not kept between calls. Single words come
 * through StructureWord, while the DPM level getters read the whole state table and cut big-endian
 * fields out of it. CAC and Loadtrim are switched in save and restore pairs that share the saved
 * flags in the object.
 */
#include "pravik/families/gorvale/gv_smc_control.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "pravik/base/byte_swap.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;
constexpr CSMCMailboxControl::Registers kGorvaleRegisters = {
    .ramIndex = kSmcIndex,
    .ramData = kSmcData,
    .singleAccess = 0,
    .autoIncrement = 0x8A,
    .autoIncrementBit = 1u << 8,
    .message = 0x8B,
    .messageBits = 0xFFFFFFFF,
    .response = 0x8C,
    .responseShift = 0,
    .responseMask = 0xFFFFFFFF,
    .firstMessage = 0,
    .lastMessage = 0xFFFFFFFF,
    .polls = 30000,
    .headerAddress = 0x10000,
    .blockAddressBits = 0xFFFFFFFC,
};

constexpr std::uint32_t kCacRegister = 0x190;
constexpr std::uint32_t kCacEnabled = 1u << 0;
constexpr std::uint32_t kArgumentRegister = 0x221;

constexpr CSMCMailboxControl::Layout kGorvaleSmc = {
    .name = "CGVSMCControl",
    .headerWords = CGVSMCControl::kHeaderWords,
    .softRegisterWords = CGVSMCControl::kSoftRegisterWords,
    .cacStatusRegister = kCacRegister,
    .timeoutNamesMessage = true,
    .registers = &kGorvaleRegisters,
    .logsCompletion = true,
    .softRegistersWord = CGVSMCControl::kSoftRegistersHeaderWord,
};

// The SMC words whose bit 0 says the SMC is halted.
constexpr std::uint32_t kHaltedWords[] = {0x80000000, 0x80000004};
constexpr std::uint32_t kHalted = 1u << 0;

// These index the firmware header and have to agree with the positions in kHeaderFields.
constexpr std::size_t kVersionWord = 0;
constexpr std::size_t kStateTableWord = 4;
constexpr std::size_t kDpm2StatusWord = 13;
constexpr std::uint32_t kLoadtrimOn = 1u << 0;

constexpr std::uint32_t kMessageCacOn = 0x53;
constexpr std::uint32_t kMessageCacOff = 0x54;
constexpr std::uint32_t kMessageLoadtrimOn = 0x59;
constexpr std::uint32_t kMessageLoadtrimOff = 0x5A;
constexpr std::uint32_t kMessageTdpLimit = 0x90;
constexpr std::uint32_t kMessageNearTdpLimit = 0x91;
constexpr double kNearTdpShare = 0.8;

constexpr std::uint32_t kTdpLimitOffset = 0xA4;
constexpr std::uint32_t kNearTdpLimitOffset = 0xA8;
constexpr std::uint32_t kSwitchingRangeFirst = 0xE8;
constexpr std::uint32_t kSwitchingRangeSecond = 0xEC;

constexpr std::uint32_t kDpmLevelCountOffset = 641;
constexpr std::uint32_t kDpmLevelBytes = 148;
// Each row is the byte offset of a field in level 0 and its width in bytes; level n lies
// kDpmLevelBytes * n further on.
constexpr std::uint32_t kDpmLevelFields[][2] = {{684, 4}, {724, 4}, {728, 2}, {736, 2}};

constexpr int kDumpVerbosity = 3;
// The position in this list is the header word's index, so the unnamed words 2 and 12 keep an
// empty entry; the dump skips them.
constexpr const char* kHeaderFields[] = {"version",
                                         "flags",
                                         "",
                                         "softRegisters",
                                         "stateTable",
                                         "fanTable",
                                         "cacConfigTable",
                                         "currentState",
                                         "currentPerformanceLevel",
                                         "mcRegisterTable",
                                         "dpmCacHistory",
                                         "dpmCounters",
                                         "",
                                         "dpm2Status"};

// Prints the named words among the first 14; the last six of the 20 header words are not dumped.
void DumpHeader(const std::uint32_t* header)
{
    auto debug = Debug();
    debug << "CGVSMCControl::get_firmware_header() - Smc_Firmware_Header" << std::endl;
    debug << std::string(87, '=') << std::endl;
    for (std::size_t word = 0; word < std::size(kHeaderFields); ++word) {
        if (*kHeaderFields[word] != '\0') {
            debug << kHeaderFields[word] << " = " << std::hex << header[word] << std::endl;
        }
    }
}

}  // namespace

CGVSMCControl::CGVSMCControl(CGraphicsDevice* device) : CSMCMailboxControl(device, kGorvaleSmc) {}

bool CGVSMCControl::IsSMCRunning()
{
    // Each address has to go into the index register before the data register is read. The search
    // ends at the first word with the halted bit set, so the second word is read only if the first
    // is clear.
    return std::none_of(std::begin(kHaltedWords), std::end(kHaltedWords), [this](auto address) {
        m_pDevice->MMRegWrite32(kSmcIndex, address);
        return (m_pDevice->MMRegRead32(kSmcData) & kHalted) != 0;
    });
}

bool CGVSMCControl::IsCACSMCEnabled()
{
    return (m_pDevice->MMRegRead32(kCacRegister) & kCacEnabled) != 0;
}

bool CGVSMCControl::IsSMCFeatureEnabled()
{
    return (StructureWord(kDpm2StatusWord, 0) & kLoadtrimOn) != 0;
}

bool CGVSMCControl::get_firmware_header(std::uint32_t* buffer, std::uint32_t size)
{
    // The size is in bytes although the buffer holds words: 80 is the least accepted. A smaller
    // buffer is left untouched.
    if (size < kHeaderBytes) {
        return false;
    }
    const FirmwareHeader header = ReadHeader();
    std::copy_n(header.begin(), kHeaderWords, buffer);
    // The dump belongs to verbosity 3 exactly; a higher setting does not print it.
    if (CToolLog::Instance()->Settings().verbosity == kDumpVerbosity) {
        DumpHeader(buffer);
    }
    return true;
}

// Reads the whole header for one word, so code that needs the same address twice should keep the
// result in a local. At verbosity 3 each call also dumps the header.
std::uint32_t CGVSMCControl::HeaderWord(std::size_t word)
{
    std::array<std::uint32_t, kHeaderWords> header{};
    get_firmware_header(header.data(), kHeaderBytes);
    return header[word];
}

// Follows a pointer: the header word gives the structure's address, and the byte offset is added
// to it.
std::uint32_t CGVSMCControl::StructureWord(std::size_t word, std::uint32_t offset)
{
    std::uint32_t value = 0;
    ReadSMCRAM(HeaderWord(word) + offset, &value);
    return value;
}

bool CGVSMCControl::GetUcodeVersion(std::uint32_t* major, std::uint32_t* minor)
{
    // The major version is the upper half: 0x00070012 gives major 7 and minor 18.
    const std::uint32_t version = HeaderWord(kVersionWord);
    *major = version >> 16;
    *minor = version & 0xFFFF;
    return true;
}

bool CGVSMCControl::SaveAndDisableCAC()
{
    // The state has to be read before the message, or the save would record the state the message
    // brings about. A second save with no restore between them replaces the first saved state.
    m_savedCac = IsCACSMCEnabled();
    return send_cmd(kMessageCacOff);
}

bool CGVSMCControl::RestoreCAC()
{
    // Needs an earlier SaveAndDisableCAC: without one the saved state is false, and CAC that is on
    // would be switched off.
    return Restore(m_savedCac, IsCACSMCEnabled(), kMessageCacOn, kMessageCacOff);
}

bool CGVSMCControl::SaveAndDisableLoadtrim()
{
    // Follows the same order and pairing as SaveAndDisableCAC, with a flag of its own, so the two
    // switches can be saved and restored independently.
    m_savedLoadtrim = IsSMCFeatureEnabled();
    return send_cmd(kMessageLoadtrimOff);
}

bool CGVSMCControl::RestoreLoadtrim()
{
    return Restore(m_savedLoadtrim, IsSMCFeatureEnabled(), kMessageLoadtrimOn, kMessageLoadtrimOff);
}

bool CGVSMCControl::Restore(bool saved, bool now, std::uint32_t on, std::uint32_t off)
{
    // No message is sent when the switch is already in its saved state. With saved on and now off,
    // the on message goes out.
    if (saved == now) {
        return true;
    }
    return send_cmd(saved ? on : off);
}

bool CGVSMCControl::ProgramSwitchingDelay(std::uint32_t delay, std::uint32_t unit)
{
    std::uint32_t ticks = 0;
    // A delay that cannot be converted leaves the register as it was. No message follows the
    // write, and the SetNearTdpLimit argument uses the same register.
    if (!SwitchingDelayTicks("CGVSMCControl::ProgramSwitchingDelay()", delay, unit, &ticks)) {
        return false;
    }
    m_pDevice->MMRegWrite32(kArgumentRegister, ticks);
    return true;
}

bool CGVSMCControl::ProgramSwitchingRange(std::uint32_t first, std::uint32_t second)
{
    // One header read serves both writes, which go straight to RAM without a message.
    const std::uint32_t softRegisters = HeaderWord(kSoftRegistersHeaderWord);
    WriteSMCRAM(softRegisters + kSwitchingRangeFirst, first);
    WriteSMCRAM(softRegisters + kSwitchingRangeSecond, second);
    return true;
}

bool CGVSMCControl::GetTdpLimit(std::uint32_t* limit)
{
    *limit = StructureWord(kStateTableWord, kTdpLimitOffset);
    return true;
}

bool CGVSMCControl::SetTdpLimit(std::uint32_t limit)
{
    // Writes the state table word that GetTdpLimit reads, whereas SetNearTdpLimit sends its values
    // as messages.
    WriteSMCRAM(HeaderWord(kStateTableWord) + kTdpLimitOffset, limit);
    return true;
}

bool CGVSMCControl::GetNearTdpLimit(std::uint32_t* limit)
{
    *limit = StructureWord(kStateTableWord, kNearTdpLimitOffset);
    return true;
}

bool CGVSMCControl::SetNearTdpLimit(std::uint32_t limit)
{
    // The conversion drops the fraction: a limit of 200 sends 160, and 99 sends 79. Both messages
    // take their argument from this one register, so each must be sent before the register is
    // written again.
    m_pDevice->MMRegWrite32(kArgumentRegister, static_cast<std::uint32_t>(limit * kNearTdpShare));
    const bool near = send_cmd(kMessageNearTdpLimit);
    m_pDevice->MMRegWrite32(kArgumentRegister, limit);
    // Sent even if the near limit's message failed; the result is true only when both succeeded.
    const bool tdp = send_cmd(kMessageTdpLimit);
    return near && tdp;
}

std::array<std::uint32_t, CGVSMCControl::kStateTableWords> CGVSMCControl::ReadStateTable()
{
    auto table = ReadBlock<kStateTableWords>(HeaderWord(kStateTableWord));
    // After the swap, the byte at offset n of the table is in word n / 4, shifted up by 8 * (n %
    // 4) bits.
    std::transform(table.begin(), table.end(), table.begin(), ByteSwap32);
    return table;
}

// The reversed words hold the table's bytes in SMC order, lowest byte first.
std::uint32_t CGVSMCControl::StateTableField(std::uint32_t offset, std::uint32_t bytes)
{
    // Every call reads all 753 words. The loop puts the first byte highest: a raw word 0x11223344
    // is stored as 0x44332211, and a two-byte field at its start comes out as 0x1122. The offset
    // need not be aligned: 641 is byte 1 of word 160. The field must end within the table's 3012
    // bytes and be at most four bytes wide.
    const auto table = ReadStateTable();
    std::uint32_t value = 0;
    for (std::uint32_t at = offset; at < offset + bytes; ++at) {
        value = (value << 8) | ((table[at / 4] >> (8 * (at % 4))) & 0xFF);
    }
    return value;
}

bool CGVSMCControl::GetDpmLevelCount(std::uint32_t* count)
{
    *count = StateTableField(kDpmLevelCountOffset, 1);
    return true;
}

bool CGVSMCControl::DpmLevelField(std::uint32_t level, std::uint32_t offset, std::uint32_t bytes,
                                  std::uint32_t* value)
{
    std::uint32_t count = 0;
    GetDpmLevelCount(&count);
    // The count comes from the SMC, so the second test keeps the array index in range whatever it
    // says. For level 15 the last field ends at 736 + 148 * 15 + 2 = 2958, inside the 3012 bytes;
    // for level 16 the first would start at 3052. On false the value is not written.
    if (level >= count || level > kLastDpmLevel) {
        return false;
    }
    *value = StateTableField(offset + kDpmLevelBytes * level, bytes);
    return true;
}

bool CGVSMCControl::GetDpmLevelValue0(std::uint32_t level, std::uint32_t* value)
{
    return DpmLevelField(level, kDpmLevelFields[0][0], kDpmLevelFields[0][1], value);
}

bool CGVSMCControl::GetDpmLevelValue1(std::uint32_t level, std::uint32_t* value)
{
    return DpmLevelField(level, kDpmLevelFields[1][0], kDpmLevelFields[1][1], value);
}

bool CGVSMCControl::GetDpmLevelValue2(std::uint32_t level, std::uint32_t* value)
{
    // For level 2 this reads the two bytes at 728 + 148 * 2 = 1024.
    return DpmLevelField(level, kDpmLevelFields[2][0], kDpmLevelFields[2][1], value);
}

bool CGVSMCControl::GetDpmLevelValue3(std::uint32_t level, std::uint32_t* value)
{
    return DpmLevelField(level, kDpmLevelFields[3][0], kDpmLevelFields[3][1], value);
}
