#include "pravik/families/shared/smc_mailbox_control.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "pravik/base/byte_swap.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/control_files.h"
#include "pravik/families/shared/smc_table_files.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr std::uint32_t kRamAddress = 128;
constexpr std::uint32_t kRamData = 129;
constexpr std::uint32_t kSingleAccess = 1u << 16;
constexpr std::uint32_t kSmcControl = 130;
constexpr std::uint32_t kRunBit0 = 1u << 0;
constexpr std::uint32_t kRunBit11 = 1u << 11;
constexpr std::uint32_t kRunBits = kRunBit0 | kRunBit11;
constexpr std::uint32_t kMessageRegister = 131;
constexpr std::uint32_t kMessageAndResponse = 0xFFFF;
constexpr unsigned kResponseShift = 8;
constexpr std::uint32_t kResponseMask = 0xFF;
constexpr std::uint32_t kFirstMessage = 16;
constexpr std::uint32_t kLastMessage = 255;
constexpr std::uint32_t kPolls = 3000;
constexpr std::uint32_t kPollDelayMicroseconds = 100;
constexpr std::uint32_t kHaltMessage = 0x10;
constexpr std::uint32_t kCACDisabled = 1u << 21;

constexpr std::uint32_t kCacPollMicroseconds = 1000;
constexpr const char* kStopFile = "cac_dpm_monitor_stop";

constexpr std::uint32_t kHeaderAddress = 0x100;
constexpr std::size_t kFanTableWord = 4;
constexpr std::size_t kFanTableWords = 9;
constexpr std::uint32_t kFanTablePresent = 1;

}  // namespace

CSMCMailboxControl::CSMCMailboxControl(CGraphicsDevice* device, const Layout& layout)
    : CSMCControl(device), m_layout(layout)
{
}

std::string CSMCMailboxControl::Who(const char* operation) const
{
    return std::string(m_layout.name) + "::" + operation + "()";
}

void CSMCMailboxControl::ReadWords(std::uint32_t address, std::span<std::uint32_t> words)
{
    m_pDevice->MMRegWrite32(kRamAddress, address);
    for (std::uint32_t& word : words) {
        word = m_pDevice->MMRegRead32(kRamData);
    }
}

CSMCMailboxControl::FirmwareHeader CSMCMailboxControl::ReadHeader()
{
    FirmwareHeader header{};
    ReadWords(kHeaderAddress, std::span(header).first(m_layout.headerWords));
    return header;
}

bool CSMCMailboxControl::ReadSMCRAM(std::uint32_t address, std::uint32_t* value)
{
    m_pDevice->MMRegWrite32(kRamAddress, address | kSingleAccess);
    *value = m_pDevice->MMRegRead32(kRamData);
    return true;
}

bool CSMCMailboxControl::WriteSMCRAM(std::uint32_t address, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(kRamAddress, address | kSingleAccess);
    m_pDevice->MMRegWrite32(kRamData, value);
    return true;
}

// The message goes out with the response field cleared, so that a response left from an earlier
// message is never taken for this one's.
bool CSMCMailboxControl::send_cmd(std::uint32_t message)
{
    const std::string who = Who("send_cmd");
    Debug() << who << " - Sending SMC cmd 0x" << std::hex << message << std::endl;
    if (message < kFirstMessage || message > kLastMessage) {
        Error() << who << " - Invalid SMC command" << std::endl;
        return false;
    }
    if (!IsSMCRunning()) {
        Error() << who << " - SMC not running" << std::endl;
        return false;
    }
    const std::uint32_t value = m_pDevice->MMRegRead32(kMessageRegister);
    m_pDevice->MMRegWrite32(kMessageRegister, (value & ~kMessageAndResponse) | message);
    std::uint32_t response = 0;
    for (std::uint32_t poll = 0; poll < kPolls && response == 0; ++poll) {
        response = (m_pDevice->MMRegRead32(kMessageRegister) >> kResponseShift) & kResponseMask;
        if (response == 0) {
            m_pDevice->MicroSecondDelay(kPollDelayMicroseconds);
        }
    }
    if (response == 0) {
        std::ostream& error = Error();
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
    m_pDevice->MMRegWrite32(kRamAddress, kHeaderAddress);
    const std::uint32_t version = m_pDevice->MMRegRead32(kRamData);
    *low = version & 0xFFFF;
    *high = version >> 16;
    return true;
}

void CSMCMailboxControl::ReadSoftRegisters(std::uint32_t* buffer)
{
    const FirmwareHeader header = ReadHeader();
    const std::span<std::uint32_t> words(buffer, m_layout.softRegisterWords);
    std::fill(words.begin(), words.end(), 0);
    ReadWords(header[kSoftRegistersWord] & kBlockAddressBits, words);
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
    CToolLog::Instance()->Info << who << " - stop file = " << control_files::AbsolutePath(kStopFile)
                               << std::endl;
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
