/*
 * Supplies the register map, limits and sequence options that the inherited PLL code runs on, and
 * redirects its register accesses by role. The sequence names registers by their role-0 index
 * throughout; ReadPLL and WritePLL translate that index to a CG register when the object serves
 * the encoder, so one sequence drives both PLLs.
 */
#include "pravik/families/gorvale/gv_qvx_pll_control.h"

#include <array>
#include <ostream>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/families/gorvale/gv_graphics_device.h"

namespace {

// Role-0 register and its CG register of role 1.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 8> kEncoderRegisters = {{
    {0x18D, 0x600},  // control
    {0x18E, 0x601},  // post dividers and sources
    {0x18F, 0x602},  // feedback divider
    {0x191, 0x603},
    {0x192, 0x604},  // bit 9 cleared at power-up
    {0x193, 0x605},  // UPLL_CLKF_ACK
    {0x194, 0x606},  // spread-spectrum enable and CLKS
    {0x195, 0x607},  // CLKV
}};

constexpr UPLLRegisters kRegisters = {0x18D, 0x18E, 0x18F, 0, 0x3FFFFFF, true, 4095, 0x194, 0x195};

// The VCO limits are in units of 10 kHz: 275000 is 2750 MHz and 125000 is 1250 MHz.
constexpr UPLLLayout kLayout = {
    .className = "CGVQVXPLLControl",
    .registers = kRegisters,
    .postDividers = pravik::upll::PostDividerForm::kSingle,
    .spreadSpectrum = true,
    .floorsMaxVCO = true,
    .turnOffSkipsBypass = true,
    .maxVCO = 275000,
    .minVCO = 125000,
    .pollReads = 100,
    .loggedFifthControl = 0x192,
    .spreadEnableMask = 0x3,
    .spreadReferencePer10KHz = 5,
};

constexpr UPLLSequence kSequence = {
    .feedbackStatus = 0x193,
    .fifthControl = 0x192,
    .oneTimeWait = pravik::upll::kStepWait,
    .wakesThroughReset = true,
    .bypassAckReads = 1000,
    .logsPollReads = true,
};

}  // namespace

CGVQVXPLLControl::CGVQVXPLLControl(CGVGraphicsDevice* device, std::uint8_t role)
    : CTamselQVXPLLControl(device, kLayout, kSequence), m_gvDevice(device), m_role(role)
{
    // Done in the constructor body because m_gvDevice and m_role are set by now and virtual calls
    // reach this class's ReadPLL; during the base constructor neither holds.
    ReadAtConstruction([this] {
        LogIdentity();
        Debug() << "CGVQVXPLLControl::pDevice  = " << static_cast<const void*>(m_gvDevice)
                << std::endl;
    });
}

void CGVQVXPLLControl::LogIdentity()
{
    Debug() << "CGVQVXPLLControl::this  = " << static_cast<const void*>(this) << std::endl;
    Debug() << "CGVQVXPLLControl::m_pDevice  = " << static_cast<const void*>(m_pDevice)
            << std::endl;
}

void CGVQVXPLLControl::LogUpdate(std::uint32_t updateAsic)
{
    Debug() << "UpdateUPLL(), update_asic  = " << updateAsic << std::endl;
    LogIdentity();
}

// 0x191 gives 0x603, while 0x190 has no entry and gives 0. No CG register in the table is 0, so 0
// can mean not found.
std::uint32_t CGVQVXPLLControl::CGRegisterOf(std::uint32_t reg)
{
    for (const auto& [decoder, encoder] : kEncoderRegisters) {
        if (decoder == reg) {
            return encoder;
        }
    }
    return 0;
}

std::uint32_t CGVQVXPLLControl::ReadPLL(std::uint32_t reg)
{
    return m_role == kEncoderRole ? m_gvDevice->ReadCGIndReg(CGRegisterOf(reg))
                                  : m_pDevice->MMRegRead32(reg);
}

void CGVQVXPLLControl::WritePLL(std::uint32_t reg, std::uint32_t value)
{
    const std::uint32_t cgRegister = CGRegisterOf(reg);
    // Tested before the role is looked at, so the decoder role too refuses a write outside the
    // table, although it uses reg untranslated.
    if (cgRegister == 0) {
        Error() << "CGVQVXPLLControl::PLLRegw32() : id = " << reg << " not supported." << std::endl;
        return;
    }
    if (m_role == kEncoderRole) {
        m_gvDevice->WriteCGIndReg(cgRegister, value);
    } else {
        m_pDevice->MMRegWrite32(reg, value);
    }
}
