/*
 * Turns numbered DPM domains and levels into reads of SMC words and into SMC messages, with the
 * addresses, bit places and message numbers taken from the layout. Queries find the domain's entry
 * through MapOf and then read its words, while changes end in Send or SendWithArgument on the
 * device's SMC control. Nothing is cached, so a method built on others reads the same words
 * several times, and the firmware may change them in between. The level count, the current level
 * and the active test branch off for the voltage domain before they look for an entry.
 */
#include "pravik/families/shared/smc/smc_dpm_domains.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"

namespace {

// Voltages are whole numbers of 10 uV so that they can be compared for equality. A VID of 64 gives
// 155000 - 625 * 64 = 115000, or 1.15 V, and a level of code 4600 matches it because 4600 * 25 =
// 115000.
constexpr std::int64_t kVoltageAtVid0 = 155000;  // 10 uV
constexpr std::int64_t kVoltagePerVid = 625;
constexpr std::int64_t kVoltagePerCode = 25;
// The step of kVoltagePerCode in volts, for text alone: code 4600 shows as 1.150.
constexpr double kVoltsPerCode = 0.00025;
constexpr unsigned kStatusShift = 8;
// Levels 0 to 7 have a bit in the active mask; outside the voltage domain a higher level counts as
// inactive and cannot be activated.
constexpr std::uint32_t kMaskBits = 8;
constexpr std::uint32_t kNoLevel = 0xFFFFFFFF;

// Zero is the yes, so an answer must be compared with kForced and not tested as a bool.
constexpr std::uint32_t kForced = 0;
constexpr std::uint32_t kNotDone = 1;
constexpr std::uint32_t kNoForceMessage = 2;

std::uint32_t FieldOf(std::uint32_t value, const SmcDpmField& field)
{
    // Shifting a 32-bit value by 32 is undefined in C++, so a full-width field gets its mask
    // directly. For low 8 and width 4, 0x1234 gives 0x12 and then 0x2.
    const std::uint32_t mask = field.width >= 32 ? 0xFFFFFFFF : (1u << field.width) - 1;
    return (value >> field.low) & mask;
}

// The value with that many decimals ("%.02f").
std::string Fixed(double value, int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

}  // namespace

// The layout is held by reference, not copied, so it must outlive this object.
CSmcDpmDomains::CSmcDpmDomains(CGraphicsDevice* device, const SmcDpmLayout& layout)
    : m_pDevice(device), m_layout(layout)
{
}

// The domain number is the index into the layout's table. Null stands both for a number past its
// end and for an entry without a label, so callers need one test.
const SmcDpmDomain* CSmcDpmDomains::MapOf(std::uint32_t domain) const
{
    if (domain >= m_layout.domains.size() || m_layout.domains[domain].bits.label == nullptr) {
        return nullptr;
    }
    return &m_layout.domains[domain];
}

// Gives false for a device without an SMC control as well as for a stopped SMC; the operation's
// name goes into the Debug line.
bool CSmcDpmDomains::SmcRunning(const char* operation)
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    if (smc != nullptr && smc->IsSMCRunning()) {
        return true;
    }
    Debug() << m_layout.owner << "::" << operation << "() : SMC not active" << std::endl;
    return false;
}

std::uint32_t CSmcDpmDomains::ReadSmc(std::uint32_t address)
{
    return m_pDevice->SMUINDConfigRegRead32(address);
}

std::uint32_t CSmcDpmDomains::ReadField(const SmcDpmField& field)
{
    return FieldOf(ReadSmc(field.address), field);
}

// False when there is no SMC control, otherwise whatever send_cmd reports.
bool CSmcDpmDomains::Send(std::uint32_t message)
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    return smc != nullptr && smc->send_cmd(message);
}

bool CSmcDpmDomains::SendWithArgument(std::uint32_t message, std::uint32_t argument)
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    return smc != nullptr && smc->send_cmd(message, argument, nullptr);
}

bool CSmcDpmDomains::IsDPMDomainSupported(std::uint32_t domain) const
{
    return MapOf(domain) != nullptr;
}

