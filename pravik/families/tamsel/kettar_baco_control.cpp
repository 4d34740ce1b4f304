#include "pravik/families/tamsel/kettar_baco_control.h"

#include <cstdio>
#include <exception>
#include <ostream>
#include <span>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/pci_device_tree/platform_service.h"

namespace {

// The BACO control register and its bits.
constexpr std::uint32_t kBacoControl = 5349;
constexpr std::uint32_t kBacoEnable = 1u << 0;
constexpr std::uint32_t kBacoHandshake = 1u << 1;
constexpr std::uint32_t kBacoReset = 1u << 2;
constexpr std::uint32_t kBacoPowerOff = 1u << 3;
constexpr std::uint32_t kBacoPowerOn = 1u << 4;
constexpr std::uint32_t kBacoClockSwitch = 1u << 5;
constexpr std::uint32_t kBacoMode = 1u << 6;
constexpr std::uint32_t kBacoIsolation = 1u << 7;
constexpr std::uint32_t kCapable = 5375;
constexpr std::uint32_t kCapableBit = 1u << 31;
constexpr std::uint32_t kStrap = 5397;
constexpr std::uint32_t kStrapBit = 1u << 0;

// Bus interface registers saved by the entry and checked after the exit; the last one carries
// the marker bits.
constexpr std::uint32_t kSavedRegisters[] = {5382, 5381, 5380, 5379, 5378, 5377, 5376,
                                             5375, 5371, 5368, 5369, 5370, 5393};
constexpr std::size_t kMarkedRegister = std::size(kSavedRegisters) - 1;
constexpr std::uint32_t kMarkerBits = 0x3F000;
constexpr std::uint32_t kMarker = 0xDEADBEEF;
constexpr std::uint32_t kBusScratch = 5390;
constexpr std::uint32_t kPoweredOffScratch = 6212;
constexpr std::uint32_t kGUIStatus = 8196;
constexpr std::uint32_t kMCStatus = 916;

// Indexed pairs, and their mirrors in the I/O space.
constexpr std::uint32_t kPcieIndex = 12;
constexpr std::uint32_t kPcieData = 13;
constexpr std::uint32_t kPortIndex = 14;
constexpr std::uint32_t kPortData = 15;
constexpr std::uint16_t kIOPcieIndex = 0x30;
constexpr std::uint16_t kIOPcieData = 0x34;
constexpr std::uint16_t kIORegisterIndex = 0;
constexpr std::uint16_t kIORegisterData = 4;
constexpr std::uint32_t kPortLinkControl = 0xA0;
constexpr std::uint32_t kPortStrap = 0xA4;

// Configuration dwords.
constexpr std::uint32_t kConfigCommand = 1;
constexpr std::uint32_t kCommandDecodeBits = 0x7;
constexpr std::uint32_t kConfigMarker = 67;
constexpr std::uint32_t kConfigScratch = 24;
constexpr std::uint32_t kConfigLink = 26;
constexpr std::uint32_t kLowNibble = 0xF;

constexpr std::uint32_t kSpllStatus = 387;
constexpr std::uint32_t kSpllLocked = 1u << 1;
constexpr int kSpllReads = 99;
constexpr std::uint32_t kAll = 0xFFFFFFFF;

// A time-out inside the control: its text.
struct BacoTimeout {
    const char* text;
};

// Registers set to a value, or changed in their bits: clear, then set.
struct RegisterStep {
    std::uint32_t reg;
    bool write;
    std::uint32_t clear;
    std::uint32_t set;
};

constexpr RegisterStep Write(std::uint32_t reg, std::uint32_t value)
{
    return {reg, true, 0, value};
}

constexpr RegisterStep Change(std::uint32_t reg, std::uint32_t clear, std::uint32_t set)
{
    return {reg, false, clear, set};
}

// Display controller 0's block stops; the line buffer, scalers and pads follow.
constexpr RegisterStep kDisplayShutdown[] = {
    Write(6494, 0),
    Write(6496, 0),
    Write(6495, 0),
    Write(6497, 0),
    Change(6532, 1u << 12, 0),
    Write(6513, 0),
    Write(352, 0),
    Change(7168, (1u << 16) | (1u << 8), 0),
};
constexpr RegisterStep kDisplayPads[] = {
    Change(6533, 1u << 0, 0), Change(6471, 1u << 0, 0),   Change(6529, 0, 1u << 29),
    Write(6572, 0),           Change(6564, 1u << 0, 0),   Change(6581, 0, 0x01010101),
    Write(6580, 0),           Change(6579, 0x600, 0x101), Change(6234, 0x3, 0),
    Change(6232, 1u << 0, 0),
};
constexpr RegisterStep kBusAndGating[] = {
    Change(466, ~0xFC031060u, 0x04031020),
    Change(467, ~0xFFFFC078u, 0x48),
    Write(1512, 0),
    Write(1524, 0x10000),
    Write(1523, 0),
    Write(1510, 0xFF77FFFF),
    Write(6410, 0),
    Write(6408, 0xFFFFFFFF),
    Write(6406, 0),
    Change(6404, 0, 0x3333333),
    Write(6438, 0),
    Change(6436, 0, 0x1111),
    Write(6442, 0),
    Change(6440, 0, 0x1111),
};
constexpr RegisterStep kSpllToReference[] = {
    Change(kBacoControl, 0, kBacoClockSwitch),
    Write(5412, 0),
    Change(385, 0x1FE, 0x1),
    Change(385, 0, 1u << 26),
};
constexpr RegisterStep kClocksToBypass[] = {
    Change(385, 1u << 26, 0),
    Change(389, 0xFF00, 0x0200),
    Change(391, 1u << 11, 0),
    Change(394, 0, 1u << 19),
    Change(396, 0, 1u << 19),
    Change(384, 0, 0x3),
    Change(392, 0, 0x3F003F),
    Change(391, 0, 1u << 8),
    Change(393, 1u << 31, 0),
    Change(395, 1u << 31, 0),
    Change(394, ~0xFEFF0000u, 0),
    Change(396, ~0xFEFF0000u, 0),
    Change(402, 0xFF00, 0),
    Change(454, 0, 0x3),
    Change(261, 1u << 12, 0),
    Change(262, 0x30000, 0),
    Change(264, ~0x7FFFDFF4u, 0x2003),
    Change(266, 0, 1u << 29),
    Change(277, 1u << 12, 0),
    Change(278, 0x30000, 0),
    Change(280, ~0x7FFFDFF4u, 0x2003),
    Change(282, 0, 1u << 29),
    Change(296, 0, 0x2003),
    Change(298, 0, 1u << 29),
    Change(kBacoControl, 0, kBacoIsolation | kBacoHandshake | kBacoEnable),
};

void RunSteps(CGraphicsDevice& device, std::span<const RegisterStep> steps)
{
    for (const RegisterStep& step : steps) {
        if (step.write) {
            device.MMRegWrite32(step.reg, step.set);
        } else {
            device.MMRegWrite32(step.reg, (device.MMRegRead32(step.reg) & ~step.clear) | step.set);
        }
    }
}

}  // namespace

