#include "pravik/families/farvale/fv_smc_control.h"

#include <algorithm>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/edc_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kPowerRegister = 0x223;
constexpr std::uint32_t kPowerDivisorBits = 0x3FFF;
constexpr std::uint32_t kSwitchingDelayRegister = 0x207;
constexpr unsigned kTicksPerDelayUnit = 4;  // a unit of 16 ticks

constexpr std::size_t kStateTableWord = 3;
constexpr std::size_t kCacTableWord = 5;
constexpr std::size_t kDpmCountersWord = 10;
constexpr std::uint32_t kTdpLimitOffset = 0xB8;
constexpr std::uint32_t kNearTdpLimitOffset = 0xBC;
constexpr std::uint32_t kDpmCounters = 16;
constexpr std::uint32_t kAveragePowerWord = 284;
constexpr double kPowerScale = 37.0;

constexpr std::uint32_t kGpioDebugRegister = 0x6C;
constexpr std::uint32_t kGpioDebugBit = 1u << 16;
constexpr std::uint32_t kUlvCounterRegister = 0x84;
constexpr std::uint32_t kUlvTimeRegister = 0x88;
constexpr std::uint32_t kSoftCounterRegister = 0x94;

constexpr CSMCMailboxControl::Layout kFarvaleSmc = {"CFVSMCControl", CFVSMCControl::kHeaderWords,
                                                    CFVSMCControl::kSoftRegisterWords,
                                                    kPowerRegister, true};

}  // namespace

CFVSMCControl::CFVSMCControl(CGraphicsDevice* device) : CSMCMailboxControl(device, kFarvaleSmc)
{
    ReadMasterConfigFile();
}

bool CFVSMCControl::IsCACSMCEnabled()
{
    return pravik::IsMorvaneDevice(m_pDevice) && CSMCMailboxControl::IsCACSMCEnabled();
}

bool CFVSMCControl::get_firmware_header(std::uint32_t* buffer, std::uint32_t size)
{
    if (size < kHeaderWords * 4) {
        return false;
    }
    const FirmwareHeader header = ReadHeader();
    std::copy_n(header.begin(), kHeaderWords, buffer);
    return true;
}

std::vector<std::uint32_t> CFVSMCControl::ReadTable(std::uint32_t address, std::size_t count)
{
    std::vector<std::uint32_t> words(count);
    ReadWords(address & kBlockAddressBits, words);
    return words;
}

// SMC RAM is big-endian: counter 2k is the high half of dword k as read, 2k + 1 its low half.
bool CFVSMCControl::GetDPMCounter(std::uint32_t index, std::uint32_t* value)
{
    if (index >= kDpmCounters) {
        return false;
    }
    const FirmwareHeader header = ReadHeader();
    const std::uint32_t word = ReadTable(header[kDpmCountersWord], kDpmCounters / 2)[index / 2];
    *value = (index % 2 == 0 ? word >> 16 : word) & 0xFFFF;
    return true;
}

std::uint32_t CFVSMCControl::SoftRegister(std::uint32_t offset)
{
    SoftRegisters softRegisters{};
    ReadSoftRegisters(softRegisters.data());
    return softRegisters[offset / 4];
}

bool CFVSMCControl::SoftCounterHalf(unsigned shift, std::uint32_t* value, bool clear)
{
    *value = (SoftRegister(kSoftCounterRegister) >> shift) & 0xFFFF;
    if (clear) {
        WriteSMCRAM(ReadHeader()[kSoftRegistersWord] + kSoftCounterRegister, 0);
    }
    return true;
}

bool CFVSMCControl::GetSMCCounterHigh(std::uint32_t* value, bool clear)
{
    return SoftCounterHalf(16, value, clear);
}

bool CFVSMCControl::GetSMCCounter(std::uint32_t* value, bool clear)
{
    return SoftCounterHalf(0, value, clear);
}

bool CFVSMCControl::GetSMCStatusWord(std::uint32_t* value)
{
    *value = pravik::IsMorvaneDevice(m_pDevice) ? 0 : SoftRegister(kUlvCounterRegister);
    return true;
}

bool CFVSMCControl::ResetTimeInULV()
{
    if (pravik::IsMorvaneDevice(m_pDevice)) {
        return false;
    }
    const std::uint32_t softRegisters = ReadHeader()[kSoftRegistersWord];
    WriteSMCRAM(softRegisters + kUlvCounterRegister, 0);
    WriteSMCRAM(softRegisters + kUlvTimeRegister, 0);
    ResetUlvCount();
    return true;
}

bool CFVSMCControl::get_time_in_ulv(std::uint32_t* milliseconds)
{
    *milliseconds =
        pravik::IsMorvaneDevice(m_pDevice)
            ? 0
            : UlvMilliseconds("CFVSMCControl::get_time_in_ulv", SoftRegister(kUlvTimeRegister));
    return true;
}

