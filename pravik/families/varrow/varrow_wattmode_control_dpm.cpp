// DPM of the Varrow Wattmode control: one engine over the map of where the SMC firmware keeps
// each domain's state and which messages act on it.
#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/varrow/varrow_wattmode_control.h"

namespace {

// A field of an SMC word.
struct SmcField {
    std::uint32_t address;
    unsigned low;
    unsigned width;
};

// How a level's record shows in its description.
enum class LevelText { kClock, kTwoClocks, kLinkValue };

constexpr std::uint32_t kEnables = 0x3F818;
constexpr std::uint32_t kCountsA = 0x3F10C;
constexpr std::uint32_t kCountsB = 0x3F110;
constexpr std::uint32_t kMasksA = 0x3FD70;
constexpr std::uint32_t kMasksB = 0x3FD74;
constexpr std::uint32_t kEngineMemoryLevels = 0xC0200014;
constexpr std::uint32_t kOtherLevels = 0xE0003028;
constexpr std::size_t kDomains = CVarrowWattmodeControl::kDomains;

// Where the firmware keeps a domain's DPM state and the messages that change it, by domain
// (domain 2, the voltage levels, has none of these); 0 for a message the domain does not have.
struct DomainBits {
    const char* label;   // in the status report
    unsigned enableBit;  // of kEnables
    std::optional<unsigned> forcedBit;
};
constexpr DomainBits kBits[kDomains] = {
    {"    SCLK DPM : ", 0, 18},          {"    MCLK DPM : ", 1, 19},
    {nullptr, 0, std::nullopt},          {"    PCIE Link DPM : ", 7, 21},
    {"    QVX DPM : ", 3, std::nullopt}, {"    QVN DPM : ", 4, std::nullopt},
    {"    ACP DPM : ", 5, std::nullopt}, {"    SAMU DPM : ", 6, std::nullopt}};

struct DomainFields {
    SmcField count;
    SmcField activeMask;
    SmcField current;
};
constexpr DomainFields kFields[kDomains] = {
    {{kCountsA, 24, 8}, {kMasksA, 24, 8}, {kEngineMemoryLevels, 16, 5}},
    {{kCountsA, 16, 8}, {kMasksA, 16, 8}, {kEngineMemoryLevels, 8, 4}},
    {},
    {{kCountsA, 8, 8}, {kMasksA, 0, 8}, {kOtherLevels, 3, 3}},
    {{kCountsA, 0, 8}, {kMasksB, 24, 8}, {kOtherLevels, 9, 3}},
    {{kCountsB, 24, 8}, {kMasksB, 0, 8}, {kOtherLevels, 15, 3}},
    {{kCountsB, 16, 8}, {kMasksB, 8, 8}, {kOtherLevels, 21, 3}},
    {{kCountsB, 8, 8}, {kMasksB, 16, 8}, {kOtherLevels, 27, 3}}};

// The activation message takes the edited mask (domains with a forced bit), else the level's
// bit alone.
struct DomainMessages {
    std::uint32_t enable;
    std::uint32_t disable;
    std::uint32_t activate;
    std::uint32_t force;
    std::uint32_t unforce;
};
constexpr DomainMessages kMessages[kDomains] = {{0x14E, 0x14F, 0x145, 0x104, 0x41},
                                                {0x150, 0x151, 0x146, 0x131, 0x132},
                                                {},
                                                {0x136, 0x13D, 0x167, 0x147, 0x148},
                                                {0x154, 0x155, 0x12D, 0, 0},
                                                {0x15A, 0x15B, 0x12E, 0, 0},
                                                {0x158, 0x159, 0x12F, 0, 0},
                                                {0x156, 0x157, 0x130, 0, 0}};

// The status word, and where the level records begin and how far apart they are.
struct DomainLevels {
    std::uint32_t statusWord;
    std::uint32_t first;
    std::uint32_t bytes;
    LevelText text;
};
constexpr DomainLevels kLevels[kDomains] = {{0x3FD64, 0x3F134, 56, LevelText::kClock},
                                            {0x3FD68, 0x3F340, 72, LevelText::kClock},
                                            {},
                                            {0x3FD6C, 0x3F4E0, 16, LevelText::kLinkValue},
                                            {0, 0x3F594, 16, LevelText::kTwoClocks},
                                            {0, 0x3F614, 8, LevelText::kClock},
                                            {0, 0x3F654, 8, LevelText::kClock},
                                            {0, 0x3F694, 8, LevelText::kClock}};

struct DpmDomain {
    const DomainBits& bits;
    const DomainFields& fields;
    const DomainMessages& messages;
    const DomainLevels& levels;
};
constexpr std::uint32_t kReportOrder[] = {0, 1, 3, 4, 5, 6, 7};

constexpr std::uint32_t kVoltageCount = 0x3F080;
constexpr std::uint32_t kVoltageLevels = 0x3F08C;
constexpr std::uint32_t kVoltageLevelBytes = 8;
constexpr std::uint32_t kCurrentVid = 0xC0200294;
constexpr std::uint32_t kVoltageAtVid0 = 155000;  // 10 uV
constexpr std::uint32_t kVoltagePerVid = 625;
constexpr std::uint32_t kVoltagePerCode = 25;
constexpr double kVoltsPerCode = 0.00025;
constexpr unsigned kStatusShift = 8;
constexpr std::uint32_t kMaskBits = 8;

constexpr std::uint32_t kForced = 0;
constexpr std::uint32_t kNotDone = 1;
constexpr std::uint32_t kNoForceMessage = 2;

// The domain's map; none for domain 2 and past 7.
std::optional<DpmDomain> MapOf(std::uint32_t domain)
{
    if (domain >= kDomains || domain == CVarrowWattmodeControl::kVoltageDomain) {
        return std::nullopt;
    }
    return DpmDomain{kBits[domain], kFields[domain], kMessages[domain], kLevels[domain]};
}

std::uint32_t FieldOf(std::uint32_t value, const SmcField& field)
{
    return (value >> field.low) & ((1u << field.width) - 1);
}

// The value with that many decimals ("%.02f").
std::string Fixed(double value, int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

}  // namespace

bool CVarrowWattmodeControl::SmcRunning(const char* operation)
{
    if (IsSMCRunning()) {
        return true;
    }
    Debug() << "CVarrowWattmodeControl::" << operation << "() : SMC not active" << std::endl;
    return false;
}

std::uint32_t CVarrowWattmodeControl::ReadSmc(std::uint32_t address)
{
    return m_pDevice->SMUINDConfigRegRead32(address);
}

bool CVarrowWattmodeControl::SendWithArgument(std::uint32_t message, std::uint32_t argument)
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    return smc != nullptr && smc->send_cmd(message, argument, nullptr);
}

