#include "pravik/families/varrow/varrow_smc_control.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr CSMCMailboxControl::Registers kVarrowRegisters = {
    .ramIndex = 0x82,
    .ramData = 0x83,
    .singleAccess = 0,
    .autoIncrement = 0,
    .autoIncrementBit = 0,
    .message = 0x96,
    .messageBits = 0xFFFF,
    .response = 0x97,
    .responseShift = 0,
    .responseMask = 0xFFFF,
    .firstMessage = 0,
    .lastMessage = 0xFFFFFFFF,
    .polls = 3000,
    .headerAddress = 0x20000,
    .blockAddressBits = 0xFFFFFFFC,
};

constexpr CSMCMailboxControl::Layout kVarrowSmc = {
    .name = "CVarrowSMCControl",
    .headerWords = 0,
    .softRegisterWords = 0,
    .cacStatusRegister = 0,
    .timeoutNamesMessage = false,
    .registers = &kVarrowRegisters,
    .unknownNamesMessage = true,
};

CSMCMailboxControl::Layout LayoutNamed(const char* className)
{
    CSMCMailboxControl::Layout layout = kVarrowSmc;
    layout.name = className;
    return layout;
}

constexpr std::uint32_t kArgumentRegister = 0xA5;
constexpr std::uint32_t kAnswerBits = 0xFF;

constexpr std::uint32_t kRunIndicator = 0x80000370;
constexpr std::uint32_t kRunningAbove = 0x20100;
constexpr std::uint32_t kSwitchingDelay = 0x80000400;

constexpr std::uint32_t kMessageTdpLimit = 0x90;
constexpr std::uint32_t kMessageNearTdpLimit = 0x91;
constexpr double kNearTdpShare = 0.8;

// Header words.
constexpr std::size_t kVersionWord = 5;
constexpr std::size_t kDpmTableWord = 13;
constexpr std::size_t kFanTableWord = 14;
constexpr int kDumpVerbosity = 3;
constexpr std::pair<std::size_t, const char*> kDumpedFields[] = {
    {5, "version = "},   {7, "flags = "},           {12, "softRegisters = "}, {13, "dpmTable = "},
    {14, "fanTable = "}, {15, "cacConfigTable = "}, {16, "cacStatusTable = "}};

constexpr std::uint32_t kFirstLevelWord = 296 / 4;
constexpr std::uint32_t kFanModeBits = 0xFFFF;
constexpr std::uint32_t kFirmwareRunsFan = 1;

void DumpHeader(const std::string& who, const CVarrowSMCControl::Header& header)
{
    auto debug = Debug();
    debug << who << " - Smc_Firmware_Header" << std::endl;
    debug << std::string(87, '=') << std::endl;
    for (const auto& [word, name] : kDumpedFields) {
        debug << name << std::hex << header[word] << std::endl;
    }
}

}  // namespace

CVarrowSMCControl::CVarrowSMCControl(CGraphicsDevice* device)
    : CVarrowSMCControl(device, kVarrowSmc.name, false)
{
}

CVarrowSMCControl::CVarrowSMCControl(CGraphicsDevice* device, const char* className,
                                     bool readsArgumentFirst)
    : CSMCMessageOnlyControl(device, LayoutNamed(className)),
      m_readsArgumentFirst(readsArgumentFirst)
{
}

bool CVarrowSMCControl::send_cmd(std::uint32_t message, std::uint32_t argument,
                                 std::uint32_t* response)
{
    const std::string who = Who("send_cmd");
    auto debug = Debug();
    debug << who << " - sending message id = 0x" << std::hex << message << std::endl;
    if (m_readsArgumentFirst) {
        m_pDevice->MMRegRead32(kArgumentRegister);
    }
    m_pDevice->MMRegWrite32(kArgumentRegister, argument);
    debug << who << " - input argument = 0x" << std::hex << argument << std::endl;
    if (!AnswerAccepted(message, Exchange(message))) {
        return false;
    }
    if (response != nullptr) {
        *response = m_pDevice->MMRegRead32(kArgumentRegister) & kAnswerBits;
        debug << who << " - output argument = 0x" << std::hex << *response << std::endl;
    }
    return true;
}

