#include "pravik/families/tamsel/kettar_baco_control.h"

#include <exception>
#include <ostream>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

// Bus interface registers saved by the entry and checked after the exit; the last one carries
// the marker bits.
constexpr std::uint32_t kSavedRegisters[] = {5382, 5381, 5380, 5379, 5378, 5377, 5376,
                                             5375, 5371, 5368, 5369, 5370, 5393};
constexpr std::size_t kMarkedRegister = std::size(kSavedRegisters) - 1;
constexpr std::uint32_t kMarkerBits = 0x3F000;
constexpr std::uint32_t kMarker = 0xDEADBEEF;
constexpr std::uint32_t kPoweredOffScratch = 6212;
constexpr std::uint32_t kPortLinkControl = 0xA0;
constexpr std::uint32_t kConfigMarker = 67;
constexpr std::uint32_t kConfigLink = 26;

// Display controller 0's block stops; the line buffer, scalers and pads follow.
constexpr BacoRegisterStep kDisplayShutdown[] = {
    BacoWrite(6494, 0),
    BacoWrite(6496, 0),
    BacoWrite(6495, 0),
    BacoWrite(6497, 0),
    BacoChange(6532, 1u << 12, 0),
    BacoWrite(6513, 0),
    BacoWrite(352, 0),
    BacoChange(7168, (1u << 16) | (1u << 8), 0),
    BacoChange(6530, 1u << 0, 0),
};
constexpr BacoRegisterStep kDisplayPads[] = {
    BacoChange(6533, 1u << 0, 0), BacoChange(6471, 1u << 0, 0),   BacoChange(6529, 0, 1u << 29),
    BacoWrite(6572, 0),           BacoChange(6564, 1u << 0, 0),   BacoChange(6581, 0, 0x01010101),
    BacoWrite(6580, 0),           BacoChange(6579, 0x600, 0x101), BacoChange(6234, 0x3, 0),
    BacoChange(6232, 1u << 0, 0),
};
constexpr BacoRegisterStep kGating[] = {BacoChange(6440, 0, 0x1111)};
constexpr BacoRegisterStep kPlls[] = {
    BacoChange(261, 1u << 12, 0),
    BacoChange(262, 0x30000, 0),
    BacoChange(264, ~0x7FFFDFF4u, 0x2003),
    BacoChange(266, 0, 1u << 29),
    BacoChange(277, 1u << 12, 0),
    BacoChange(278, 0x30000, 0),
    BacoChange(280, ~0x7FFFDFF4u, 0x2003),
    BacoChange(282, 0, 1u << 29),
    BacoChange(296, 0, 0x2003),
    BacoChange(298, 0, 1u << 29),
};
constexpr BacoEntryLayout kEntry = {(1u << 28) | (1u << 27) | (1u << 0), kDisplayShutdown,
                                    kDisplayPads, kGating, kPlls};

// What answers while the chip is off: the bus interface through the aperture, the I/O ports and
// configuration space; what does not: the registers of the powered-off chip.
constexpr BacoCheck kChecks[] = {
    {&CBacoSequence::TestApertureAccess,
     "register access through the aperture failed while in BACO"},
    {&CBacoSequence::TestPortAccess, "register access through the I/O ports failed while in BACO"},
    {&CBacoSequence::TestConfigAccess, "configuration access failed while in BACO"},
    {&CBacoSequence::TestPoweredOffRegisters,
     "register access outside the bus interface failed while in BACO"},
};

}  // namespace

// The two values the exit with chip initialisation gives back are saved here too.
void CKettarBacoControl::SaveBusInterface()
{
    for (std::size_t i = 0; i < std::size(kSavedRegisters); ++i) {
        m_saved.registers[i] = m_pDevice->MMRegRead32(kSavedRegisters[i]);
    }
    m_saved.portA0 = ReadPort(kPortLinkControl);
    m_saved.config26 = ReadConfig(kConfigLink);
}

bool CKettarBacoControl::Enable()
{
    PrepareBus();
    SaveBusInterface();
    if (!MarkBusInterface()) {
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
        Enter(kEntry);
        Sleep(kSettleDelay);
    } catch (const BacoTimeout& timeout) {
        return recover(timeout.text);
    } catch (const std::exception& error) {
        return recover(error.what());
    } catch (...) {
        return recover("entry failed");
    }
    return RunChecks(kChecks, "CKettarBacoControl::Enable() - ") == 0;
}

bool CKettarBacoControl::Disable()
{
    try {
        LeaveBaco();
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