bool CVarrowWattmodeControl::IsDPMDomainSupported(std::uint32_t domain)
{
    return MapOf(domain).has_value();
}

bool CVarrowWattmodeControl::IsDPMEnabled(std::uint32_t domain)
{
    if (!SmcRunning("IsDPMEnabled")) {
        return false;
    }
    const std::optional<DpmDomain> map = MapOf(domain);
    return map.has_value() && (ReadSmc(kEnables) >> map->bits.enableBit & 1u) != 0;
}

std::uint32_t CVarrowWattmodeControl::GetDPMStatus(std::uint32_t domain)
{
    const std::optional<DpmDomain> map = MapOf(domain);
    if (!IsSMCRunning() || !map || !map->bits.forcedBit) {
        return kNotDone;
    }
    return IsDPMEnabled(domain) ? 0 : kNotDone;
}

bool CVarrowWattmodeControl::GetDPMDomainState(std::uint32_t domain, std::uint32_t* value)
{
    const std::optional<DpmDomain> map = MapOf(domain);
    if (!map || map->levels.statusWord == 0) {
        return false;
    }
    *value = ReadSmc(map->levels.statusWord) >> kStatusShift;
    return true;
}

bool CVarrowWattmodeControl::EnableDPM(std::uint32_t domain, bool enable)
{
    if (!SmcRunning("EnableDPM")) {
        return false;
    }
    const std::optional<DpmDomain> map = MapOf(domain);
    if (!map) {
        return false;
    }
    if (!enable && map->bits.forcedBit && IsForcedDPMState(domain) == kForced) {
        UnForceDPMState(domain);
    }
    return SendSMC(enable ? map->messages.enable : map->messages.disable);
}

