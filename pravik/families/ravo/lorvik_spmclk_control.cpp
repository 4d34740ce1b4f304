#include "pravik/families/ravo/lorvik_spmclk_control.h"

#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/registers_ravo.h"
#include "pravik/hwaccess/pci_device_tree/platform_service.h"

using namespace ravo_mc;
using namespace pravik::mc::fields;

namespace {

constexpr std::uint16_t kMcIndex = 0xE8;
constexpr std::uint16_t kMcData = 0xEC;
constexpr std::uint32_t kMcIndexMask = 0x1FF;
constexpr std::uint32_t kMcWriteEnable = 0x200;

constexpr std::uint32_t kChanging = pravik::mc::MaskOf(kSidePortChanging);
constexpr std::uint32_t kSelectSetB = pravik::mc::MaskOf(kSidePortSelectSetB);
constexpr std::uint32_t kSwitchDelayUs = 1000;
constexpr std::uint32_t kPollReads = 1000;
constexpr std::uint32_t kPollDelayUs = 10;

using Entry = CLorvikSPMclkControl::SPMclkEntry;

// Rising clock; the 40000 setting is there twice.
constexpr std::array<Entry, 77> kEntries = {
    {{10000, 1, 1, 4, 4, 0, 6, 0},   {11200, 2, 1, 9, 4, 0, 4, 0},   {12400, 7, 1, 26, 3, 2, 8, 0},
     {13333, 3, 1, 16, 4, 1, 4, 1},  {13600, 9, 1, 49, 4, 3, 12, 1}, {14800, 9, 1, 40, 3, 3, 8, 0},
     {16000, 5, 1, 24, 3, 2, 4, 1},  {16666, 1, 1, 5, 3, 0, 6, 1},   {17200, 8, 1, 55, 4, 3, 12, 2},
     {18400, 8, 1, 59, 4, 3, 12, 2}, {19600, 8, 1, 47, 3, 3, 12, 1}, {20000, 1, 1, 4, 2, 0, 6, 0},
     {20800, 4, 1, 25, 3, 2, 4, 1},  {22000, 5, 1, 33, 3, 2, 8, 2},  {23200, 8, 1, 37, 2, 3, 8, 0},
     {23333, 1, 1, 7, 3, 0, 4, 2},   {24400, 8, 1, 39, 2, 3, 8, 1},  {25600, 8, 1, 41, 2, 3, 12, 1},
     {26666, 3, 1, 16, 2, 1, 4, 1},  {26800, 8, 1, 43, 2, 3, 12, 1}, {28000, 5, 1, 28, 2, 2, 8, 1},
     {29200, 6, 1, 35, 2, 2, 8, 1},  {30000, 1, 1, 6, 2, 0, 4, 1},   {30400, 9, 1, 55, 2, 3, 12, 1},
     {31600, 3, 1, 19, 2, 2, 4, 2},  {32800, 9, 1, 59, 2, 3, 12, 2}, {33333, 3, 1, 20, 2, 2, 4, 2},
     {34000, 5, 1, 34, 2, 2, 8, 2},  {35200, 1, 1, 7, 2, 0, 4, 2},   {36400, 7, 1, 51, 2, 3, 12, 2},
     {36666, 3, 1, 11, 1, 1, 4, 0},  {37600, 4, 1, 15, 1, 1, 4, 0},  {38800, 8, 1, 31, 1, 2, 8, 0},
     {40000, 1, 1, 4, 1, 0, 6, 0},   {40000, 1, 1, 4, 1, 0, 6, 0},   {41200, 8, 1, 33, 1, 2, 8, 0},
     {42400, 4, 1, 17, 1, 1, 4, 0},  {43333, 3, 1, 13, 1, 1, 4, 0},  {43600, 8, 1, 35, 1, 2, 8, 0},
     {44800, 2, 1, 9, 1, 0, 4, 0},   {46000, 5, 1, 23, 1, 2, 4, 0},  {46666, 3, 1, 14, 1, 1, 4, 0},
     {47200, 7, 1, 33, 1, 2, 8, 1},  {48400, 6, 1, 29, 1, 2, 8, 1},  {49600, 1, 1, 5, 1, 0, 6, 1},
     {50000, 1, 1, 5, 1, 0, 6, 1},   {50800, 9, 1, 46, 1, 3, 12, 1}, {52000, 5, 1, 26, 1, 2, 8, 1},
     {53200, 3, 1, 16, 1, 1, 4, 1},  {53333, 3, 1, 16, 1, 1, 4, 1},  {54400, 9, 1, 49, 1, 3, 12, 1},
     {55600, 9, 1, 50, 1, 3, 12, 1}, {56666, 3, 1, 17, 1, 1, 4, 1},  {56800, 3, 1, 17, 1, 1, 4, 1},
     {58000, 5, 1, 29, 1, 2, 8, 1},  {59200, 9, 1, 53, 1, 3, 12, 1}, {60000, 1, 1, 6, 1, 0, 4, 1},
     {60400, 1, 1, 6, 1, 0, 4, 1},   {61600, 6, 1, 37, 1, 3, 8, 1},  {62800, 7, 1, 44, 1, 3, 12, 2},
     {63333, 3, 1, 19, 1, 2, 4, 2},  {64000, 5, 1, 32, 1, 2, 8, 2},  {65200, 2, 1, 13, 1, 1, 4, 2},
     {66400, 8, 1, 53, 1, 3, 12, 2}, {66666, 3, 1, 20, 1, 2, 4, 2},  {67600, 4, 1, 27, 1, 2, 8, 2},
     {70000, 1, 1, 7, 1, 0, 4, 2},   {71500, 7, 1, 50, 1, 5, 12, 2}, {73000, 7, 1, 51, 1, 5, 12, 2},
     {74500, 7, 1, 52, 1, 5, 12, 2}, {76000, 5, 1, 38, 1, 4, 12, 3}, {77500, 4, 1, 31, 1, 3, 12, 3},
     {79000, 8, 1, 63, 1, 5, 12, 3}, {80500, 1, 1, 8, 1, 0, 12, 3},  {82000, 5, 1, 41, 1, 5, 12, 3},
     {83500, 3, 1, 25, 1, 2, 12, 3}, {85000, 2, 1, 17, 1, 1, 12, 3}}};

// The divider fields, laid out alike in both sets' divider registers.
std::uint32_t WithDividers(std::uint32_t value, const Entry& entry)
{
    value = WithField(value, kSidePortFeedbackDivider1, entry.feedbackDivider1 - 1);
    value = WithField(value, kSidePortFeedbackDivider2, entry.feedbackDivider2 - 1);
    value = WithField(value, kSidePortReferenceDivider, entry.referenceDivider - 1);
    return WithField(value, kSidePortPostDivider, entry.postDivider - 1);
}

}  // namespace

