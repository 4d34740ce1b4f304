/*
 * Takes a graphics chip into and out of BACO, a state in which its regulators are off while the
 * bus interface stays reachable, by a fixed sequence of register writes and waits. Enable2 stores
 * the options and runs EnterBaco; Disable runs ExitBaco, which brings power, isolation, reset and
 * link back. Entry and exit share the skip-PCIe option and the error count, and entry leaves a
 * link snapshot for DisableWithChipInit. In entry a failed Require throws and ends the sequence,
 * whereas failed waits in exit are counted and the steps go on.
 */
#include "pravik/families/gorvale/gv_baco_control.h"

#include <cstdio>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"

namespace {

// BACO_CNTL and its bits.
constexpr std::uint32_t kBacoCntl = 0x14E5;
constexpr std::uint32_t kBacoEnable = 1u << 0;
constexpr std::uint32_t kBclkOff = 1u << 1;
// A set bit means the isolation is off, so entry clears this bit and exit sets it. The ASAT
// isolation bit works the same way.
constexpr std::uint32_t kIsolationOff = 1u << 2;
constexpr std::uint32_t kPowerOff = 1u << 3;
constexpr std::uint32_t kChipReset = 1u << 4;
constexpr std::uint32_t kHangProtection = 1u << 5;
constexpr std::uint32_t kBacoMode = 1u << 6;
constexpr std::uint32_t kAsatIsolationOff = 1u << 7;
constexpr std::uint32_t kConfigDone = 1u << 8;
constexpr std::uint32_t kPowerGoodBF = 1u << 9;
// Three bits, 10 to 12, that must all be set before the analog supplies count as good.
constexpr std::uint32_t kPowerGoodAnalog = 0x1C00;
// Upper bound on the rereads in SetBacoCntl, which sleeps before each one.
constexpr int kSettleReads = 1000;
constexpr std::uint32_t kModeReads = 10;
constexpr std::uint32_t kConfigDoneRetries = 5000;

constexpr std::uint32_t kCapability = 0x14D7;
constexpr std::uint32_t kCapableBit = 1u << 5;

// The PCIe port's link-width control: the requested code in bits 2:0, the current in 6:4.
constexpr std::uint32_t kWidthControl = 0xA2;
constexpr std::uint32_t kRequestedWidth = 0x7;
constexpr unsigned kCurrentShift = 4;
constexpr std::uint32_t kOneLane = 1;
// Indexed by the three-bit width code, so it needs all eight entries; codes 0 and 7 give 0 lanes.
constexpr std::uint32_t kLanesOfCode[] = {0, 1, 2, 4, 8, 12, 16, 0};
// The link state written back after the exit with chip initialisation.
constexpr std::uint32_t kPortLinkControl = 0xA0;
constexpr std::uint32_t kConfigLink = 0x1A;

std::uint32_t LinkWidthCodeToLanes(std::uint32_t code)
{
    return kLanesOfCode[code & kRequestedWidth];
}

std::uint32_t CurrentWidthCode(std::uint32_t width)
{
    // A register value of 0x61 gives current code 6, which is 16 lanes, while its requested code
    // is 1.
    return (width >> kCurrentShift) & kRequestedWidth;
}

void Say(const char* line)
{
    std::printf("%s\n", line);
}

// The engine and memory clocks onto the bus clock (0x181 bit 23 until 0x185 bit 1 shows it).
constexpr std::uint32_t kSpllControl = 0x180;
constexpr std::uint32_t kSpllControl2 = 0x181;
constexpr std::uint32_t kBclkRequest = 1u << 23;
constexpr std::uint32_t kSpllStatus = 0x185;
constexpr std::uint32_t kBclkSwitched = 1u << 1;
// A mask written with ~ is the complement of the bits that stay: ~0xFFFF02FF is 0xFD00, so bits 8
// and 10 to 15 are the ones cleared.
constexpr BacoRegisterStep kMemoryClockBypass[] = {
    BacoChange(0x197, ~0xFFFF02FFu, 0x200),
    BacoChange(0xAEC, 0x800, 0x100),
};
// Two separate writes to one register, bit 0 first and then bit 1; merging them would lose that
// order.
constexpr BacoRegisterStep kSpllOff[] = {BacoChange(kSpllControl, 0, 1u << 0),
                                         BacoChange(kSpllControl, 0, 1u << 1)};
constexpr BacoRegisterStep kMpllOff[] = {
    BacoChange(0xAEC, 0, 1u << 31),
    BacoWrite(0xAF5, 6),
    BacoChange(0xAE8, 0x300, 0),
};
constexpr BacoRegisterStep kUpllOff[] = {
    BacoWrite(0x18D, 0x10307),
    BacoWrite(0x23C, 0x600),
    BacoWrite(0x23D, 0x10307),
};

// The bus interface's clock select.
constexpr std::uint32_t kBifClockSelect = 0x199;
constexpr std::uint32_t kXoIn = 1;
constexpr std::uint32_t kXtalinPads = 0x13E;

// The display blocks: encoder n at 0x1980 + 0x10 n (powered while bit 12 of its 0xA register
// is set), its front end C and PHY register P, display controller n's control T.
constexpr std::uint32_t kEncoders = 6;
constexpr std::uint32_t kEncoderBase = 0x1980;
constexpr std::uint32_t kEncoderStride = 0x10;
constexpr std::uint32_t kEncoderPowered = 1u << 12;
struct DisplayBlock {
    std::uint32_t frontEnd;
    std::uint32_t phy;
    std::uint32_t controller;
};
// Row n belongs to encoder n, so the order matters: n = 2 pairs the encoder block at 0x19A0 with
// front end 0x4200, PHY 0x190F and controller 0x419C.
constexpr DisplayBlock kDisplayBlocks[kEncoders] = {
    {0x1C00, 0x1908, 0x1B9C}, {0x1F00, 0x1909, 0x1E9C}, {0x4200, 0x190F, 0x419C},
    {0x4500, 0x1910, 0x449C}, {0x4800, 0x1913, 0x479C}, {0x4B00, 0x1914, 0x4A9C},
};
constexpr std::uint32_t kEncoderPowerDown = 0x1919;
constexpr std::uint32_t kEncoderPowerState = 0x191A;
constexpr std::uint32_t kMasterEnableState = 1u << 16;
constexpr std::uint32_t kControllerPolls = 10000;
constexpr std::uint32_t kControllerPollDelay = 40;
constexpr BacoRegisterStep kDacOff[] = {
    BacoChange(0x19E4, 1u << 0, 0),
    BacoChange(0x19FD, ~0xF0E0E0FEu, 0x202002),
    BacoWrite(0x19EC, 0),
    BacoChange(0x19F4, 0x3FF, 0),
    BacoChange(0x19F6, ~0xFFFEFEFFu, 1),
    BacoChange(0x19F7, ~0xFFFFFEFEu, 0x70000),
    BacoChange(0x19F5, 0, 0x01010101),
};
constexpr BacoRegisterStep kDvoOff[] = {BacoChange(0x185A, 0x3, 0), BacoChange(0x1858, 1u << 0, 0)};
constexpr BacoRegisterStep kDisplayPllsOff[] = {
    BacoChange(0x1707, 0xF, 0x7),
    BacoChange(0x1717, 0xF, 0x7),
    BacoChange(0x1727, 0xF, 0x7),
};

}  // namespace