bool CFVSMCControl::PowerDivisor(const char* who, std::uint32_t* divisor)
{
    *divisor = m_pDevice->MMRegRead32(kPowerRegister) & kPowerDivisorBits;
    if (*divisor == 0) {
        Error() << "CFVSMCControl::" << who << "() - the power divisor (bits 13:0 of 0x223) is 0"
                << std::endl;
        return false;
    }
    return true;
}

// The EDC control gives the tick length also when its counters are not available.
bool CFVSMCControl::NanosecondsPerTick(const char* who, std::uint32_t* nanoseconds)
{
    CEDCControl* edc = m_pDevice->GetEDCControl();
    std::uint32_t maximum = 0;
    *nanoseconds = 0;
    if (edc != nullptr) {
        edc->GetMaxTrainigTime(&maximum, nanoseconds);
    }
    if (*nanoseconds == 0) {
        Error() << "CFVSMCControl::" << who
                << "() - no reference-clock tick length from the EDC control" << std::endl;
        return false;
    }
    return true;
}

bool CFVSMCControl::Conversion(const char* who, TdpConversion* conversion)
{
    return PowerDivisor(who, &conversion->divisor) &&
           NanosecondsPerTick(who, &conversion->nanosecondsPerTick);
}

bool CFVSMCControl::GetLimit(const char* who, std::uint32_t offset, std::uint32_t* limit)
{
    const std::uint32_t stateTable = ReadHeader()[kStateTableWord];
    TdpConversion conversion{};
    if (!Conversion(who, &conversion)) {
        return false;
    }
    std::uint32_t raw = 0;
    ReadSMCRAM(stateTable + offset, &raw);
    *limit = (raw >> 2) / (conversion.divisor * conversion.nanosecondsPerTick);
    return true;
}

bool CFVSMCControl::SetLimit(const char* who, std::uint32_t offset, std::uint32_t limit)
{
    const std::uint32_t stateTable = ReadHeader()[kStateTableWord];
    TdpConversion conversion{};
    if (!Conversion(who, &conversion)) {
        return false;
    }
    return WriteSMCRAM(stateTable + offset,
                       limit * conversion.divisor * conversion.nanosecondsPerTick * 4);
}

bool CFVSMCControl::GetTdpLimit(std::uint32_t* limit)
{
    return GetLimit("GetTdpLimit", kTdpLimitOffset, limit);
}

bool CFVSMCControl::SetTdpLimit(std::uint32_t limit)
{
    return SetLimit("SetTdpLimit", kTdpLimitOffset, limit);
}

bool CFVSMCControl::GetNearTdpLimit(std::uint32_t* limit)
{
    return GetLimit("GetNearTdpLimit", kNearTdpLimitOffset, limit);
}

bool CFVSMCControl::SetNearTdpLimit(std::uint32_t limit)
{
    return SetLimit("SetNearTdpLimit", kNearTdpLimitOffset, limit);
}

bool CFVSMCControl::GetCACVDDCPowerConsumption(float* watts)
{
    *watts = 0;
    if (!IsCACSMCEnabled()) {
        return false;
    }
    const std::uint32_t cacTable = ReadHeader()[kCacTableWord];
    std::uint32_t divisor = 0;
    if (!PowerDivisor("GetCACVDDCPowerConsumption", &divisor)) {
        return false;
    }
    const std::uint32_t average = ReadTable(cacTable, kCacTableWords)[kAveragePowerWord];
    *watts = static_cast<float>(((average >> 2) / kPowerScale) / divisor);
    return true;
}

bool CFVSMCControl::ProgramSwitchingDelay(std::uint32_t delay, std::uint32_t unit)
{
    std::uint32_t ticks = 0;
    if (!SwitchingDelayTicks("CFVSMCControl::ProgramSwitchingDelay()", delay, unit, &ticks)) {
        return false;
    }
    m_pDevice->MMRegWrite32(kSwitchingDelayRegister, ticks >> kTicksPerDelayUnit);
    return true;
}

bool CFVSMCControl::enable_gpio_debug(bool on)
{
    const std::uint32_t address = ReadHeader()[kSoftRegistersWord] + kGpioDebugRegister;
    std::uint32_t value = 0;
    ReadSMCRAM(address, &value);
    value = on ? value | kGpioDebugBit : value & ~kGpioDebugBit;
    WriteSMCRAM(address, value);
    Debug() << "SOFTREG.GPIO_DEBUG = " << std::hex << value << std::endl;
    return true;
}

bool CFVSMCControl::GetCACHistoryNumEntries(std::uint32_t* count)
{
    *count = static_cast<std::uint32_t>(m_cacHistory.size());
    return true;
}

bool CFVSMCControl::GetDPMHistoryNumEntries(std::uint32_t* count)
{
    *count = static_cast<std::uint32_t>(m_dpmHistory.size());
    return true;
}
