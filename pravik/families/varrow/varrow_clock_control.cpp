#include "pravik/families/varrow/varrow_clock_control.h"

#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/clocks/did_divider_codec.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

namespace {

constexpr const char* kOwner = "CVarrowClockControl";

constexpr std::uint32_t kSpllControl = 0xC0500140;
constexpr std::uint32_t kSpllFeedback = 0xC0500148;
constexpr unsigned kSpllBypassBit = 3;
constexpr unsigned kPostDividerOnBit = 12;
constexpr std::uint32_t kFeedbackBits = 0x3FFFFFF;
constexpr double kFeedbackFraction = 1.0 / 16384.0;

constexpr std::uint32_t kBypassControl = 0xC0500118;
constexpr std::uint32_t kDisplayClocks = 0x124;

// Status word bits.
constexpr std::uint32_t kChanging = 0x01;
constexpr std::uint32_t kSettled = 0x02;
constexpr std::uint32_t kSclkStatusBit2 = 0x04;
constexpr std::uint32_t kDidZero = 0x08;
constexpr std::uint32_t kBypassed = 0x10;

// Capability masks.
constexpr std::uint32_t kEngineMemoryQuery = 0x23;
constexpr std::uint32_t kReadableQuery = 0x01;

constexpr std::uint32_t kEngineDomain = 0;
constexpr std::uint32_t kMemoryDomain = 1;

}  // namespace

namespace {

constexpr VarrowDidClock kSclk = {0xC050008C, 0xC0500090, 11, true};
constexpr VarrowDidClock kDclk = {0xC050009C, 0xC05000A0, 3, false};
constexpr VarrowDidClock kVclk = {0xC05000A4, 0xC05000A8, 4, false};
constexpr VarrowDidClock kEclk = {0xC05000AC, 0xC05000B0, 0, false};
constexpr VarrowDidClock kAclk = {0xC05000DC, 0xC05000E0, 7, false};
constexpr VarrowDidClock kSamclk = {0xC05000E4, 0xC05000E8, 10, false};
// The SCLK DID in force.
constexpr std::uint32_t kCurrentDids = 0xC05000B4;

}  // namespace

CVarrowClockControl::CVarrowClockControl(CGraphicsDevice* device) : CVANTABIOSClockControl(device)
{
}

std::uint32_t CVarrowClockControl::StatusOf(const VarrowDidClock& clock)
{
    std::uint32_t word = 0;
    if (clock.bypassBit != VarrowDidClock::kNoBypassBit &&
        Bits(m_pDevice->SMUINDConfigRegRead32(kBypassControl), clock.bypassBit, clock.bypassBit) !=
            0) {
        word |= kBypassed;
    } else if (Bits(m_pDevice->SMUINDConfigRegRead32(clock.control), 6, 0) == 0) {
        word |= kDidZero;
    }
    const std::uint32_t status = m_pDevice->SMUINDConfigRegRead32(clock.status);
    word |= Bits(status, 0, 0) != 0 ? kSettled : kChanging;
    if (clock.statusBit2 && Bits(status, 2, 2) != 0) {
        word |= kSclkStatusBit2;
    }
    return word;
}

std::uint32_t CVarrowClockControl::DisplayStatusOf(unsigned didShift, unsigned doneBit)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(kDisplayClocks);
    std::uint32_t word = Bits(value, didShift + 6, didShift) == 0 ? kDidZero : 0;
    return word | (Bits(value, doneBit, doneBit) != 0 ? kSettled : kChanging);
}

std::uint32_t CVarrowClockControl::GetSCLKStatus()
{
    return StatusOf(kSclk);
}

std::uint32_t CVarrowClockControl::GetDCLKStatus()
{
    return StatusOf(kDclk);
}

std::uint32_t CVarrowClockControl::GetVCLKStatus()
{
    return StatusOf(kVclk);
}

std::uint32_t CVarrowClockControl::GetECLKStatus()
{
    return StatusOf(kEclk);
}

std::uint32_t CVarrowClockControl::GetACLKStatus()
{
    return StatusOf(kAclk);
}

std::uint32_t CVarrowClockControl::GetSAMCLKStatus()
{
    return StatusOf(kSamclk);
}

std::uint32_t CVarrowClockControl::GetDISPCLKStatus()
{
    return DisplayStatusOf(8, 19);
}

std::uint32_t CVarrowClockControl::GetDPREFCLKStatus()
{
    return DisplayStatusOf(24, 20);
}

std::uint32_t CVarrowClockControl::QuerySCLK()
{
    return kEngineMemoryQuery;
}

std::uint32_t CVarrowClockControl::QueryMCLK()
{
    return kEngineMemoryQuery;
}

std::uint32_t CVarrowClockControl::QueryREFCLK()
{
    return kReadableQuery;
}

std::uint32_t CVarrowClockControl::QueryMAINPLLCLK()
{
    return kReadableQuery;
}

bool CVarrowClockControl::GetMAINPLLCLK(std::uint32_t* clock)
{
    return GetGPUPLLFreq(clock);
}