CLorvikSPMclkControl::CLorvikSPMclkControl(CGraphicsDevice* device)
    : m_pDevice(device), m_entries(kEntries.begin(), kEntries.end())
{
}

std::uint32_t CLorvikSPMclkControl::MCRegRead32(std::uint32_t index)
{
    pravik::CPlatformService* service = pravik::CPlatformService::Instance();
    std::uint32_t kept = 0;
    std::uint32_t value = 0;
    service->ReadConfig32(0, 0, 0, kMcIndex, &kept);
    service->WriteConfig32(0, 0, 0, kMcIndex, index & kMcIndexMask);
    service->ReadConfig32(0, 0, 0, kMcData, &value);
    service->WriteConfig32(0, 0, 0, kMcIndex, kept);
    return value;
}

void CLorvikSPMclkControl::MCRegWrite32(std::uint32_t index, std::uint32_t value)
{
    pravik::CPlatformService* service = pravik::CPlatformService::Instance();
    std::uint32_t kept = 0;
    service->ReadConfig32(0, 0, 0, kMcIndex, &kept);
    service->WriteConfig32(0, 0, 0, kMcIndex, (index & kMcIndexMask) | kMcWriteEnable);
    service->WriteConfig32(0, 0, 0, kMcData, value);
    service->WriteConfig32(0, 0, 0, kMcIndex, kept);
}

bool CLorvikSPMclkControl::GetMclk(std::uint32_t* memoryClock, ClockGetFlags /*flags*/)
{
    const std::uint32_t setA = MCRegRead32(kSidePortPllControl2);
    const std::uint32_t frequencyControl = MCRegRead32(kSidePortFrequencyControl);
    const std::uint32_t setB = MCRegRead32(kSidePortDividerControl);
    const std::uint32_t dividers = IsSet(frequencyControl, kSidePortSelectSetB) ? setB : setA;
    *memoryClock = (FieldOf(dividers, kSidePortFeedbackDivider2) + 1) *
                   (FieldOf(dividers, kSidePortFeedbackDivider1) + 1) * m_referenceClock * 2 /
                   (2 * FieldOf(dividers, kSidePortPostDivider) + 2) /
                   (FieldOf(dividers, kSidePortReferenceDivider) + 1);
    return true;
}

void CLorvikSPMclkControl::WriteFrequencyControl(std::uint32_t first, std::uint32_t second)
{
    m_pDevice->MicroSecondDelay(kSwitchDelayUs);
    MCRegWrite32(kSidePortFrequencyControl, first);
    m_pDevice->MicroSecondDelay(kSwitchDelayUs);
    MCRegWrite32(kSidePortFrequencyControl, second);
}

bool CLorvikSPMclkControl::WaitForSetB(bool driving)
{
    for (std::uint32_t read = 0; read < kPollReads; ++read) {
        if (IsSet(MCRegRead32(kSidePortSystemStatus), kSidePortSetBDriving) == driving) {
            return true;
        }
        m_pDevice->MicroSecondDelay(kPollDelayUs);
    }
    return false;
}