bool CVarrowSMCControl::IsSMCRunning()
{
    return m_pDevice->SMUINDConfigRegRead32(kRunIndicator) > kRunningAbove;
}

template <std::size_t count>
std::array<std::uint32_t, count> CVarrowSMCControl::ReadSmcWords(std::uint32_t address)
{
    std::array<std::uint32_t, count> words{};
    for (std::size_t i = 0; i < count; ++i) {
        words[i] = m_pDevice->SMUINDConfigRegRead32(address + static_cast<std::uint32_t>(4 * i));
    }
    return words;
}

CVarrowSMCControl::Header CVarrowSMCControl::ReadFirmwareHeader()
{
    const Header header = ReadSmcWords<kHeaderWords>(SmcLayout().registers->headerAddress);
    if (CToolLog::Instance()->Settings().verbosity == kDumpVerbosity) {
        DumpHeader(Who("get_firmware_header"), header);
    }
    return header;
}

bool CVarrowSMCControl::get_firmware_header(std::uint32_t* buffer, std::uint32_t size)
{
    if (size < kHeaderBytes) {
        return false;
    }
    const Header header = ReadFirmwareHeader();
    std::copy(header.begin(), header.end(), buffer);
    return true;
}

bool CVarrowSMCControl::GetUcodeVersion(std::uint32_t* major, std::uint32_t* minor)
{
    const std::uint32_t version = ReadFirmwareHeader()[kVersionWord];
    *major = version >> 16;
    *minor = version & 0xFFFF;
    return true;
}

CVarrowSMCControl::FanTable CVarrowSMCControl::ReadFanTable()
{
    return ReadSmcWords<kFanTableWords>(ReadFirmwareHeader()[kFanTableWord]);
}

CVarrowSMCControl::DpmTable CVarrowSMCControl::ReadDpmTable()
{
    return ReadSmcWords<kDpmTableWords>(ReadFirmwareHeader()[kDpmTableWord]);
}

bool CVarrowSMCControl::IsFirmwareFanControlSupported()
{
    const Header header = ReadFirmwareHeader();
    Debug() << "SMC_FIRMWARE_HEADER.FANTABLE = " << header[kFanTableWord] << std::endl;
    const FanTable table = ReadSmcWords<kFanTableWords>(header[kFanTableWord]);
    return (table[0] & kFanModeBits) == kFirmwareRunsFan;
}

bool CVarrowSMCControl::GetDpmTableLevel(DpmLevel* out, std::uint32_t level)
{
    if (level > kLastDpmLevel) {
        return false;
    }
    const DpmTable table = ReadDpmTable();
    std::copy_n(table.begin() + kFirstLevelWord + kDpmLevelWords * level, kDpmLevelWords,
                out->begin());
    return true;
}

bool CVarrowSMCControl::ProgramSwitchingDelay(std::uint32_t delay, std::uint32_t unit)
{
    std::uint32_t ticks = 0;
    if (!SwitchingDelayTicks(Who("ProgramSwitchingDelay"), delay, unit, &ticks)) {
        return false;
    }
    m_pDevice->SMUINDConfigRegWrite32(kSwitchingDelay, ticks);
    return true;
}

bool CVarrowSMCControl::ProgramSwitchingRange(std::uint32_t low, std::uint32_t high)
{
    m_pDevice->MMRegWrite32(kArgumentRegister, (high << 16) | (low & 0xFFFF));
    return true;
}

bool CVarrowSMCControl::SetNearTdpLimit(std::uint32_t limit)
{
    const auto nearLimit = static_cast<std::uint32_t>(limit * kNearTdpShare);
    const bool nearSent = send_cmd(kMessageNearTdpLimit, nearLimit, nullptr);
    const bool limitSent = send_cmd(kMessageTdpLimit, limit, nullptr);
    return nearSent && limitSent;
}