bool CSmcDpmDomains::IsDPMEnabled(std::uint32_t domain)
{
    if (!SmcRunning("IsDPMEnabled")) {
        return false;
    }
    const SmcDpmDomain* map = MapOf(domain);
    return map != nullptr && (ReadSmc(m_layout.enables) >> map->bits.enableBit & 1u) != 0;
}

// Tests the SMC itself before calling IsDPMEnabled, so a stopped SMC is answered here without a
// Debug line.
std::uint32_t CSmcDpmDomains::GetDPMStatus(std::uint32_t domain)
{
    const SmcDpmDomain* map = MapOf(domain);
    CSMCControl* smc = m_pDevice->GetSMCControl();
    if (smc == nullptr || !smc->IsSMCRunning() || map == nullptr || !map->bits.forcedBit) {
        return kNotDone;
    }
    return IsDPMEnabled(domain) ? 0 : kNotDone;
}

// On false the caller's value is left untouched. A status word of 0x1234 gives 0x12.
bool CSmcDpmDomains::GetDPMDomainState(std::uint32_t domain, std::uint32_t* value)
{
    const SmcDpmDomain* map = MapOf(domain);
    if (map == nullptr || map->levels.statusWord == 0) {
        return false;
    }
    *value = ReadSmc(map->levels.statusWord) >> kStatusShift;
    return true;
}

bool CSmcDpmDomains::EnableDPM(std::uint32_t domain, bool enable)
{
    if (!SmcRunning("EnableDPM")) {
        return false;
    }
    const SmcDpmDomain* map = MapOf(domain);
    if (map == nullptr) {
        return false;
    }
    // The release has to go out before the disable message. Its result is not looked at: the
    // disable is sent either way and alone decides the answer.
    if (!enable && map->bits.forcedBit && IsForcedDPMState(domain) == kForced) {
        UnForceDPMState(domain);
    }
    return Send(enable ? map->messages.enable : map->messages.disable);
}

std::uint32_t CSmcDpmDomains::GetMaxNumDPMStates(std::uint32_t domain)
{
    if (!SmcRunning("GetMaxNumDPMStates")) {
        return 0;
    }
    if (domain == kVoltageDomain) {
        // The cap bounds the level loops and range checks built on this count, whatever the
        // firmware's field holds.
        return std::min(ReadField(m_layout.voltage.count), m_layout.voltage.mostLevels);
    }
    const SmcDpmDomain* map = MapOf(domain);
    return map == nullptr ? 0 : ReadField(map->fields.count);
}

// The caller keeps the level below the count. With a codeShift of 16, a word of 0x11F80000 gives
// 0x11F8, which is code 4600.
std::uint32_t CSmcDpmDomains::VoltageCode(std::uint32_t level)
{
    const SmcDpmVoltageLevels& voltage = m_layout.voltage;
    return ReadSmc(voltage.firstLevel + voltage.levelBytes * level) >> voltage.codeShift;
}

// The VID's voltage in whole 10 uV steps, compared exactly with each level's.
std::uint32_t CSmcDpmDomains::CurrentVoltageLevel()
{
    const std::int64_t voltage =
        kVoltageAtVid0 - kVoltagePerVid * std::int64_t{ReadField(m_layout.voltage.vid)};
    std::uint32_t current = 0;
    const std::uint32_t count = GetMaxNumDPMStates(kVoltageDomain);
    // The loop runs on after a match, so the highest of several equal levels wins; with no match
    // the answer stays 0.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (std::int64_t{VoltageCode(i)} * kVoltagePerCode == voltage) {
            current = i;
        }
    }
    return current;
}

std::uint32_t CSmcDpmDomains::GetCurrentDPMState(std::uint32_t domain)
{
    if (!SmcRunning("GetCurrentDPMState")) {
        return 0;
    }
    if (domain == kVoltageDomain) {
        return CurrentVoltageLevel();
    }
    const SmcDpmDomain* map = MapOf(domain);
    return map == nullptr ? 0 : ReadField(map->fields.current);
}