bool CLorvikSPMclkControl::SwitchAway(std::uint32_t frequencyControl, bool fromSetB)
{
    const std::uint32_t away = fromSetB ? (frequencyControl & ~kSelectSetB) | kChanging
                                        : frequencyControl | kChanging | kSelectSetB;
    MCRegWrite32(kSidePortFrequencyControl, frequencyControl | kChanging);
    m_pDevice->MicroSecondDelay(kSwitchDelayUs);
    MCRegWrite32(kSidePortFrequencyControl, away);
    m_pDevice->MicroSecondDelay(kSwitchDelayUs);
    return WaitForSetB(!fromSetB);
}

const CLorvikSPMclkControl::SPMclkEntry& CLorvikSPMclkControl::FindEntry(
    std::uint32_t memoryClock) const
{
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        Debug() << std::dec << "clock = " << entry->clock << ", fbdiv = " << entry->feedbackDivider1
                << "," << entry->feedbackDivider2 << std::endl;
        if (entry->clock <= memoryClock) {
            return *entry;
        }
    }
    return m_entries.front();
}

void CLorvikSPMclkControl::ProgramSetA(const SPMclkEntry& entry)
{
    std::uint32_t value = WithDividers(MCRegRead32(kSidePortPllControl2), entry);
    value = WithField(value, kSidePortSetASetting1, entry.setting1);
    value = WithField(value, kSidePortSetASetting3, entry.setting3);
    value = WithField(value, kSidePortSetASetting2, entry.setting2);
    MCRegWrite32(kSidePortPllControl2, value);
    Debug() << "MC_MPLL_CONTROL2 = " << std::hex << value << std::dec << std::endl;
}

std::uint32_t CLorvikSPMclkControl::ProgramSetB(const SPMclkEntry& entry)
{
    std::uint32_t frequencyControl = MCRegRead32(kSidePortFrequencyControl);
    const std::uint32_t dividers = WithDividers(MCRegRead32(kSidePortDividerControl), entry);
    frequencyControl = WithField(frequencyControl, kSidePortSetBSetting1, entry.setting1);
    frequencyControl = WithField(frequencyControl, kSidePortSetBSetting3, entry.setting3);
    frequencyControl = WithField(frequencyControl, kSidePortSetBSetting2, entry.setting2);
    MCRegWrite32(kSidePortFrequencyControl, frequencyControl);
    MCRegWrite32(kSidePortDividerControl, dividers);
    Debug() << "MC_MPLL_FREQ_CONTROL = " << std::hex << frequencyControl << std::endl;
    Debug() << "MC_MPLL_DIV_CONTROL  = " << dividers << std::dec << std::endl;
    return frequencyControl;
}

bool CLorvikSPMclkControl::SetMclk(std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                   ClockFlags /*flags*/)
{
    if (memoryClock == 0) {
        return GetMclk(memoryClockOut, ClockGetFlags{1});
    }
    if (memoryClock < m_entries.front().clock) {
        Error() << "CLorvikSPMclkControl::SetMclk() - no side-port clock at "
                   "or below "
                << memoryClock << std::endl;
        return false;
    }
    const std::uint32_t status = MCRegRead32(kSidePortSystemStatus);
    Debug() << std::dec << "CLorvikSPMclkControl::SetMclk() - MemClock = " << memoryClock
            << std::endl;
    Debug() << "CLorvikSPMclkControl::SetMclk() - MCRegRead32( MC_SYSTEM_STATUS )  = 0x" << std::hex
            << status << std::dec << std::endl;

    // The set that drives the clock now is the one programmed, after switching to the other.
    const bool programSetB = IsSet(status, kSidePortSetBDriving);
    const std::uint32_t before = MCRegRead32(kSidePortFrequencyControl);
    if (!SwitchAway(before, programSetB)) {
        WriteFrequencyControl(programSetB ? before & ~kChanging : before | kChanging, before);
        return false;
    }
    Debug() << "CLorvikSPMclkControl::SetMclk() - Executing SP MCLK change sequence" << std::endl;

    const SPMclkEntry& entry = FindEntry(memoryClock);
    if (programSetB) {
        const std::uint32_t written = ProgramSetB(entry);
        WriteFrequencyControl(
            (written & ~(kSelectSetB | kChanging)) | (before & kSelectSetB),
            (written & ~(kSelectSetB | kChanging)) | (before & (kSelectSetB | kChanging)));
    } else {
        ProgramSetA(entry);
        WriteFrequencyControl(before | kChanging, before);
    }
    *memoryClockOut = entry.feedbackDivider1 * entry.feedbackDivider2 * m_referenceClock * 2 /
                      (2 * entry.postDivider) / entry.referenceDivider;
    return true;
}