bool CKettarBacoControl::Capable()
{
    m_bCapable = (m_pDevice->MMRegRead32(kCapable) & kCapableBit) != 0 &&
                 (m_pDevice->MMRegRead32(kStrap) & kStrapBit) != 0;
    return m_bCapable;
}

bool CKettarBacoControl::Status()
{
    return (m_pDevice->MMRegRead32(kBacoControl) & kBacoMode) != 0;
}

void CKettarBacoControl::Sleep(std::uint32_t milliseconds)
{
    pravik::toolroot::Environment()->Sleep(milliseconds);
}

void CKettarBacoControl::Modify(std::uint32_t reg, std::uint32_t clear, std::uint32_t set)
{
    m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
}

std::uint32_t CKettarBacoControl::ReadPort(std::uint32_t index)
{
    m_pDevice->MMRegWrite32(kPortIndex, index);
    return m_pDevice->MMRegRead32(kPortData);
}

void CKettarBacoControl::WritePort(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(kPortIndex, index);
    m_pDevice->MMRegWrite32(kPortData, value);
}

std::uint32_t CKettarBacoControl::ReadConfig(std::uint32_t reg)
{
    const std::uint8_t devfn = m_pDevice->GetDevFn();
    std::uint32_t value = kAll;
    pravik::CPlatformService::Instance()->ReadConfig32(m_pDevice->GetBusNumber(), devfn >> 3,
                                                       devfn & 7,
                                                       static_cast<std::uint16_t>(reg * 4), &value);
    return value;
}