bool CGVBacoControl::Enable2(std::uint32_t bifClk, std::uint32_t dispMacroOff,
                             std::uint32_t skipPcie)
{
    // Entering twice is refused before the stored options change, because the exit still depends
    // on those of the first entry.
    if (Status()) {
        Warning() << "Currently already in BACO Enable Mode!" << std::endl;
        Say("Currently already in BACO Enable Mode!");
        return false;
    }
    m_bifClk = bifClk;
    m_dispMacroOff = dispMacroOff;
    // Kept beyond this call: ExitBaco brings the lanes back only when this is 0, matching what
    // entry did to them.
    m_skipPcie = skipPcie != 0 ? 1 : 0;
    m_errorCount = 0;
    try {
        EnterBaco();
    } catch (const BacoTimeout&) {
        // A timeout leaves the sequence where it stood; the steps already done are not undone
        // here.
        return false;
    }
    // Some errors, such as a wrong lane count, do not stop the entry, so false can also mean that
    // the chip did reach BACO.
    return m_errorCount == 0;
}

bool CGVBacoControl::Enable()
{
    // The clock source and the display option go back to their defaults, while the skip-PCIe
    // choice of an earlier Enable2 carries over.
    return Enable2(kXoIn, 0, m_skipPcie);
}

bool CGVBacoControl::Disable()
{
    if (!Status()) {
        Warning() << "Currently Not in BACO Enable Mode!" << std::endl;
        Say("Currently Not in BACO Enable Mode!");
        return false;
    }
    m_errorCount = 0;
    // A failed wait during the exit only raises m_errorCount, so the remaining steps still run and
    // the result is judged at the end.
    ExitBaco(kConfigDoneRetries);
    return m_errorCount == 0;
}