std::uint32_t CVarrowWattmodeControl::GetMaxNumDPMStates(std::uint32_t domain)
{
    if (!SmcRunning("GetMaxNumDPMStates") || domain >= kDomains) {
        return 0;
    }
    if (domain == kVoltageDomain) {
        return std::min(ReadSmc(kVoltageCount), kMostVoltageLevels);
    }
    return FieldOf(ReadSmc(kFields[domain].count.address), kFields[domain].count);
}

std::uint32_t CVarrowWattmodeControl::CurrentVoltageLevel()
{
    const std::uint32_t vid = ReadSmc(kCurrentVid) & 0xFF;
    const std::int64_t voltage = std::int64_t{kVoltageAtVid0} - std::int64_t{kVoltagePerVid} * vid;
    std::uint32_t current = 0;
    const std::uint32_t count = GetMaxNumDPMStates(kVoltageDomain);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t code = ReadSmc(kVoltageLevels + kVoltageLevelBytes * i) >> 16;
        if (std::int64_t{code} * kVoltagePerCode == voltage) {
            current = i;
        }
    }
    return current;
}

std::uint32_t CVarrowWattmodeControl::GetCurrentDPMState(std::uint32_t domain)
{
    if (!SmcRunning("GetCurrentDPMState") || domain >= kDomains) {
        return 0;
    }
    if (domain == kVoltageDomain) {
        return CurrentVoltageLevel();
    }
    return FieldOf(ReadSmc(kFields[domain].current.address), kFields[domain].current);
}

std::uint32_t CVarrowWattmodeControl::ActiveMask(std::uint32_t domain)
{
    return FieldOf(ReadSmc(kFields[domain].activeMask.address), kFields[domain].activeMask);
}

bool CVarrowWattmodeControl::IsDpmStateActive(std::uint32_t domain, std::uint32_t level)
{
    if (!SmcRunning("IsDpmStateActive")) {
        return false;
    }
    if (level >= GetMaxNumDPMStates(domain)) {
        Debug() << "CVarrowWattmodeControl::IsDpmStateActive() : state is out of range."
                << std::endl;
        return false;
    }
    if (domain == kVoltageDomain) {
        return true;
    }
    return MapOf(domain).has_value() && level < kMaskBits && (ActiveMask(domain) >> level & 1u);
}

bool CVarrowWattmodeControl::SetDpmStateActive(std::uint32_t domain, std::uint32_t level,
                                               bool active)
{
    if (level >= GetMaxNumDPMStates(domain)) {
        Debug() << "CVarrowWattmodeControl::SetDpmStateActive() : state is out of range."
                << std::endl;
        return false;
    }
    if (!SmcRunning("SetDpmStateActive")) {
        return false;
    }
    if (IsDpmStateActive(domain, level) == active) {
        return true;
    }
    if (domain == kVoltageDomain) {
        return true;
    }
    const std::optional<DpmDomain> map = MapOf(domain);
    if (!map || level >= kMaskBits) {
        return false;
    }
    if (map->bits.forcedBit) {
        const std::uint32_t bit = 1u << level;
        const std::uint32_t mask = ActiveMask(domain);
        return SendWithArgument(map->messages.activate, active ? mask | bit : mask & ~bit);
    }
    return active && SendWithArgument(map->messages.activate, 1u << level);
}