void CKettarBacoControl::WriteConfig(std::uint32_t reg, std::uint32_t value)
{
    const std::uint8_t devfn = m_pDevice->GetDevFn();
    pravik::CPlatformService::Instance()->WriteConfig32(m_pDevice->GetBusNumber(), devfn >> 3,
                                                        devfn & 7,
                                                        static_cast<std::uint16_t>(reg * 4), value);
}

std::uint32_t CKettarBacoControl::WaitFor(std::uint32_t reg, std::uint32_t mask,
                                          std::uint32_t value, const char* text, int reads)
{
    std::uint32_t last = 0;
    for (int read = 0; read < reads; ++read) {
        last = m_pDevice->MMRegRead32(reg);
        if ((last & mask) == value) {
            return last;
        }
        Sleep(1);
    }
    if (reg == kSpllStatus) {
        std::fprintf(stderr, "CG_SPLL_STATUS = 0x%X\n", last);
    }
    throw BacoTimeout{text};
}

void CKettarBacoControl::WaitForBacoMode(bool on)
{
    WaitFor(kBacoControl, kBacoMode, on ? kBacoMode : 0, "Incorrect BACO_MODE");
}

void CKettarBacoControl::PrepareBus()
{
    const std::uint32_t command = ReadConfig(kConfigCommand);
    if ((command & kCommandDecodeBits) != kCommandDecodeBits) {
        WriteConfig(kConfigCommand, command | kCommandDecodeBits);
    }
    WritePort(kPortStrap, ReadPort(kPortStrap) | 1u);
}

// The two values the exit with chip initialisation gives back are saved here too.
void CKettarBacoControl::SaveBusInterface()
{
    for (std::size_t i = 0; i < std::size(kSavedRegisters); ++i) {
        m_saved.registers[i] = m_pDevice->MMRegRead32(kSavedRegisters[i]);
    }
    m_saved.portA0 = ReadPort(kPortLinkControl);
    m_saved.config26 = ReadConfig(kConfigLink);
}

// The configuration marker stays in place.
bool CKettarBacoControl::TestBusBeforeEntry()
{
    WriteConfig(kConfigMarker, kMarker);
    const bool marker = ReadConfig(kConfigMarker) == kMarker;
    const std::uint32_t marked = m_saved.registers[kMarkedRegister] | kMarkerBits;
    return WriteReadsBack(kSavedRegisters[kMarkedRegister], marked) && marker;
}

void CKettarBacoControl::StopDisplays()
{
    Modify(6498, (1u << 25) | (1u << 17) | (1u << 4), (1u << 28) | (1u << 27) | (1u << 0));
    WaitFor(6499, 0xF00, 0x900, "Timed out waiting for the display block");
    RunSteps(*m_pDevice, kDisplayShutdown);
    Modify(6530, 1u << 0, 0);
    Sleep(1);
    RunSteps(*m_pDevice, kDisplayPads);
    Modify(7068, 1u << 0, 0x300);
    WaitFor(7068, 1u << 16, 0, "Timed out waiting for display controller 0");
}

void CKettarBacoControl::SetBusAndGating()
{
    RunSteps(*m_pDevice, kBusAndGating);
}

