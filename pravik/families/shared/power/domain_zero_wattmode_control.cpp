/*
 * Answers power-state queries from the device's table and handles DPM for domain 0, the only
 * domain it accepts. Each DPM operation checks the domain first; forcing and status then go to the
 * family's private virtual methods, while the enable switch and current state are read straight
 * from the registers named in the layout given at construction. The static helpers at the end hold
 * no state and serve the families' reports and register decoding.
 */
#include "pravik/families/shared/power/domain_zero_wattmode_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"

namespace {

constexpr std::uint32_t kDPMEnable = 0x1;
// This equals the family's own "refused" result, so a caller cannot tell a wrong domain from a
// refusal by the value alone.
constexpr std::uint32_t kOtherDomain = 2;
const char* const kStateDescriptions[CDomainZeroWattmodeControl::kDPMStates] = {"Low", "Medium",
                                                                                "High"};

}  // namespace

CDomainZeroWattmodeControl::CDomainZeroWattmodeControl(CGraphicsDevice* device,
                                                       const DomainZeroDPMLayout& layout)
    : CWattmodeControl(device), m_layout(layout)
{
}

// The whole table goes to the Debug stream before the query runs, so the dump is there even when
// the mode is not found.
bool CDomainZeroWattmodeControl::QueryWattmodeMode(char* buffer, std::uint32_t size,
                                                   std::uint32_t mode, std::uint32_t detail)
{
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        return false;
    }
    LogTable(Debug(), *table);
    return table->QueryWMMode(buffer, size, mode, detail);
}

void CDomainZeroWattmodeControl::DumpWattmodeTable(std::ostream& stream)
{
    if (CWattmodeTable* table = m_pDevice->GetWattmodeTable()) {
        LogTable(stream, *table);
    }
}

std::uint32_t CDomainZeroWattmodeControl::ForceDPMState(std::uint32_t domain, std::uint32_t state)
{
    return domain == kDPMDomain ? ForceDomainState(state) : kOtherDomain;
}

std::uint32_t CDomainZeroWattmodeControl::UnForceDPMState(std::uint32_t domain)
{
    return domain == kDPMDomain ? UnForceDomainState() : kOtherDomain;
}

std::uint32_t CDomainZeroWattmodeControl::IsForcedDPMState(std::uint32_t domain)
{
    return domain == kDPMDomain ? IsDomainStateForced() : kOtherDomain;
}

std::uint32_t CDomainZeroWattmodeControl::GetDPMStatus(std::uint32_t domain)
{
    return domain == kDPMDomain ? DomainStatus() : kOtherDomain;
}

// For another domain the test stops at the comparison and the register is not read.
bool CDomainZeroWattmodeControl::IsDPMEnabled(std::uint32_t domain)
{
    return domain == kDPMDomain &&
           (m_pDevice->MMRegRead32(m_layout.generalPowerManagement) & kDPMEnable) != 0;
}

// Only bit 0 changes; the register's other bits are written back as read. True means that the
// write was issued, not that the state was read back.
bool CDomainZeroWattmodeControl::EnableDPM(std::uint32_t domain, bool enable)
{
    if (domain != kDPMDomain) {
        return false;
    }
    const std::uint32_t value = m_pDevice->MMRegRead32(m_layout.generalPowerManagement);
    m_pDevice->MMRegWrite32(m_layout.generalPowerManagement,
                            enable ? value | kDPMEnable : value & ~kDPMEnable);
    return true;
}

// The field is shifted down and masked to its width: with stateLow 4 and stateWidth 2, a register
// value of 0x25 gives 2, High. The width must stay below 32 for the shift to be defined. Another
// domain's 0 looks the same as Low, so check GetMaxNumDPMStates first.
std::uint32_t CDomainZeroWattmodeControl::GetCurrentDPMState(std::uint32_t domain)
{
    if (domain != kDPMDomain) {
        return 0;
    }
    const std::uint32_t value = m_pDevice->MMRegRead32(m_layout.stateRegister);
    return (value >> m_layout.stateLow) & ((1u << m_layout.stateWidth) - 1);
}

std::uint32_t CDomainZeroWattmodeControl::GetMaxNumDPMStates(std::uint32_t domain)
{
    return domain == kDPMDomain ? kDPMStates : 0;
}

bool CDomainZeroWattmodeControl::GetDPMStateDescription(std::uint32_t domain, std::uint32_t state,
                                                        char* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size == 0 || domain != kDPMDomain) {
        return false;
    }
    // Emptying the buffer before the state check means that state 3 returns false with an empty
    // string, whereas a wrong domain leaves the buffer as it was.
    buffer[0] = '\0';
    return state < kDPMStates && pravik::CopyTextToBuffer(kStateDescriptions[state], buffer, size);
}

// The multiplier is odd, so the products differ for all 32-bit indices, and the XOR with a
// constant keeps them distinct. Index 0 gives 0xC0DE0000 and index 1 gives 0x5EE979B1.
std::uint32_t CDomainZeroWattmodeControl::RLCImageWord(std::uint32_t index)
{
    return 0xC0DE0000u ^ (index * 0x9E3779B1u);
}

// The labels and the flags are matched by position alone, so a change in the order or number of
// one must be made in the other.
void CDomainZeroWattmodeControl::WriteGlobalPowerControl(std::ostream& report,
                                                         const std::array<bool, 11>& on)
{
    static const char* const kLabels[] = {
        "                        ACPI : ", "          Thermal Protection : ",
        "                   GEN2 PCIE : ", "Dynamic Spread Spectrum Ctrl : ",
        "       Back bias DPM control : ", "                    AVP SCLK : ",
        "                   IDCT SCLK : ", "       SCLK Power Management : ",
        "       MCLK Power Management : ", "    Voltage Power Management : ",
        "           Dynamic GFX clock : "};
    report << "\n          [Global Power Management Control]\n\n";
    for (std::size_t i = 0; i < on.size(); ++i) {
        report << kLabels[i] << (on[i] ? "ON" : "OFF") << "\n";
    }
    report << "\n";
}

// The position advances only on bits set in the mask, which closes the gaps. With mask 0x94 (bits
// 2, 4 and 7) and value 0x90, the bits taken are 0, 1 and 1 from the lowest up, giving 6.
std::uint32_t CDomainZeroWattmodeControl::PackMaskedBits(std::uint32_t value, std::uint32_t mask)
{
    std::uint32_t result = 0;
    unsigned position = 0;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if ((mask & (1u << bit)) != 0) {
            result |= ((value >> bit) & 1u) << position++;
        }
    }
    return result;
}