bool CGVBacoControl::DisableWithChipInit()
{
    const bool left = Disable();
    // Called even when leaving BACO failed; the two results are kept apart so that neither call is
    // skipped.
    const bool posted = m_pDevice->PostASICIfNeeded();
    // The snapshot exists only if this object has started an entry. It is written back after the
    // chip initialisation, not before.
    if (m_link.has_value()) {
        WritePort(kPortLinkControl, m_link->linkControl);
        WriteConfig(kConfigLink, m_link->configLink);
    }
    return left && posted;
}

bool CGVBacoControl::Capable()
{
    return (m_pDevice->MMRegRead32(kCapability) & kCapableBit) != 0;
}

std::uint32_t CGVBacoControl::GetTimeElaspedAfterFREnON()
{
    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
    GetLogTimestamp(&seconds, &microseconds);
    // Unsigned arithmetic makes the borrow come out right: from 10 s 900000 us to 12 s 100000 us
    // gives 2000000 - 900000 + 100000 = 1200000 us. The result wraps after about 71 minutes and
    // has meaning only once ExitBaco has stored its time.
    return (seconds - m_exitSeconds) * 1000000u - m_exitMicroseconds + microseconds;
}

void CGVBacoControl::SetBacoCntl(std::uint32_t mask, std::uint32_t value)
{
    // The value must lie within the mask, since the loop compares the masked read with the whole
    // value and would otherwise use up all its reads. Running out of reads is not counted as an
    // error, so steps that must be certain are followed by a wait of their own.
    Modify(kBacoCntl, mask, mask & value);
    std::uint32_t read = m_pDevice->MMRegRead32(kBacoCntl);
    for (int reads = 0; reads < kSettleReads && (read & mask) != value; ++reads) {
        Sleep(1);
        read = m_pDevice->MMRegRead32(kBacoCntl);
        std::printf("BACO: read BACO_CNTL, gets 0x%X\n", read);
    }
}

std::optional<std::uint32_t> CGVBacoControl::Await(std::uint32_t reg, std::uint32_t mask,
                                                   std::uint32_t value, const char* what)
{
    // Turns a timeout into a counted error and an empty result, for callers that can go on without
    // the bit.
    try {
        return WaitFor(reg, mask, value, what);
    } catch (const BacoTimeout&) {
        std::printf("BACO: Error, timed out waiting for %s\n", what);
        ++m_errorCount;
        return std::nullopt;
    }
}

std::uint32_t CGVBacoControl::Require(std::uint32_t reg, std::uint32_t mask, std::uint32_t value,
                                      const char* what)
{
    const std::optional<std::uint32_t> read = Await(reg, mask, value, what);
    if (!read.has_value()) {
        // Await has already counted and printed the error, so this only stops the sequence;
        // Enable2 catches it.
        throw BacoTimeout{what};
    }
    return *read;
}