void CKettarBacoControl::BypassClocksAndRequestBaco()
{
    RunSteps(*m_pDevice, kSpllToReference);
    WaitFor(kSpllStatus, kSpllLocked, kSpllLocked, "Timed out waiting for PLL status", kSpllReads);
    RunSteps(*m_pDevice, kClocksToBypass);
    std::uint32_t control = WaitFor(kBacoControl, kBacoHandshake, kBacoHandshake,
                                    "Timed out waiting for BACO handshake");
    m_pDevice->MMRegWrite32(kBacoControl, control & ~kBacoReset);
    control = WaitFor(kBacoControl, kBacoReset, 0, "Timed out waiting for BACO handshake");
    m_pDevice->MMRegWrite32(kBacoControl, control | kBacoPowerOff);
    WaitFor(kBacoControl, kBacoPowerOff, kBacoPowerOff, "Timed out waiting for BACO handshake");
    WaitForBacoMode(true);
}

void CKettarBacoControl::Enter()
{
    StopDisplays();
    SetBusAndGating();
    BypassClocksAndRequestBaco();
}

bool CKettarBacoControl::Enable()
{
    PrepareBus();
    SaveBusInterface();
    if (!TestBusBeforeEntry()) {
        Error() << "CKettarBacoControl::Enable() - bus interface test before entry failed"
                << std::endl;
        return false;
    }
    // A chip brought back after a failed entry is live: the tests of a chip that is off would
    // write its registers.
    const auto recover = [this](const char* what) {
        Error() << "CKettarBacoControl::Enable() - " << what << std::endl;
        Disable();
        m_pDevice->PostASICIfNeeded();
        return false;
    };
    try {
        Enter();
        Sleep(kSettleDelay);
    } catch (const BacoTimeout& timeout) {
        return recover(timeout.text);
    } catch (const std::exception& error) {
        return recover(error.what());
    } catch (...) {
        return recover("entry failed");
    }
    return TestAccessWhileOff() == 0;
}

bool CKettarBacoControl::Disable()
{
    try {
        Modify(kBacoControl, kBacoPowerOff | kBacoHandshake, kBacoPowerOn);
        Sleep(20);
        Modify(kBacoControl, kBacoIsolation | kBacoPowerOn, kBacoReset);
        Sleep(3);
        Modify(kBacoControl, kBacoClockSwitch | kBacoEnable, 0);
        WaitForBacoMode(false);
    } catch (const BacoTimeout& timeout) {
        Error() << "CKettarBacoControl::Disable() - " << timeout.text << std::endl;
        return false;
    }
    Sleep(kSettleDelay);
    return true;
}

bool CKettarBacoControl::DisableWithChipInit()
{
    const bool left = Disable();
    const int mismatches = CheckAfterExit();
    WritePort(kPortLinkControl, m_saved.portA0);
    WriteConfig(kConfigLink, m_saved.config26);
    return left && mismatches == 0;
}

int CKettarBacoControl::CheckAfterExit()
{
    int mismatches = 0;
    const auto check = [&mismatches](const char* what, std::uint32_t index, std::uint32_t value,
                                     std::uint32_t expected) {
        if (value != expected) {
            Error() << "CKettarBacoControl::DisableWithChipInit() - " << what << " 0x"
                    << pravik::Hex(index, 4) << " = 0x" << pravik::Hex(value, 8) << ", expected 0x"
                    << pravik::Hex(expected, 8) << std::endl;
            ++mismatches;
        }
    };
    for (std::size_t i = 0; i < std::size(kSavedRegisters); ++i) {
        const std::uint32_t expected =
            m_saved.registers[i] | (i == kMarkedRegister ? kMarkerBits : 0);
        check("register", kSavedRegisters[i], m_pDevice->MMRegRead32(kSavedRegisters[i]), expected);
    }
    check("register", kPoweredOffScratch, m_pDevice->MMRegRead32(kPoweredOffScratch), 0);
    check("configuration dword", kConfigMarker, ReadConfig(kConfigMarker), kMarker);
    return mismatches;
}

bool CKettarBacoControl::WriteReadsBack(std::uint32_t reg, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(reg, value);
    return m_pDevice->MMRegRead32(reg) == value;
}

