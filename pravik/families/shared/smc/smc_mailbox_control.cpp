#include "pravik/families/shared/smc/smc_mailbox_control.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "pravik/base/byte_swap.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/families/shared/smc/smc_table_files.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr std::uint32_t kSmcControl = 130;
constexpr std::uint32_t kRunBit0 = 1u << 0;
constexpr std::uint32_t kRunBit11 = 1u << 11;
constexpr std::uint32_t kRunBits = kRunBit0 | kRunBit11;
constexpr std::uint32_t kPollDelayMicroseconds = 100;
constexpr std::uint32_t kHaltMessage = 0x10;
constexpr std::uint32_t kCACDisabled = 1u << 21;
constexpr std::uint32_t kResponseNotOk = 0xFF;
constexpr std::uint32_t kResponseUnknown = 0xFE;

constexpr std::uint32_t kCacPollMicroseconds = 1000;
constexpr const char* kStopFile = "cac_dpm_monitor_stop";

constexpr std::uint32_t kUlvHalfRange = 0x80000000;
constexpr std::uint64_t kUlvTicksPerCount = 16;
constexpr std::size_t kFanTableWord = 4;
constexpr std::size_t kFanTableWords = 9;
constexpr std::uint32_t kFanTablePresent = 1;

}  // namespace

const CSMCMailboxControl::Registers CSMCMailboxControl::kTamselRegisters = {
    .ramIndex = 128,
    .ramData = 129,
    .singleAccess = 1u << 16,
    .autoIncrement = 0,
    .autoIncrementBit = 0,
    .message = 131,
    .messageBits = 0xFF,
    .response = 131,
    .responseShift = 8,
    .responseMask = 0xFF,
    .firstMessage = 16,
    .lastMessage = 255,
    .polls = 3000,
    .headerAddress = 0x100,
    .blockAddressBits = kBlockAddressBits,
};

CSMCMailboxControl::CSMCMailboxControl(CGraphicsDevice* device, const Layout& layout)
    : CSMCControl(device), m_layout(layout)
{
}

std::string CSMCMailboxControl::Who(const char* operation) const
{
    return std::string(m_layout.name) + "::" + operation + "()";
}

void CSMCMailboxControl::SetAutoIncrement(bool on)
{
    const Registers& r = *m_layout.registers;
    const std::uint32_t control = m_pDevice->MMRegRead32(r.autoIncrement);
    m_pDevice->MMRegWrite32(r.autoIncrement,
                            on ? control | r.autoIncrementBit : control & ~r.autoIncrementBit);
}

void CSMCMailboxControl::SelectSingle(std::uint32_t address)
{
    const Registers& r = *m_layout.registers;
    if (r.singleAccess == 0) {
        SetAutoIncrement(false);
    }
    m_pDevice->MMRegWrite32(r.ramIndex, address | r.singleAccess);
}

void CSMCMailboxControl::SelectBlock(std::uint32_t address)
{
    const Registers& r = *m_layout.registers;
    if (r.singleAccess == 0) {
        SetAutoIncrement(true);
    }
    m_pDevice->MMRegWrite32(r.ramIndex, address);
}

void CSMCMailboxControl::ReadWords(std::uint32_t address, std::span<std::uint32_t> words)
{
    SelectBlock(address);
    for (std::uint32_t& word : words) {
        word = m_pDevice->MMRegRead32(m_layout.registers->ramData);
    }
}

CSMCMailboxControl::FirmwareHeader CSMCMailboxControl::ReadHeader()
{
    FirmwareHeader header{};
    ReadWords(m_layout.registers->headerAddress, std::span(header).first(m_layout.headerWords));
    return header;
}

bool CSMCMailboxControl::ReadSMCRAM(std::uint32_t address, std::uint32_t* value)
{
    SelectSingle(address);
    *value = m_pDevice->MMRegRead32(m_layout.registers->ramData);
    return true;
}

bool CSMCMailboxControl::WriteSMCRAM(std::uint32_t address, std::uint32_t value)
{
    SelectSingle(address);
    m_pDevice->MMRegWrite32(m_layout.registers->ramData, value);
    return true;
}

// The message goes out with the response cleared, so that a response left from an earlier
// message is never taken for this one's: in one write where the two share a register.
void CSMCMailboxControl::PostMessage(std::uint32_t message)
{
    const Registers& r = *m_layout.registers;
    if (r.response != r.message) {
        m_pDevice->MMRegWrite32(r.response, 0);
        const std::uint32_t kept =
            r.messageBits == 0xFFFFFFFF ? 0 : m_pDevice->MMRegRead32(r.message) & ~r.messageBits;
        m_pDevice->MMRegWrite32(r.message, kept | (message & r.messageBits));
        return;
    }
    const std::uint32_t field = r.messageBits | (r.responseMask << r.responseShift);
    m_pDevice->MMRegWrite32(r.message, (m_pDevice->MMRegRead32(r.message) & ~field) | message);
}