bool CSmcDpmDomains::IsDpmStateActive(std::uint32_t domain, std::uint32_t level)
{
    if (!SmcRunning("IsDpmStateActive")) {
        return false;
    }
    // An unknown domain has a count of 0, so each of its levels is refused here.
    if (level >= GetMaxNumDPMStates(domain)) {
        Debug() << m_layout.owner << "::IsDpmStateActive() : state is out of range." << std::endl;
        return false;
    }
    if (domain == kVoltageDomain) {
        return true;
    }
    const SmcDpmDomain* map = MapOf(domain);
    // The level is compared with the mask's size before it serves as a shift count.
    return map != nullptr && level < kMaskBits &&
           (ReadField(map->fields.activeMask) >> level & 1u) != 0;
}

bool CSmcDpmDomains::SetDpmStateActive(std::uint32_t domain, std::uint32_t level, bool active)
{
    // A stopped SMC also ends here, since its count is 0 and no level lies below that.
    if (level >= GetMaxNumDPMStates(domain)) {
        Debug() << m_layout.owner << "::SetDpmStateActive() : state is out of range." << std::endl;
        return false;
    }
    if (!SmcRunning("SetDpmStateActive")) {
        return false;
    }
    // No message goes out when the level already has the wanted state. The voltage domain answers
    // true without a message too.
    if (IsDpmStateActive(domain, level) == active || domain == kVoltageDomain) {
        return true;
    }
    const SmcDpmDomain* map = MapOf(domain);
    if (map == nullptr || level >= kMaskBits) {
        return false;
    }
    if (map->bits.forcedBit) {
        const std::uint32_t bit = 1u << level;
        // Starts from the low editedMaskBits bits of the current mask, so higher bits are not sent
        // back. From 0b0111, deactivating level 1 sends 0b0101 and activating level 3 sends
        // 0b1111.
        const std::uint32_t mask =
            FieldOf(ReadField(map->fields.activeMask), {0, 0, map->levels.editedMaskBits});
        return SendWithArgument(map->messages.activate, active ? mask | bit : mask & ~bit);
    }
    // Without a forced bit the message carries one level's bit, so a request to deactivate is
    // refused before anything is sent.
    return active && SendWithArgument(map->messages.activate, 1u << level);
}

// With no active level every level is out of range.
std::uint32_t CSmcDpmDomains::ForceDPMState(std::uint32_t domain, std::uint32_t level)
{
    const auto outOfRange = [this] {
        Debug() << m_layout.owner << "::ForceDPMState() : state is out of range." << std::endl;
        return kNotDone;
    };
    const std::uint32_t count = GetMaxNumDPMStates(domain);
    if (level >= count) {
        return outOfRange();
    }
    if (!SmcRunning("ForceDPMState")) {
        return kNotDone;
    }
    // Finds the range of active levels, which may have gaps. A mask of 0b10100 gives lowest 2 and
    // highest 4.
    std::uint32_t lowest = kNoLevel;
    std::uint32_t highest = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (IsDpmStateActive(domain, i)) {
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
    }
    // With lowest 2 and highest 4, level 2 means target 4 and level 3 is out of range. The
    // kNoLevel test comes first in the condition below because the sum is meaningless without an
    // active level.
    const std::uint32_t target = lowest + level;
    if (lowest == kNoLevel || target > highest) {
        return outOfRange();
    }
    // A target inside the range can still fall in a gap: with mask 0b10100, level 1 means target
    // 3, which is refused.
    if (!IsDpmStateActive(domain, target)) {
        Debug() << "CTezlinWattmodeControl::ForceDPMState() : state is not active" << std::endl;
        return kNotDone;
    }
    const SmcDpmDomain* map = MapOf(domain);
    // Level 2 of the answers is reached by the voltage domain when the layout gives it no entry,
    // once its level has passed the checks above.
    if (map == nullptr) {
        return domain == kVoltageDomain ? kNoForceMessage : kNotDone;
    }
    if (map->messages.force == 0) {
        return kNoForceMessage;
    }
    return SendWithArgument(map->messages.force, target) ? kForced : kNotDone;
}