void CGVBacoControl::EnterBaco()
{
    // Taken before the first register change, so that the values from before the entry can be put
    // back later.
    m_link = LinkSnapshot{ReadPort(kPortLinkControl), ReadConfig(kConfigLink)};
    Say("BACO: start BACO entry flow...");
    Modify(0x1C9, 0, 1u << 0);
    std::printf("Disp macro off is %u\n", m_dispMacroOff);
    // Displays are shut down first, while the clocks have not yet been moved or stopped.
    if (m_dispMacroOff != 0) {
        PollMasterEnableState();
    }
    if (m_skipPcie == 0) {
        BIF_shutoff_1x();
    }
    Say("BACO: set baco_hang_protection_en...");
    // Set before the clocks are touched; the exit clears it only after waiting for the
    // configuration to finish.
    SetBacoCntl(kHangProtection, kHangProtection);
    SwitchClocksToBypass();
    std::printf("BACO: choose BIF CLK as %u\n", m_bifClk);
    Say("BACO: CLKREQB Feature Test, Setting FORCE BIF REFCLK to 0");
    m_pDevice->MMRegWrite32(kBifClockSelect, 0xD24001);
    Say("BACO: CLKREQB Feature Test, Switching MCLK Bypass clock from BCLK");
    m_pDevice->MMRegWrite32(0x197, 4);
    Say("BACO: CLKREQB Feature Test, Switching ZCLK_SEL Bypass clock from BCLK");
    m_pDevice->MMRegWrite32(0x19C, 0x20202);
    Say("BACO: CLKREQB Feature Test, Switching ZCLK_SEL Bypass clock from BCLK");
    m_pDevice->MMRegWrite32(0x19B, 0x202);
    // The clock-select write above already stands for XO_IN, so only another source needs a
    // further change.
    if (m_bifClk != kXoIn) {
        SelectBifClock(m_bifClk);
    }
    Say("BACO: turn off UPLL...");
    RunSteps(kUpllOff);
    Say("BACO: set baco_en...");
    SetBacoCntl(kBacoEnable, kBacoEnable);
    Say("BACO: bif turns off bclk to SMU...");
    SetBacoCntl(kBclkOff, kBclkOff);
    Say("BACO: bif turns on isolation cells around BIF...");
    // Clearing the bit puts the isolation cells in place. Both isolation steps have to come before
    // the regulators go off, so that the unpowered blocks cannot disturb the powered ones.
    SetBacoCntl(kIsolationOff, 0);
    Say("BACO: Turning off VDDC ISO Mask...");
    m_pDevice->MMRegWrite32(0x14C7, 0);
    Say("BACO: bif turns on isolation cells around ASAT macros...");
    SetBacoCntl(kAsatIsolationOff, 0);
    Say("BACO: bif turns off regulators...");
    SetBacoCntl(kPowerOff, kPowerOff);
    // Unlike the bits written above, this one is only waited for; without it the entry counts as
    // failed.
    Require(kBacoCntl, kBacoMode, kBacoMode, "BACO mode");
    Say("BACO: BACO entry is done, now chip is running at BACO mode");
}

void CGVBacoControl::SwitchClocksToBypass()
{
    Say("BACO: set bif_fb_en...");
    Modify(0x1524, 0x3, 0);
    Require(0x1524, 0x3, 0, "bif_fb_en");
    Say("BACO: choose BCLK as SCLK/MCLK...");
    Modify(kSpllControl, 0, 1u << 3);
    Modify(kSpllControl2, 0, kBclkRequest);
    // The switch to BCLK must be confirmed before the PLLs are turned off below, or the engine and
    // memory clocks would lose their source. The request bit is dropped only after that.
    Require(kSpllStatus, kBclkSwitched, kBclkSwitched, "BCLK as SCLK/MCLK");
    Modify(kSpllControl2, kBclkRequest, 0);
    RunSteps(kMemoryClockBypass);
    Say("BACO: turn off SPLL...");
    RunSteps(kSpllOff);
    Say("BACO: turn off MPLL...");
    RunSteps(kMpllOff);
}

void CGVBacoControl::SelectBifClock(std::uint32_t source)
{
    const std::uint32_t select = m_pDevice->MMRegRead32(kBifClockSelect);
    // A source outside the three known ones leaves this value unchanged, and the register is
    // written back as read.
    std::uint32_t value = select;
    if (source == 0) {
        Say("BACO: Programming XTALIN as BIF CLK");
        // The pad bits are cleared and given time to settle before the clock select is moved to
        // XTALIN.
        Modify(kXtalinPads, 0x1C00, 0);
        Sleep(50);
        // With 0xD24001 read, the mask leaves 0x020001 and the result is 0x530001.
        value = (select & 0x223FFF) | 0x510000;
    } else if (source == kXoIn) {
        Say("BACO: Programming XO_IN as BIF CLK");
    } else if (source == 2) {
        Say("BACO: Programming XO_IN2 as BIF CLK");
        // Clears bits 19 and 20 and sets bit 18: 0xD24001 becomes 0xC64001.
        value = (select & 0xFFE7FFFF) | 0x40000;
    }
    m_pDevice->MMRegWrite32(kBifClockSelect, value);
}