std::uint32_t CSMCMailboxControl::Response()
{
    const Registers& r = *m_layout.registers;
    return (m_pDevice->MMRegRead32(r.response) >> r.responseShift) & r.responseMask;
}

std::uint32_t CSMCMailboxControl::Exchange(std::uint32_t message)
{
    PostMessage(message);
    std::uint32_t response = 0;
    for (std::uint32_t poll = 0; poll < m_layout.registers->polls && response == 0; ++poll) {
        response = Response();
        if (response == 0) {
            m_pDevice->MicroSecondDelay(kPollDelayMicroseconds);
        }
    }
    return response;
}

bool CSMCMailboxControl::AnswerAccepted(std::uint32_t message, std::uint32_t response)
{
    const std::string who = Who("send_cmd");
    if (response == 0) {
        Error() << who << " - Timed out waiting for SMC response" << std::endl;
        return false;
    }
    if (response == kResponseNotOk) {
        Error() << who << " - SMC response not OK" << std::endl;
        return false;
    }
    if (response == kResponseUnknown) {
        auto error = Error();
        error << who << " - Unknown message!";
        if (m_layout.unknownNamesMessage) {
            error << ", id = 0x" << std::hex << message;
        }
        error << std::endl;
        return false;
    }
    return true;
}

bool CSMCMailboxControl::send_cmd(std::uint32_t message)
{
    const std::string who = Who("send_cmd");
    const Registers& r = *m_layout.registers;
    Debug() << who << " - Sending SMC cmd 0x" << std::hex << message << std::endl;
    if (message < r.firstMessage || message > r.lastMessage) {
        Error() << who << " - Invalid SMC command" << std::endl;
        return false;
    }
    if (!IsSMCRunning()) {
        Error() << who << " - SMC not running" << std::endl;
        return false;
    }
    const std::uint32_t response = Exchange(message);
    if (m_layout.logsCompletion) {
        Debug() << who << " - Sending SMC cmd 0x" << std::hex << message << " completed. "
                << std::endl;
    }
    if (response == 0) {
        auto error = Error();
        error << who << " - Timed out waiting for SMC response";
        if (m_layout.timeoutNamesMessage) {
            error << ", command id = 0x" << std::hex << message;
        }
        error << std::endl;
        return false;
    }
    if (response != 1 && response != 2) {
        Error() << who << " - SMC response not OK" << std::endl;
        return false;
    }
    return true;
}

bool CSMCMailboxControl::IsCACSMCEnabled()
{
    return (m_pDevice->MMRegRead32(m_layout.cacStatusRegister) & kCACDisabled) == 0;
}

bool CSMCMailboxControl::IsSMCRunning()
{
    return (m_pDevice->MMRegRead32(kSmcControl) & kRunBits) == kRunBits;
}

bool CSMCMailboxControl::DumpFanTable()
{
    const FirmwareHeader header = ReadHeader();
    const std::uint32_t fanTable = header[kFanTableWord];
    std::array<std::uint32_t, kFanTableWords> table =
        ReadBlock<kFanTableWords>(fanTable & kBlockAddressBits);
    std::transform(table.begin(), table.end(), table.begin(), ByteSwap32);
    std::uint32_t first = 0;
    ReadSMCRAM(fanTable, &first);
    Debug() << "SMC_FIRMWARE_HEADER.FANTABLE = " << std::dec << first << std::endl;
    return (table[0] & 0xFF) == kFanTablePresent;
}

bool CSMCMailboxControl::GetUcodeVersion(std::uint32_t* low, std::uint32_t* high)
{
    SelectBlock(m_layout.registers->headerAddress);
    const std::uint32_t version = m_pDevice->MMRegRead32(m_layout.registers->ramData);
    *low = version & 0xFFFF;
    *high = version >> 16;
    return true;
}

void CSMCMailboxControl::ReadSoftRegisters(std::uint32_t* buffer)
{
    const FirmwareHeader header = ReadHeader();
    const std::span<std::uint32_t> words(buffer, m_layout.softRegisterWords);
    std::fill(words.begin(), words.end(), 0);
    ReadWords(header[m_layout.softRegistersWord] & m_layout.registers->blockAddressBits, words);
}

// A halt the SMC does not accept or does not carry out is reported; the run bits are cleared
// either way.
void CSMCMailboxControl::stop()
{
    if (IsSMCRunning() && !(send_cmd(kHaltMessage) && HaltConfirmed())) {
        Error() << Who("stop") << " - Can't halt SMC " << std::endl;
    }
    ClearRunBits();
}