std::uint32_t CSmcDpmDomains::UnForceDPMState(std::uint32_t domain)
{
    if (!SmcRunning("UnForceDPMState")) {
        return kNotDone;
    }
    const SmcDpmDomain* map = MapOf(domain);
    if (map == nullptr || map->messages.unforce == 0) {
        return kNotDone;
    }
    return Send(map->messages.unforce) ? kForced : kNotDone;
}

std::uint32_t CSmcDpmDomains::IsForcedDPMState(std::uint32_t domain)
{
    if (!SmcRunning("IsForcedDPMState")) {
        return kNotDone;
    }
    const SmcDpmDomain* map = MapOf(domain);
    if (map == nullptr || !map->bits.forcedBit) {
        return kNotDone;
    }
    return (ReadSmc(m_layout.enables) >> *map->bits.forcedBit & 1u) != 0 ? kForced : kNotDone;
}

// The whole word is the count here; nothing is masked off before it is scaled to MHz.
std::string CSmcDpmDomains::Clock(std::uint32_t address)
{
    return Fixed(ReadSmc(address) * m_layout.megahertzPerCount, 2);
}

std::string CSmcDpmDomains::LevelDescription(std::uint32_t domain, std::uint32_t level)
{
    if (domain == kVoltageDomain) {
        return Fixed(VoltageCode(level) * kVoltsPerCode, 3);
    }
    // Indexes the table without a check, so the caller must have ruled out unknown domains, as
    // GetDPMStateDescription does.
    const SmcDpmDomain& map = m_layout.domains[domain];
    const std::uint32_t record = map.levels.first + map.levels.bytes * level;
    switch (map.levels.text) {
    case SmcDpmLevelText::kLinkValue:
        return std::to_string(ReadSmc(record) >> 24);
    case SmcDpmLevelText::kTwoClocks:
        // The second clock is in the 32-bit word right after the first, 4 bytes on.
        return Clock(record) + " | " + Clock(record + 4);
    case SmcDpmLevelText::kClock:
        break;
    }
    return Clock(record);
}

bool CSmcDpmDomains::GetDPMStateDescription(std::uint32_t domain, std::uint32_t level, char* buffer,
                                            std::uint32_t size)
{
    if (buffer == nullptr || size == 0) {
        return false;
    }
    // Emptied before the checks, so a refused call still leaves a terminated string.
    buffer[0] = '\0';
    if (level >= GetMaxNumDPMStates(domain) || !SmcRunning("GetDPMStateDescription") ||
        (domain != kVoltageDomain && MapOf(domain) == nullptr)) {
        return false;
    }
    pravik::CopyTextToBuffer(LevelDescription(domain, level), buffer, size);
    return true;
}

// The numbers in reportOrder index the table directly and their labels are printed unchecked, so
// they must name labelled domains. With the SMC stopped, each shows as OFF without levels.
std::string CSmcDpmDomains::StatusReport()
{
    std::ostringstream report;
    for (const std::uint32_t domain : m_layout.reportOrder) {
        const SmcDpmDomain& map = m_layout.domains[domain];
        report << map.bits.label << (IsDPMEnabled(domain) ? "ON" : "OFF") << "\n";
        for (std::uint32_t i = 0; i < GetMaxNumDPMStates(domain); ++i) {
            // Zeroed for each level, so a description that fails prints as empty text and not as
            // the previous level's.
            char description[256] = {};
            GetDPMStateDescription(domain, i, description, sizeof description);
            report << "        Level " << i << " : " << description
                   << (map.levels.text == SmcDpmLevelText::kLinkValue ? " ( " : " MHz ( ")
                   << (IsDpmStateActive(domain, i) ? "Active" : "Inactive")
                   << (GetCurrentDPMState(domain) == i ? ", Current" : "") << " )\n";
        }
        report << "\n";
    }
    return report.str();
}

bool CSmcDpmDomains::QueryDPMStatusReport(char* buffer, std::uint32_t size)
{
    if (buffer == nullptr) {
        return false;
    }
    // The result tells only that there was a buffer; a stopped SMC still gives true and a report.
    pravik::CopyTextToBuffer(StatusReport(), buffer, size);
    return true;
}
