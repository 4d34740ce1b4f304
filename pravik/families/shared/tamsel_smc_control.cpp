#include "pravik/families/shared/tamsel_smc_control.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "pravik/base/byte_swap.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kRamAddress = 128;
constexpr std::uint32_t kRamData = 129;
constexpr std::uint32_t kSingleAccess = 1u << 16;
constexpr std::uint32_t kBlockAddressBits = 0xFFFC;
constexpr std::uint32_t kSmcControl = 130;
constexpr std::uint32_t kRunBits = (1u << 0) | (1u << 11);
constexpr std::uint32_t kRunBit0 = 1u << 0;
constexpr std::uint32_t kRunBit11 = 1u << 11;
constexpr std::uint32_t kMessageRegister = 131;
constexpr std::uint32_t kMessageAndResponse = 0xFFFF;
constexpr unsigned kResponseShift = 8;
constexpr std::uint32_t kResponseMask = 0xFF;
constexpr std::uint32_t kFirstMessage = 16;
constexpr std::uint32_t kLastMessage = 255;
constexpr std::uint32_t kPolls = 3000;
constexpr std::uint32_t kPollDelayMicroseconds = 100;
constexpr std::uint32_t kHaltMessage = 0x10;
constexpr std::uint32_t kCACStatusRegister = 554;
constexpr std::uint32_t kCACDisabled = 1u << 21;

constexpr std::uint32_t kHeaderAddress = 0x100;
constexpr std::uint32_t kHeaderBytes = CTamselSMCControl::kHeaderWords * 4;
constexpr std::size_t kSoftRegistersWord = 2;
constexpr std::size_t kFanTableWord = 4;
constexpr std::size_t kLoggedHeaderWords = 10;
const char* const kHeaderFieldNames[kLoggedHeaderWords] = {
    "version = ",         "flags = ",         "softRegisters = ", "stateTable = ",
    "fanTable = ",        "cacTable = ",      "currentState = ",  "currentPerformanceLevel = ",
    "mcRegisterTable = ", "dpmCacHistory = ",
};
constexpr std::size_t kFanTableWords = 9;
constexpr std::uint32_t kFanTablePresent = 1;
constexpr std::uint32_t kDPMStatusFirstWord = 6;
constexpr std::uint32_t kDPMStatusFields = 3;

}  // namespace

void CTamselSMCControl::ReadWords(std::uint32_t address, std::span<std::uint32_t> words)
{
    m_pDevice->MMRegWrite32(kRamAddress, address);
    for (std::uint32_t& word : words) {
        word = m_pDevice->MMRegRead32(kRamData);
    }
}

CTamselSMCControl::FirmwareHeader CTamselSMCControl::ReadHeader()
{
    return ReadBlock<kHeaderWords>(kHeaderAddress);
}

bool CTamselSMCControl::ReadSMCRAM(std::uint32_t address, std::uint32_t* value)
{
    m_pDevice->MMRegWrite32(kRamAddress, address | kSingleAccess);
    *value = m_pDevice->MMRegRead32(kRamData);
    return true;
}

bool CTamselSMCControl::WriteSMCRAM(std::uint32_t address, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(kRamAddress, address | kSingleAccess);
    m_pDevice->MMRegWrite32(kRamData, value);
    return true;
}

// The message goes out with the response field cleared, so that a response left from an earlier
// message is never taken for this one's.
bool CTamselSMCControl::send_cmd(std::uint32_t message)
{
    Debug() << "CTamselSMCControl::send_cmd() - Sending SMC cmd 0x" << std::hex << message
            << std::endl;
    if (message < kFirstMessage || message > kLastMessage) {
        Error() << "CTamselSMCControl::send_cmd() - Invalid SMC command" << std::endl;
        return false;
    }
    if (!IsSMCRunning()) {
        Error() << "CTamselSMCControl::send_cmd() - SMC not running" << std::endl;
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
        Error() << "CTamselSMCControl::send_cmd() - Timed out waiting for SMC response"
                << std::endl;
        return false;
    }
    if (response != 1 && response != 2) {
        Error() << "CTamselSMCControl::send_cmd() - SMC response not OK" << std::endl;
        return false;
    }
    return true;
}

bool CTamselSMCControl::IsCACSMCEnabled()
{
    return (m_pDevice->MMRegRead32(kCACStatusRegister) & kCACDisabled) == 0;
}

bool CTamselSMCControl::IsSMCRunning()
{
    return (m_pDevice->MMRegRead32(kSmcControl) & kRunBits) == kRunBits;
}

bool CTamselSMCControl::DumpFanTable()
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

bool CTamselSMCControl::get_firmware_header(std::uint32_t* buffer, std::uint32_t size)
{
    if (size < kHeaderBytes) {
        return false;
    }
    const FirmwareHeader header = ReadHeader();
    std::copy(header.begin(), header.end(), buffer);
    std::ostream& debug = Debug();
    debug << "CTamselSMCControl::get_firmware_header() - Smc_Firmware_Header" << std::endl;
    debug << std::string(87, '=') << std::endl;
    for (std::size_t i = 0; i < kLoggedHeaderWords; ++i) {
        debug << kHeaderFieldNames[i] << std::hex << header[i] << std::endl;
    }
    return true;
}

bool CTamselSMCControl::GetUcodeVersion(std::uint32_t* low, std::uint32_t* high)
{
    m_pDevice->MMRegWrite32(kRamAddress, kHeaderAddress);
    const std::uint32_t version = m_pDevice->MMRegRead32(kRamData);
    *low = version & 0xFFFF;
    *high = version >> 16;
    return true;
}

void CTamselSMCControl::ReadSoftRegisters(std::uint32_t* buffer)
{
    const FirmwareHeader header = ReadHeader();
    const auto words =
        ReadBlock<kSoftRegisterWords>(header[kSoftRegistersWord] & kBlockAddressBits);
    std::copy(words.begin(), words.end(), buffer);
}

bool CTamselSMCControl::GetDPMStatusField(std::uint32_t index, std::uint32_t* value)
{
    if (index >= kDPMStatusFields) {
        return false;
    }
    std::array<std::uint32_t, kSoftRegisterWords> softRegisters{};
    ReadSoftRegisters(softRegisters.data());
    *value = softRegisters[kDPMStatusFirstWord + index];
    return true;
}

// A halt message the SMC does not accept is reported; the run bits are cleared either way.
void CTamselSMCControl::stop()
{
    if (IsSMCRunning() && !send_cmd(kHaltMessage)) {
        Error() << "CTamselSMCControl::stop() - Can't halt SMC " << std::endl;
    }
    m_pDevice->MMRegWrite32(kSmcControl, m_pDevice->MMRegRead32(kSmcControl) & ~kRunBits);
}

void CTamselSMCControl::StartSMC()
{
    SetSMCControlBit0();
    m_pDevice->MMRegWrite32(kSmcControl, m_pDevice->MMRegRead32(kSmcControl) | kRunBit11);
}

void CTamselSMCControl::SetSMCControlBit0()
{
    m_pDevice->MMRegWrite32(kSmcControl, m_pDevice->MMRegRead32(kSmcControl) | kRunBit0);
}