int CKettarBacoControl::MarkerTest(std::uint32_t reg)
{
    const std::uint32_t saved = m_pDevice->MMRegRead32(reg);
    const int misses = WriteReadsBack(reg, kMarker) ? 0 : 1;
    return misses + (WriteReadsBack(reg, saved) ? 0 : 1);
}

int CKettarBacoControl::TestApertureAccess()
{
    if (!WriteReadsBack(kPcieIndex, 1)) {
        return 1;
    }
    int errors = MarkerTest(kPcieData);
    if (errors != 0) {
        return errors;
    }
    errors = (WriteReadsBack(kPortIndex, 1) ? 0 : 1) + MarkerTest(kPortData);
    return errors != 0 ? errors : MarkerTest(kBusScratch);
}

int CKettarBacoControl::TestPortAccess()
{
    int errors = 0;
    m_pDevice->WriteIOReg32(kIOPcieIndex, 1);
    errors += m_pDevice->ReadIOReg32(kIOPcieIndex) == 1 ? 0 : 1;
    const std::uint32_t saved = m_pDevice->ReadIOReg32(kIOPcieData);
    m_pDevice->WriteIOReg32(kIOPcieData, kMarker);
    errors += m_pDevice->ReadIOReg32(kIOPcieData) == kMarker ? 0 : 1;
    m_pDevice->WriteIOReg32(kIOPcieIndex, 1);
    m_pDevice->WriteIOReg32(kIOPcieData, saved);
    m_pDevice->WriteIOReg32(kIORegisterIndex, kBusScratch * 4);
    const std::uint32_t scratch = m_pDevice->ReadIOReg32(kIORegisterData);
    m_pDevice->WriteIOReg32(kIORegisterData, kMarker);
    errors += m_pDevice->ReadIOReg32(kIORegisterData) == kMarker ? 0 : 1;
    m_pDevice->WriteIOReg32(kIORegisterData, scratch);
    return errors;
}

int CKettarBacoControl::TestConfigAccess()
{
    int errors = ReadConfig(kConfigLink) == 0 ? 1 : 0;
    const std::uint32_t saved = ReadConfig(kConfigScratch);
    WriteConfig(kConfigScratch, saved | kLowNibble);
    const std::uint32_t set = ReadConfig(kConfigScratch);
    errors += (set & kLowNibble) == 0 ? 1 : 0;
    WriteConfig(kConfigScratch, set & ~kLowNibble);
    errors += (ReadConfig(kConfigScratch) & kLowNibble) == kLowNibble ? 1 : 0;
    WriteConfig(kConfigScratch, saved);
    return errors;
}

int CKettarBacoControl::TestPoweredOffRegisters()
{
    int errors = m_pDevice->MMRegRead32(kGUIStatus) != 0 ? 1 : 0;
    errors += m_pDevice->MMRegRead32(kMCStatus) != 0 ? 1 : 0;
    m_pDevice->MMRegWrite32(kPoweredOffScratch, kMarker);
    return errors + (m_pDevice->MMRegRead32(kPoweredOffScratch) != 0 ? 1 : 0);
}

// What answers while the chip is off: the bus interface through the aperture, the I/O ports and
// configuration space; what does not: the registers of the powered-off chip.
int CKettarBacoControl::TestAccessWhileOff()
{
    struct Test {
        const char* name;
        int (CKettarBacoControl::*run)();
    };
    static constexpr Test kTests[] = {
        {"register access through the aperture", &CKettarBacoControl::TestApertureAccess},
        {"register access through the I/O ports", &CKettarBacoControl::TestPortAccess},
        {"configuration access", &CKettarBacoControl::TestConfigAccess},
        {"register access outside the bus interface", &CKettarBacoControl::TestPoweredOffRegisters},
    };
    int errors = 0;
    for (const Test& test : kTests) {
        const int failed = (this->*test.run)();
        if (failed != 0) {
            Error() << "CKettarBacoControl::Enable() - " << test.name << " failed while in BACO"
                    << std::endl;
        }
        errors += failed;
    }
    return errors;
}
