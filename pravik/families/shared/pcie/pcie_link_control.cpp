#include "pravik/families/shared/pcie/pcie_link_control.h"

#include <exception>
#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_pm_caps.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"

namespace {

constexpr std::uint32_t kPCIEIndex = 12;
constexpr std::uint32_t kPortIndex = 14;
constexpr std::uint32_t kDebugRegister = 67;
constexpr std::uint32_t kDebugBit = 1u << 2;
constexpr std::uint32_t kCounterControl = 128;
constexpr std::uint32_t kCounterSelect = 129;
constexpr std::uint32_t kCounter0 = 130;
constexpr std::uint32_t kCounter1 = 131;
constexpr std::uint32_t kRestart = 1u << 0;
constexpr std::uint32_t kLatch = 1u << 1;
constexpr std::uint32_t kEvent0 = 0x31;
constexpr std::uint32_t kEvent1 = 0x75;
constexpr std::uint32_t kLinkPowerControl = 160;
constexpr std::uint32_t kL0sAllowed = 0xF00;
constexpr std::uint32_t kL1Allowed = 0xF000;
constexpr std::uint32_t kTraining = 161;
constexpr std::uint32_t kWidthControl = 162;
constexpr std::uint32_t kWidthCodeBits = 0x7;
constexpr std::uint32_t kWidthUpdate = 1u << 7;
constexpr std::uint32_t kWidthTrigger = 1u << 8;
constexpr std::uint32_t kWidthModeBit11 = 1u << 11;
constexpr std::uint32_t kLanesOfCode[] = {0, 1, 2, 4, 8, 12, 16, 0};
constexpr std::uint32_t kPowerStateD0 = 0;
constexpr std::uint32_t kBusyPolls = 1000;
constexpr std::uint32_t kIdentityReads = 100000;

// Runs one guarded ASPM step; false when it threw.
template <class Step>
bool Guarded(Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::uint32_t CPCIEControlRavo::ReadIndirect(std::uint32_t indexRegister, std::uint32_t reg)
{
    for (std::uint32_t polls = 0; m_bIndexBusy && polls < kBusyPolls; ++polls) {
        pravik::toolroot::Environment()->Sleep(1);
    }
    m_bIndexBusy = true;
    std::uint32_t value = 0;
    m_pDevice->MMRegWrite32(indexRegister, reg);
    if (m_pDevice->MMRegRead32(indexRegister) == reg) {
        const std::uint32_t data = m_pDevice->MMRegRead32(indexRegister + 1);
        value = m_pDevice->MMRegRead32(indexRegister) == reg ? data : 0;
    }
    m_bIndexBusy = false;
    return value;
}

void CPCIEControlRavo::WriteIndirect(std::uint32_t indexRegister, std::uint32_t reg,
                                     std::uint32_t value)
{
    for (std::uint32_t polls = 0; m_bIndexBusy && polls < kBusyPolls; ++polls) {
        pravik::toolroot::Environment()->Sleep(1);
    }
    m_bIndexBusy = true;
    m_pDevice->MMRegWrite32(indexRegister, reg);
    if (m_pDevice->MMRegRead32(indexRegister) == reg) {
        m_pDevice->MMRegWrite32(indexRegister + 1, value);
        m_pDevice->MMRegRead32(indexRegister);
    }
    m_bIndexBusy = false;
}

std::uint32_t CPCIEControlRavo::ReadPCIEIndReg(std::uint32_t reg)
{
    return ReadIndirect(kPCIEIndex, reg);
}

void CPCIEControlRavo::WritePCIEIndReg(std::uint32_t reg, std::uint32_t value)
{
    WriteIndirect(kPCIEIndex, reg, value);
}

std::uint32_t CPCIEControlRavo::ReadPCIEPortReg(std::uint32_t reg)
{
    return ReadIndirect(kPortIndex, reg);
}

void CPCIEControlRavo::WritePCIEPortReg(std::uint32_t reg, std::uint32_t value)
{
    WriteIndirect(kPortIndex, reg, value);
}

bool CPCIEControlRavo::GetDebugStatus(std::uint32_t code, std::uint32_t* value)
{
    switch (code) {
    case 0:
        *value = GetPCIECounter1();
        return true;
    case 1:
        *value = GetPCIECounter0();
        return true;
    case 2: {
        const std::uint32_t training = ReadPCIEPortReg(kTraining);
        Debug() << "PCIE_LC_TRAINING_CNTL = 0x" << std::hex << training << std::endl;
        const std::uint32_t state = (training >> 8) & 0x7;
        if (state > 3) {
            return false;
        }
        *value = state + 1;
        return true;
    }
    case 3:
        *value = (ReadPCIEIndReg(kDebugRegister) & kDebugBit) != 0 ? 2 : 1;
        return true;
    case 4:
        *value = ReadPCIEIndReg(kDebugRegister) >> 16;
        return true;
    case 5: {
        const std::uint32_t lanes = kLanesOfCode[(ReadPCIEPortReg(kWidthControl) >> 4) & 0x7];
        if (lanes == 0) {
            return false;
        }
        *value = lanes;
        return true;
    }
    case 6:
        return Guarded([&] { *value = GetLinkSpeed(); });
    case 7:
        return Guarded([&] { *value = GetASPMStatus(); });
    case 8:
        *value = Guarded([&] { pravik::CPCIECaps(RequireFunction()).ReadRegister(0); }) ? 0 : 1;
        return true;
    default:
        return false;
    }
}

std::uint32_t CPCIEControlRavo::SetDebugControl(std::uint32_t code, std::uint32_t value)
{
    switch (code) {
    case 0:
        WritePCIEIndReg(kDebugRegister, (ReadPCIEIndReg(kDebugRegister) & 0xFFFF) | (value & 0xFFFF)
                                                                                        << 16);
        return 1;
    case 1:
        ResetPCIECounters();
        return 1;
    case 2:
        return SetLinkWidth(value, 0) ? 1 : 0;
    case 3:
        return SetLinkSpeed(value) ? 1 : 0;
    case 4:
        return SetLinkWidth(value, 1) ? 1 : 0;
    case 5:
        return SetLinkWidth(value, 2) ? 1 : 0;
    case 6:
        return SetASPMStatus(value) ? 1 : 0;
    default:
        return 0;
    }
}

bool CPCIEControlRavo::SetLinkSpeed(std::uint32_t /*speed*/)
{
    return false;
}

std::uint32_t CPCIEControlRavo::WidthCode(std::uint32_t lanes)
{
    switch (lanes) {
    case 0:
        return 0;
    case 2:
        return 2;
    case 4:
        return 3;
    case 8:
        return 4;
    case 12:
        return 5;
    case 16:
        return 6;
    default:
        return 1;
    }
}

// The GPU stops answering configuration reads while its link retrains; a GPU that never
// answers again ends the wait with an Error line.
bool CPCIEControlRavo::WaitForIdentity(std::uint32_t identity)
{
    for (std::uint32_t reads = 0; reads < kIdentityReads; ++reads) {
        if (m_pDevice->ReadPCIReg32(0) == identity) {
            return true;
        }
    }
    Error() << "CPCIEControlRavo::SetLinkWidth() - the device does not answer after the link "
               "width change"
            << std::endl;
    return false;
}

bool CPCIEControlRavo::RequestWidth(std::uint32_t control, std::uint32_t identity)
{
    WritePCIEPortReg(kWidthControl, control);
    WritePCIEPortReg(kWidthControl, control | kWidthTrigger);
    return WaitForIdentity(identity);
}

bool CPCIEControlRavo::SetLinkWidth(std::uint32_t lanes, std::uint32_t mode)
{
    const std::uint32_t code = WidthCode(lanes);
    const std::uint32_t identity = m_pDevice->ReadPCIReg32(0);
    const std::uint32_t control = ReadPCIEPortReg(kWidthControl) & ~kWidthCodeBits;
    if (mode == 0) {
        return RequestWidth((control & ~kWidthModeBit11) | code | kWidthUpdate, identity);
    }
    if (mode == 1) {
        return RequestWidth(control | code | kWidthUpdate | kWidthModeBit11, identity);
    }
    WaitForIdentity(identity);
    return false;
}

pravik::CPCIDevice* CPCIEControlRavo::RequireFunction()
{
    pravik::CPCIDevice* function = FindPCIFunction();
    if (function == nullptr) {
        throw std::range_error("CPCIEControlRavo - the device is not in the PCI device tree");
    }
    return function;
}

std::uint32_t CPCIEControlRavo::GetLinkWidth()
{
    return pravik::CPCIECaps(RequireFunction()).GetNegotiatedLinkWidth();
}

std::uint32_t CPCIEControlRavo::GetLinkSpeed()
{
    return pravik::CPCIECaps(RequireFunction()).GetCurrentLinkSpeed();
}

std::uint32_t CPCIEControlRavo::LatchedCounter(std::uint32_t selectShift, std::uint32_t event,
                                               std::uint32_t counterRegister)
{
    if (((ReadPCIEIndReg(kCounterSelect) >> selectShift) & 0xFF) != event) {
        return 0;
    }
    const std::uint32_t control = ReadPCIEIndReg(kCounterControl);
    WritePCIEIndReg(kCounterControl, control | kRestart);
    WritePCIEIndReg(kCounterControl, control | kRestart | kLatch);
    const std::uint32_t counter0 = ReadPCIEIndReg(kCounter0);
    const std::uint32_t counter1 = ReadPCIEIndReg(kCounter1);
    return counterRegister == kCounter0 ? counter0 : counter1;
}

std::uint32_t CPCIEControlRavo::GetPCIECounter0()
{
    return LatchedCounter(0, kEvent0, kCounter0);
}

std::uint32_t CPCIEControlRavo::GetPCIECounter1()
{
    return LatchedCounter(8, kEvent1, kCounter1);
}

bool CPCIEControlRavo::ResetPCIECounters()
{
    const std::uint32_t control = ReadPCIEIndReg(kCounterControl);
    const std::uint32_t select = ReadPCIEIndReg(kCounterSelect);
    WritePCIEIndReg(kCounterControl, control | kRestart);
    WritePCIEIndReg(kCounterControl, control | kRestart | kLatch);
    WritePCIEIndReg(kCounterSelect, select & ~0xFFu);
    WritePCIEIndReg(kCounterSelect, select & ~0xFFFFu);
    const std::uint32_t again = ReadPCIEIndReg(kCounterControl);
    WritePCIEIndReg(kCounterControl, again | kRestart);
    WritePCIEIndReg(kCounterControl, again | kRestart | kLatch);
    WritePCIEIndReg(kCounterSelect, (select & ~0xFFFFu) | kEvent0);
    WritePCIEIndReg(kCounterSelect, (select & ~0xFFFFu) | kEvent0 | kEvent1 << 8);
    return true;
}

std::vector<pravik::CPCIDevice*> CPCIEControlRavo::Endpoints(pravik::CPCIDevice* function)
{
    std::vector<pravik::CPCIDevice*> endpoints;
    for (pravik::CPCIDevice* next = function; next != nullptr; next = next->GetNextFunction()) {
        endpoints.push_back(next);
    }
    return endpoints;
}

std::uint32_t CPCIEControlRavo::GetASPMStatus()
{
    Debug() << "CPCIEControlRavo::GetASPMStatus() " << std::endl;
    pravik::CPCIDevice* function = FindPCIFunction();
    Debug() << "CPCIEControlRavo::GetASPMStatus() - pDev = " << static_cast<const void*>(function)
            << std::endl;
    if (function == nullptr) {
        return kCapabilityFailed;
    }
    auto* bridge = dynamic_cast<pravik::CPCIDevice*>(function->GetParent());
    Debug() << "CPCIEControlRavo::GetASPMStatus() - pBR = " << static_cast<const void*>(bridge)
            << std::endl;
    if (bridge == nullptr) {
        Error() << "CPCIEControlRavo::SetASPMStatus() - cannot find the downstream port of bridge "
                   "in internal device list"
                << std::endl;
        return 0;
    }
    const std::vector<pravik::CPCIDevice*> endpoints = Endpoints(function);
    Debug() << std::dec << "CPCIEControlRavo::GetASPMStatus() - vpEP size = " << endpoints.size()
            << std::endl;
    std::uint32_t result = 0;
    if (!Guarded([&] { result = pravik::CPCIECaps(bridge).IsASPML0sEnabled() ? kBridgeL0s : 0; })) {
        result = kCapabilityFailed;
    }
    // Both sides' enables count only for the functions that are powered up (D0).
    const auto allEnabled = [&](std::uint32_t allowedBits, bool (pravik::CPCIECaps::*enabled)()) {
        bool flag = (ReadPCIEPortReg(kLinkPowerControl) & allowedBits) != 0;
        for (pravik::CPCIDevice* endpoint : endpoints) {
            if (pravik::CPCIPMCaps(endpoint).GetPowerState() == kPowerStateD0 &&
                !(pravik::CPCIECaps(endpoint).*enabled)()) {
                flag = false;
            }
        }
        return flag;
    };
    if (!Guarded([&] {
            if (allEnabled(kL0sAllowed, &pravik::CPCIECaps::IsASPML0sEnabled)) {
                result |= kEndpointL0s;
            }
        })) {
        result |= kCapabilityFailed;
    }
    if (!Guarded([&] {
            const bool endpointsL1 = allEnabled(kL1Allowed, &pravik::CPCIECaps::IsASPML1Enabled);
            if (pravik::CPCIECaps(bridge).IsASPML1Enabled() && endpointsL1) {
                result |= kL1;
            }
        })) {
        result |= kCapabilityFailed;
    }
    return result;
}

bool CPCIEControlRavo::SetASPMStatus(std::uint32_t mask)
{
    Debug() << "CPCIEControlRavo::SetASPMStatus() - val = 0x" << std::hex << mask << std::endl;
    pravik::CPCIDevice* function = FindPCIFunction();
    Debug() << "CPCIEControlRavo::SetASPMStatus() - pDev = " << static_cast<const void*>(function)
            << std::endl;
    if (function == nullptr) {
        Error() << "CPCIEControlRavo::SetASPMStatus() - cannot find the target device in internal "
                   "device list"
                << std::endl;
        return false;
    }
    auto* bridge = dynamic_cast<pravik::CPCIDevice*>(function->GetParent());
    Debug() << "CPCIEControlRavo::SetASPMStatus() - pBR = " << static_cast<const void*>(bridge)
            << std::endl;
    if (bridge == nullptr) {
        Error() << "CPCIEControlRavo::SetASPMStatus() - cannot find the downstream port of bridge "
                   "in internal device list"
                << std::endl;
        return false;
    }
    const std::vector<pravik::CPCIDevice*> endpoints = Endpoints(function);
    Debug() << std::dec << "CPCIEControlRavo::SetASPMStatus() - vpEP size = " << endpoints.size()
            << std::endl;
    const bool l0s = (mask & kEndpointL0s) != 0;
    const bool l1 = (mask & kL1) != 0;
    bool result = Guarded([&] { pravik::CPCIECaps(bridge).SetASPML0s((mask & kBridgeL0s) != 0); });
    result = Guarded([&] {
                 for (pravik::CPCIDevice* endpoint : endpoints) {
                     pravik::CPCIECaps(endpoint).SetASPML0s(l0s);
                 }
             }) &&
             result;
    const bool bridgeFirst = l1 && EnablesL1UpstreamFirst();
    result = Guarded([&] {
                 if (bridgeFirst) {
                     pravik::CPCIECaps(bridge).SetASPML1(l1);
                 }
                 for (pravik::CPCIDevice* endpoint : endpoints) {
                     pravik::CPCIECaps(endpoint).SetASPML1(l1);
                 }
                 if (!bridgeFirst) {
                     pravik::CPCIECaps(bridge).SetASPML1(l1);
                 }
             }) &&
             result;
    return result;
}