void CGVBacoControl::BIF_shutoff_1x()
{
    const std::uint32_t width = ReadPort(kWidthControl);
    const std::uint32_t code = CurrentWidthCode(width);
    std::printf("BACO: Original Lnk Width = %d\n", static_cast<int>(LinkWidthCodeToLanes(code)));
    // The mask clears bits 1 and 2 and the new value sets bit 0, so the requested code becomes 1,
    // a single lane. Bit 8 is set along with it.
    WritePort(kWidthControl, (width & 0xFFDFD7F9) | 0x401501);
    Sleep(100);
    // Puts the original code back in the requested field, this time with bit 8 clear. From 16
    // lanes the field goes 6, 1, 6 while the current width should stay at one lane;
    // BIF_poweron_16x later takes its target from this field.
    WritePort(kWidthControl, (ReadPort(kWidthControl) & 0xFFDFD6F8) | code | 0x401400);
    const std::uint32_t lanes = LinkWidthCodeToLanes(CurrentWidthCode(ReadPort(kWidthControl)));
    if (lanes == kOneLane) {
        std::printf("BACO: BIF_shutoff_1x function is ok. Now only one PCIE lane is working\n");
    } else {
        std::printf("BACO: Error, Now %d PCIE lanes are working\n", static_cast<int>(lanes));
        // Counted but not thrown, so the entry carries on with the wider link.
        ++m_errorCount;
    }
}

void CGVBacoControl::BIF_poweron_16x()
{
    Say("BACO: Power on 16 BIF Lanes ...");
    const std::uint32_t width = ReadPort(kWidthControl);
    std::printf("BACO: Expected Lnk Width = %d\n",
                static_cast<int>(LinkWidthCodeToLanes(width & kRequestedWidth)));
    // Bits 2:0 are kept, so the width requested is the one that BIF_shutoff_1x left there, not a
    // fixed 16 lanes. Setting bit 8 again goes with the request.
    WritePort(kWidthControl, (width & 0xFFDFD7FF) | 0x401500);
    Sleep(100);
    Sleep(1000);
    const std::uint32_t now = ReadPort(kWidthControl);
    const int lanes = static_cast<int>(LinkWidthCodeToLanes(CurrentWidthCode(now)));
    // Success means that the current code equals the requested one, so a card that ran at 8 lanes
    // passes with 8.
    if (CurrentWidthCode(now) == (now & kRequestedWidth)) {
        std::printf("BACO: BIF_poweron_16x function is ok. Now %d PCIE lanes are working\n", lanes);
    } else {
        std::printf("BACO: Error, Now %d PCIE lanes are working\n", lanes);
        ++m_errorCount;
    }
}

void CGVBacoControl::PollMasterEnableState()
{
    Say("BACO: Shutting off DISPLAYPORT PHY/MACRO now...");
    Say("BACO: Shutting off LVDS phy and encoder...");
    for (std::uint32_t n = 0; n < kEncoders; ++n) {
        ShutOffEncoder(n);
        // Affects the messages only: encoders 0 and 1 are reported as the LVDS group and the
        // others as the TMDS/HDMI/DP group.
        if (n == 1) {
            Say("BACO: LVDS phy and encoder is shut off");
            Say("BACO: Shutting off TMDS/HDMI/DP phy and encoder...");
        }
    }
    Say("BACO: TMDS/HDMI/DP phys and encoders are shut off");
    Say("BACO: Shutting off DAC macro and encoders... ");
    RunSteps(kDacOff);
    Say("BACO: DAC macro and encoders are shut off");
    Say("BACO: Shutting off DVO macro...");
    RunSteps(kDvoOff);
    Say("BACO: DVO macro is shut off");
    Say("BACO: Shutting off CRTCs... ");
    // The controllers are stopped before the display PLLs are powered down. One that does not stop
    // throws, so the PLL step is then not reached.
    for (std::uint32_t n = 0; n < kEncoders; ++n) {
        StopDisplayController(n);
    }
    Say("BACO: CRTCs are shut off");
    Say("BACO: All DISPLAYPORT PHY/MACROs -- LVDS/TMDP/HDMI/DP/DAC/DVO/CRTC are shut off");
    Say("BACO: Power down dispplls... ");
    RunSteps(kDisplayPllsOff);
    Say("BACO: DISPLL, PIXELPLL0, PIXELPLL1 are power down... ");
}