bool CVarrowClockControl::SetDPMMonitorControl(std::uint32_t /*id*/, std::uint32_t /*value*/)
{
    Error() << "CVarrowClockControl::SetDPMMonitorControl - unsupported." << std::endl;
    return false;
}

bool CVarrowClockControl::GetSCLKDivider(std::uint32_t* code, double* divisor)
{
    const std::uint32_t did = Bits(m_pDevice->SMUINDConfigRegRead32(kCurrentDids), 14, 8);
    if (!DecodeDivider(did, divisor)) {
        Error() << "CVarrowClockControl::GetDCLKDivider() - failed to decode divider = 0x"
                << std::hex << did << std::dec << std::endl;
        return false;
    }
    *code = did;
    return true;
}

// A post divider of 0 with the divider on makes no clock: the read fails.
bool CVarrowClockControl::SpllClock(std::uint32_t* vco)
{
    const std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(kSpllControl);
    const std::uint32_t feedback = m_pDevice->SMUINDConfigRegRead32(kSpllFeedback);
    if (Bits(control, kSpllBypassBit, kSpllBypassBit) != 0) {
        Debug() << "CVarrowClockControl::GetSCLK() - SPLL in bypass mode. " << std::endl;
        *vco = GetBypassClock();
        return true;
    }
    std::uint32_t reference = 0;
    if (!GetREFCLK(&reference)) {
        Error() << "CVarrowClockControl::GetSCLK() - failed to obtain reference clock to SPLL."
                << std::endl;
        return false;
    }
    std::uint32_t clock = static_cast<std::uint32_t>(std::trunc(
        (feedback & kFeedbackBits) * kFeedbackFraction * reference / (Bits(control, 10, 5) + 1)));
    if (Bits(control, kPostDividerOnBit, kPostDividerOnBit) != 0) {
        const std::uint32_t postDivider = Bits(control, 26, 20);
        Debug() << "CVarrowClockControl::GetSCLK() - SPLL post divider is enabled, PDIV = "
                << std::dec << postDivider << std::endl;
        if (postDivider == 0) {
            Error() << "CVarrowClockControl::GetSCLK() - SPLL post divider is 0." << std::endl;
            return false;
        }
        clock /= postDivider;
    }
    *vco = clock;
    return true;
}

bool CVarrowClockControl::GetSCLK(std::uint32_t* clock)
{
    if ((GetSCLKStatus() & kBypassed) != 0) {
        *clock = IsBypassClockKnown() ? GetBypassClock() : 0;
        return IsBypassClockKnown();
    }
    std::uint32_t vco = 0;
    if (!SpllClock(&vco)) {
        *clock = 0;
        return false;
    }
    std::uint32_t code = 0;
    double divisor = 0.0;
    if (!GetSCLKDivider(&code, &divisor)) {
        Error() << "CVarrowClockControl::GetSCLK() - failed to obtain SCLK divider and divisor"
                << std::endl;
        return false;
    }
    *clock = static_cast<std::uint32_t>(vco / divisor);
    Debug() << "CVarrowClockControl::GetSCLK() - SCLK = " << *clock * 0.01 << std::endl;
    return true;
}

bool CVarrowClockControl::GetMCLK(std::uint32_t* clock)
{
    std::uint32_t engine = 0;
    ClockGetFlags options;
    options.IncludeDPMClocks = 1;
    return CVANTABIOSClockControl::GetClocks(&engine, clock, options);
}

bool CVarrowClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                    ClockGetFlags /*flags*/)
{
    bool result = true;
    if (!GetSCLK(engineClock)) {
        Error() << "CVarrowClockControl:GetClocks - GetSCLK() failed." << std::endl;
        result = false;
    }
    if (!GetMCLK(memoryClock)) {
        Error() << "CVarrowClockControl:GetClocks - GetMCLK() failed." << std::endl;
        result = false;
    }
    return result;
}

CClockControl* CVarrowClockControl::DriverClockControlFor(std::uint32_t domain)
{
    CClockControl* driver = m_pDevice->GetWattmodeClockControl();
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    if (driver == nullptr || wattmode == nullptr || !wattmode->IsDPMEnabled(domain)) {
        return nullptr;
    }
    return driver;
}

bool CVarrowClockControl::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    if (CClockControl* driver = DriverClockControlFor(kEngineDomain)) {
        return driver->SetSCLK(clock, flags);
    }
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    return CVANTABIOSClockControl::SetClocks(clock, &engine, 0, &memory, flags);
}

bool CVarrowClockControl::SetMCLK(std::uint32_t clock, ClockFlags flags)
{
    if (CClockControl* driver = DriverClockControlFor(kMemoryDomain)) {
        return driver->SetMCLK(clock, flags);
    }
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    return CVANTABIOSClockControl::SetClocks(0, &engine, clock, &memory, flags);
}