void CSMCMailboxControl::ClearRunBits()
{
    m_pDevice->MMRegWrite32(kSmcControl, m_pDevice->MMRegRead32(kSmcControl) & ~kRunBits);
}

void CSMCMailboxControl::StartSMC()
{
    SetSMCControlBit0();
    m_pDevice->MMRegWrite32(kSmcControl, m_pDevice->MMRegRead32(kSmcControl) | kRunBit11);
}

void CSMCMailboxControl::SetSMCControlBit0()
{
    m_pDevice->MMRegWrite32(kSmcControl, m_pDevice->MMRegRead32(kSmcControl) | kRunBit0);
}

void CSMCMailboxControl::DumpSMCRAM(std::uint32_t address, std::uint32_t count)
{
    const std::string who = Who("DumpSMCRAM");
    const std::uint32_t start = address & kBlockAddressBits;
    const std::uint64_t fitting = address >= kRamBytes ? 0 : (kRamBytes - start) / 4;
    if (count > fitting) {
        Warning() << who << " - " << std::dec << count - fitting
                  << " words past the end of SMC RAM left out" << std::endl;
        count = static_cast<std::uint32_t>(fitting);
    }
    pravik::platform::OutputFile output;
    if (!control_files::OpenOutput(who, "smc_ram_dump.log", &output)) {
        return;
    }
    std::vector<std::uint32_t> words(count);
    ReadWords(start, words);
    for (std::uint32_t i = 0; i < count; ++i) {
        output.Write(smc_tables::SmcRamDumpLine(address + 4 * i, words[i]));
    }
    output.Close();
}

bool CSMCMailboxControl::WaitForCacEnabled()
{
    const std::string who = Who("enable_cac_monitor");
    Info() << who << " - stop file = " << control_files::AbsolutePath(kStopFile) << std::endl;
    for (std::uint32_t tries = 0; tries < kCacEnableTries; ++tries) {
        if (IsCACSMCEnabled() || control_files::CanRead(kStopFile)) {
            return true;
        }
        m_pDevice->MicroSecondDelay(kCacPollMicroseconds);
    }
    Error() << who << " - CAC not enabled after " << std::dec << kCacEnableTries << " ms"
            << std::endl;
    return false;
}

bool CSMCMailboxControl::SwitchingDelayTicks(const std::string& who, std::uint32_t delay,
                                             std::uint32_t unit, std::uint32_t* ticks)
{
    const std::uint64_t clock = m_pDevice->GetReferenceClock();
    std::uint64_t wide = 0;
    switch (unit) {
    case 3:
        wide = clock * delay * 10000;
        break;
    case 4:
        wide = clock * delay * 10;
        break;
    case 5:
        wide = clock / 100 * delay;
        break;
    default:
        Error() << who << " - Unsupported time unit." << std::endl;
        return false;
    }
    if (wide >> 32 != 0) {
        Error() << who << " - delay value is too big." << std::endl;
        return false;
    }
    *ticks = static_cast<std::uint32_t>(wide);
    return true;
}

std::uint32_t CSMCMailboxControl::UlvMilliseconds(const std::string& who, std::uint32_t count)
{
    if (count < m_ulvPrevious) {
        if (m_ulvPrevious - count < kUlvHalfRange) {
            Error() << who << " - detected time in ULV count not counting up, curr = " << count
                    << ", prev = " << m_ulvPrevious << std::endl;
        } else {
            ++m_ulvRollovers;
            Debug() << who << " - roll over, curr = " << count << ", prev = " << m_ulvPrevious
                    << ", count = " << m_ulvRollovers << std::endl;
        }
    }
    m_ulvPrevious = count;
    const std::uint64_t ticks = ((std::uint64_t{m_ulvRollovers} << 32) + count) * kUlvTicksPerCount;
    const double perMillisecond = m_pDevice->GetReferenceClock() * 10.0;
    return static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(static_cast<double>(ticks) / perMillisecond));
}

void CSMCMailboxControl::ResetUlvCount()
{
    m_ulvPrevious = 0;
    m_ulvRollovers = 0;
}

void CSMCMailboxControl::EvaluateOrWarn(const std::string& who, const std::string& expression)
{
    CRegCaptureControl* capture = m_pDevice->GetRegCaptureControl();
    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    std::string valueName;
    bool isRead = false;
    if (capture == nullptr ||
        !capture->EvaluateRegisterExpression(expression, &offset, &value, valueName, &isRead)) {
        Warning() << who << " - EvaluateRegisterAccessExpression failed!" << std::endl;
        Warning() << who << " - buf = " << expression << std::endl;
        Warning() << who << " - offset = 0x" << std::hex << offset << " , read = 0x" << value
                  << std::endl;
    }
}