void CGVBacoControl::ShutOffEncoder(std::uint32_t n)
{
    const std::uint32_t block = kEncoderBase + kEncoderStride * n;
    const DisplayBlock& display = kDisplayBlocks[n];
    // An encoder that is already unpowered is left alone, and its front end and PHY with it.
    if ((m_pDevice->MMRegRead32(block + 0xA) & kEncoderPowered) == 0) {
        return;
    }
    // Only the first encoder has this extra power-down, which must read back 9 in bits 11:8 before
    // its registers are changed.
    if (n == 0) {
        Modify(kEncoderPowerDown, ~0xFDFDFFEFu, 1);
        Require(kEncoderPowerState, 0xF00, 0x900, "the encoder's power down");
    }
    // Built per encoder from its block and table row: for n = 1 the block is 0x1990 and its power
    // register 0x199A. Registers 0x190B and 0x190C do not depend on n, so each powered encoder
    // clears the same bits there.
    const BacoRegisterStep steps[] = {
        BacoChange(display.frontEnd, 1u << 16, 0),
        BacoChange(block + 0xA, kEncoderPowered, 0),
        BacoWrite(block + 2, 0),
        BacoWrite(block + 3, 0),
        BacoChange(display.frontEnd + 0x8D, 0xF, 0),
        BacoChange(display.frontEnd + 0x51, 1u << 0, 0),
        BacoChange(0x160 + n, 1u << 0, 0),
        BacoChange(block + 6, ~0xFFFFFF06u, 0),
        BacoChange(block + 7, 0x1800, 0),
        BacoChange(0x190B, 1u << 0, 0),
        BacoChange(0x190C, 1u << 0, 0),
        BacoChange(display.phy, 1u << 0, 0),
        BacoChange(block + 4, 0, 1u << 0),
    };
    RunSteps(steps);
}

void CGVBacoControl::StopDisplayController(std::uint32_t n)
{
    const std::uint32_t controller = kDisplayBlocks[n].controller;
    Modify(controller, 1u << 0, 0x300);
    // Counting starts at 1 and the limit is tested after the read, so the 10000th read that still
    // shows the controller running is the last.
    for (std::uint32_t polls = 1;; ++polls) {
        const bool running = (m_pDevice->MMRegRead32(controller) & kMasterEnableState) != 0;
        if (running && polls >= kControllerPolls) {
            std::printf(
                "CRTC%u Error: PollMasterEnableState() exceeded timeout value! "
                "ExpectedValue: 0, Timeout: %u\n",
                n, kControllerPolls);
            // This wait does not go through Await, so it has to count its own error before
            // throwing.
            ++m_errorCount;
            throw BacoTimeout{"display controller"};
        }
        // The delay also follows the read that shows the controller stopped, giving it one more
        // pause before the next step.
        Sleep(kControllerPollDelay);
        if (!running) {
            break;
        }
    }
    std::printf(
        "CRTC%u PollMasterEnableState() Current Master Enable State '0' has been "
        "reached.\n",
        n);
}