std::uint32_t CVarrowWattmodeControl::ForceDPMState(std::uint32_t domain, std::uint32_t level)
{
    const auto outOfRange = [] {
        Debug() << "CVarrowWattmodeControl::ForceDPMState() : state is out of range." << std::endl;
        return kNotDone;
    };
    const std::uint32_t count = GetMaxNumDPMStates(domain);
    if (level >= count) {
        return outOfRange();
    }
    if (!SmcRunning("ForceDPMState")) {
        return kNotDone;
    }
    std::uint32_t lowest = 0xFFFFFFFF;
    std::uint32_t highest = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (IsDpmStateActive(domain, i)) {
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
    }
    const std::uint32_t target = lowest + level;
    if (lowest == 0xFFFFFFFF || target > highest) {
        return outOfRange();
    }
    if (!IsDpmStateActive(domain, target)) {
        Debug() << "CTezlinWattmodeControl::ForceDPMState() : state is not active" << std::endl;
        return kNotDone;
    }
    const std::optional<DpmDomain> map = MapOf(domain);
    if (!map || map->messages.force == 0) {
        return kNoForceMessage;
    }
    return SendWithArgument(map->messages.force, target) ? kForced : kNotDone;
}

std::uint32_t CVarrowWattmodeControl::UnForceDPMState(std::uint32_t domain)
{
    if (!SmcRunning("UnForceDPMState")) {
        return kNotDone;
    }
    const std::optional<DpmDomain> map = MapOf(domain);
    if (!map || map->messages.unforce == 0) {
        return kNotDone;
    }
    return SendSMC(map->messages.unforce) ? kForced : kNotDone;
}

std::uint32_t CVarrowWattmodeControl::IsForcedDPMState(std::uint32_t domain)
{
    if (!SmcRunning("IsForcedDPMState")) {
        return kNotDone;
    }
    const std::optional<DpmDomain> map = MapOf(domain);
    if (!map || !map->bits.forcedBit) {
        return kNotDone;
    }
    return (ReadSmc(kEnables) >> *map->bits.forcedBit & 1u) != 0 ? kForced : kNotDone;
}

std::string CVarrowWattmodeControl::LevelDescription(std::uint32_t domain, std::uint32_t level)
{
    if (domain == kVoltageDomain) {
        const std::uint32_t code = ReadSmc(kVoltageLevels + kVoltageLevelBytes * level) >> 16;
        return Fixed(code * kVoltsPerCode, 3);
    }
    const DomainLevels& levels = kLevels[domain];
    const std::uint32_t record = levels.first + levels.bytes * level;
    switch (levels.text) {
    case LevelText::kLinkValue:
        return std::to_string(ReadSmc(record) >> 24);
    case LevelText::kTwoClocks:
        return Fixed(ReadSmc(record) / 100.0, 2) + " | " + Fixed(ReadSmc(record + 4) / 100.0, 2);
    case LevelText::kClock:
        break;
    }
    return Fixed(ReadSmc(record) / 100.0, 2);
}

bool CVarrowWattmodeControl::GetDPMStateDescription(std::uint32_t domain, std::uint32_t level,
                                                    char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0) {
        return false;
    }
    buffer[0] = '\0';
    if (level >= GetMaxNumDPMStates(domain) || !SmcRunning("GetDPMStateDescription") ||
        domain >= kDomains) {
        return false;
    }
    pravik::CopyTextToBuffer(LevelDescription(domain, level), buffer, size);
    return true;
}

std::string CVarrowWattmodeControl::VarrowDPMStatusReport()
{
    std::ostringstream report;
    for (const std::uint32_t domain : kReportOrder) {
        report << kBits[domain].label << (IsDPMEnabled(domain) ? "ON" : "OFF") << "\n";
        for (std::uint32_t i = 0; i < GetMaxNumDPMStates(domain); ++i) {
            char description[256] = {};
            GetDPMStateDescription(domain, i, description, sizeof description);
            report << "        Level " << i << " : " << description
                   << (kLevels[domain].text == LevelText::kLinkValue ? " ( " : " MHz ( ")
                   << (IsDpmStateActive(domain, i) ? "Active" : "Inactive")
                   << (GetCurrentDPMState(domain) == i ? ", Current" : "") << " )\n";
        }
        report << "\n";
    }
    return report.str();
}

bool CVarrowWattmodeControl::QueryDPMStatusReport(char* buffer, std::uint32_t size,
                                                  std::uint32_t /*detail*/)
{
    if (buffer == nullptr) {
        return false;
    }
    pravik::CopyTextToBuffer(VarrowDPMStatusReport(), buffer, size);
    return true;
}