// The table's clocks are edited in the boot mode and the mode M restored. Where DPM runs for
// neither clock, or no clock is asked for a domain whose DPM runs, nothing is set: false, the
// modes and outputs left as they were.
bool CVarrowClockControl::OverrideTableClocks(std::uint32_t engineClock, std::uint32_t memoryClock,
                                              ClockFlags flags)
{
    const auto fail = [](const char* text) {
        Error() << "CVarrowClockControl:SetClocks - " << text << std::endl;
        return false;
    };
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    if (wattmode == nullptr) {
        return fail("Valid WattmodeControl instance required when overriding clocks via WMTable.");
    }
    if (m_pDevice->GetWattmodeTable() == nullptr) {
        return fail("Cannot obtain Wattmode Failed to obtain current Wattmode mode.");
    }
    std::uint32_t mode = 0;
    if (!wattmode->GetWMMode(&mode)) {
        return fail("Failed to obtain current Wattmode mode.");
    }
    if (!wattmode->IsDPMEnabled(kEngineDomain) && !wattmode->IsDPMEnabled(kMemoryDomain)) {
        wattmode->SetWMMode(1);
        if (mode == m_pDevice->GetWattmodeTable()->GetBootWMMode()) {
            mode = 1;
        }
    }
    const bool engine = engineClock != 0 && wattmode->IsDPMEnabled(kEngineDomain);
    const bool memory = memoryClock != 0 && wattmode->IsDPMEnabled(kMemoryDomain);
    if (!engine && !memory) {
        return fail("no clock to set via WMTable.");
    }
    if (!wattmode->SetWMMode(m_pDevice->GetWattmodeTable()->GetBootWMMode())) {
        return fail("Failed to disable Wattmode.");
    }
    auto* table = dynamic_cast<CVarrowWattmodeTable*>(m_pDevice->GetWattmodeTable());
    if (table == nullptr || !table->CollapseToSingleLevel()) {
        return false;
    }
    if (engine) {
        table->SetEngineClockAll(engineClock);
    }
    if (memory) {
        table->SetMemoryClockAll(memoryClock);
    }
    std::uint8_t generation = 0;
    if (flags.FamilyFlag3 == 0 && table->GetMaxPCIEGen(mode, &generation) &&
        !table->SetPCIEGen(mode, generation)) {
        return fail("Failed to force PCIE speed in WMTable entries.");
    }
    if (!wattmode->SetWMMode(mode)) {
        return fail("Failed to restart Wattmode after updating WMTable entries.");
    }
    return true;
}

bool CVarrowClockControl::ReadBack(std::uint32_t* engineClockOut, std::uint32_t* memoryClockOut)
{
    bool result = true;
    if (!GetSCLK(engineClockOut)) {
        Error() << "CVarrowClockControl:SetClocks - GetSCLK() failed." << std::endl;
        result = false;
    }
    if (!GetMCLK(memoryClockOut)) {
        Error() << "CVarrowClockControl:SetClocks - GetMCLK() failed." << std::endl;
        result = false;
    }
    return result;
}

bool CVarrowClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                    std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                    ClockFlags flags)
{
    const auto note = [](bool done, const char* text) {
        if (!done) {
            Error() << "CVarrowClockControl:SetClocks - " << text << std::endl;
        }
        return done;
    };
    bool result = true;
    if (flags.UseDriverClocks != 0) {
        if (!OverrideTableClocks(engineClock, memoryClock, flags)) {
            return false;
        }
    } else if (flags.FamilyFlag4 != 0) {
        std::uint32_t engine = 0;
        std::uint32_t memory = 0;
        result &= note(CVANTABIOSClockControl::SetClocks(engineClock, &engine, 0, &memory, flags),
                       "SetSCLKDirect() failed.");
        result &= note(CVANTABIOSClockControl::SetClocks(0, &engine, memoryClock, &memory, flags),
                       "SetMCLKDirect() failed.");
    } else if (CClockControl* driver = m_pDevice->GetWattmodeClockControl();
               flags.RestoreClocks != 0 && driver != nullptr) {
        result &=
            note(driver->SetClocks(engineClock, engineClockOut, memoryClock, memoryClockOut, flags),
                 "GetWattmodeClockControl()->SetClocks() failed.");
    } else {
        result &= note(SetSCLK(engineClock, flags), "SetSCLK() failed.");
        result &= note(SetMCLK(memoryClock, flags), "SetMCLK() failed.");
    }
    return ReadBack(engineClockOut, memoryClockOut) && result;
}

bool CVarrowClockControl::DecodeDivider(std::uint32_t code, double* divisor)
{
    return pravik::did::DecodeDivider(kOwner, code, divisor);
}

bool CVarrowClockControl::FindDivider(double divisor, std::uint32_t* code, bool roundToNearest)
{
    return pravik::did::FindDivider(kOwner, divisor, code, roundToNearest);
}

bool CVarrowClockControl::DecodeDeepSleepDivider(std::uint32_t code, double* divisor)
{
    return pravik::did::DecodeDeepSleepDivider(kOwner, code, divisor);
}

bool CVarrowClockControl::FindSCLKTarget(std::uint32_t target, std::uint32_t* adjusted,
                                         bool roundToNearest)
{
    std::uint32_t pll = 0;
    return GetMAINPLLCLK(&pll) &&
           pravik::did::FindTarget(kOwner, pll, target, adjusted, roundToNearest);
}