void CGVBacoControl::ExitBaco(std::uint32_t configDoneRetries)
{
    Say("BACO: start BACO exit sequence...");
    Say("BACO: BIF asserts chip reset going from BIF to core.");
    // Reset is asserted before clock and power return and is held until the power-good waits are
    // over, so the core does not start on unsettled supplies.
    SetBacoCntl(kChipReset, kChipReset);
    Say("BACO: BIF turns on BCLK branch going to SMU");
    SetBacoCntl(kBclkOff, 0);
    Say("BACO: BIF powers ON regulators");
    SetBacoCntl(kPowerOff, 0);
    // Time base for GetTimeElaspedAfterFREnON, taken right after the regulators are switched on
    // and before the waits.
    GetLogTimestamp(&m_exitSeconds, &m_exitMicroseconds);
    std::printf("BACO: Sec = %u usec = %u\n", m_exitSeconds, m_exitMicroseconds);
    Sleep(500);
    AwaitPowerGood();
    Sleep(500);
    Say("BACO: BIF disables chip reset going from BIF to rest of chip. Rset sequence by RCU "
        "starts");
    SetBacoCntl(kChipReset, 0);
    Sleep(5);
    Sleep(10);
    // The configuration wait must come after the reset is released, since that release starts the
    // sequence which sets the done bit.
    AwaitConfigDone(configDoneRetries);
    Say("BACO: BIF diassert hang protection");
    SetBacoCntl(kHangProtection, 0);
    Say("BACO: BIF exits dummy mode");
    SetBacoCntl(kBacoEnable, 0);
    std::uint32_t control = m_pDevice->MMRegRead32(kBacoCntl);
    for (std::uint32_t reads = 0; reads < kModeReads && (control & kBacoMode) != 0; ++reads) {
        control = m_pDevice->MMRegRead32(kBacoCntl);
    }
    Say("BACO: BIF hardware clear baco_mode, baco exits done");
    // Mirrors the entry: the lanes are restored only if that option let BIF_shutoff_1x narrow
    // them.
    if (m_skipPcie == 0) {
        BIF_poweron_16x();
    }
}

void CGVBacoControl::AwaitPowerGood()
{
    // One register value serves both power-good checks: if the analog bits were already set in it,
    // the second check needs no new read.
    std::uint32_t control = m_pDevice->MMRegRead32(kBacoCntl);
    Say("BACO: Polling PWRGOOD_BF...");
    if (AwaitFrom(&control, kPowerGoodBF, "PWRGOOD_BF")) {
        Say("BACO: PWRGOOD_BF asserted...");
    }
    Say("BACO: BIF de-asserts isolation cells around BIF");
    // The isolation around the bus interface comes off after the first power-good wait, and that
    // of the ASAT macros only after the analog one. A timeout is counted but does not hold these
    // steps back.
    SetBacoCntl(kIsolationOff, kIsolationOff);
    Say("BACO: Polling PWRGOOD_ANA...");
    if (AwaitFrom(&control, kPowerGoodAnalog, "PWRGOOD_GPIO/MEM/DVO")) {
        Say("BACO: PWRGOOD_GPIO/MEM/DVO asserted...");
    }
    Say("BACO: BIF de-asserts isolation cells around ASAT macros");
    SetBacoCntl(kAsatIsolationOff, kAsatIsolationOff);
}

bool CGVBacoControl::AwaitFrom(std::uint32_t* control, std::uint32_t bits, const char* what)
{
    // All the requested bits must be set: for the mask 0x1C00 a value of 0x1400 is not enough. On
    // a timeout the caller's value stays as it was.
    if ((*control & bits) == bits) {
        return true;
    }
    const std::optional<std::uint32_t> read = Await(kBacoCntl, bits, bits, what);
    *control = read.value_or(*control);
    return read.has_value();
}

void CGVBacoControl::AwaitConfigDone(std::uint32_t retries)
{
    Say("BACO: Polling RCU_BIF_CONFIG_DONE...");
    std::uint32_t control = m_pDevice->MMRegRead32(kBacoCntl);
    // The rereads follow one another without a sleep, so the limit is a number of reads and not a
    // time.
    for (std::uint32_t reads = 0; reads < retries && (control & kConfigDone) == 0; ++reads) {
        control = m_pDevice->MMRegRead32(kBacoCntl);
    }
    // Tests the last value read, so a bit that appears on the final read still counts as done.
    if ((control & kConfigDone) == 0) {
        Say("ERROR! RCU_BIF_CONFIG_DONE doesn't not assert during BACO exit");
        ++m_errorCount;
    } else {
        Say("BACO: RCU_BIF_CONFIG_DONE asserts. RCU reset is done");
    }
}
