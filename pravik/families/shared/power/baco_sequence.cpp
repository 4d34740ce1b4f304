/*
 * Powers a discrete GPU down while its bus interface stays up, brings it back, and tests what
 * still answers in between. Enter stops the displays, replays register steps kept as data with the
 * family's lists slotted between the shared ones, then walks control register 5349 through its
 * handshake; LeaveBaco reverses the requests in that register. The state lives in the hardware, so
 * Status reads it afresh on each call. A wait that times out throws BacoTimeout from WaitFor and
 * leaves the registers written so far as they are. The tests return miss counts and are meant to
 * run while the chip is off.
 */
#include "pravik/families/shared/power/baco_sequence.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"

#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/pci_device_tree/platform_service.h"

namespace {

// The BACO control register and its bits.
constexpr std::uint32_t kBacoControlRegister = 5349;
// The sequences below write requests into bits 0 to 5 and 7; bit 6 is only tested, to learn
// whether the chip has gone off or come back.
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
// The I/O offsets count bytes, so register 12 is found at 12 * 4 = 0x30 and register 13 at 0x34.
constexpr std::uint16_t kIOPcieIndex = 0x30;
constexpr std::uint16_t kIOPcieData = 0x34;
constexpr std::uint16_t kIORegisterIndex = 0;
constexpr std::uint16_t kIORegisterData = 4;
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

constexpr std::uint32_t kBusControl = 5393;
constexpr std::uint32_t kBusMarkerBits = 0x3F000;

// The display block and display controller 0.
constexpr std::uint32_t kDisplayBlock = 6498;
constexpr std::uint32_t kDisplayBlockStopBits = (1u << 25) | (1u << 17) | (1u << 4);
constexpr std::uint32_t kDisplayBlockStatus = 6499;
constexpr std::uint32_t kController0 = 7068;

// The frame buffer's first 1000 dwords, read into a buffer of 0x55.
constexpr std::uint32_t kFrameBufferDwords = 1000;
// Being other than 0, the fill makes a read that reports success but leaves the buffer untouched
// count as a miss.
constexpr std::uint8_t kFrameBufferFill = 0x55;

// The bus settings and the gating steps every family takes before its own.
constexpr BacoRegisterStep kBusAndGating[] = {
    BacoChange(466, ~0xFC031060u, 0x04031020),
    BacoChange(467, ~0xFFFFC078u, 0x48),
    BacoWrite(1512, 0),
    BacoWrite(1524, 0x10000),
    BacoWrite(1523, 0),
    BacoWrite(1510, 0xFF77FFFF),
    BacoWrite(6410, 0),
    BacoWrite(6408, 0xFFFFFFFF),
    BacoWrite(6406, 0),
    BacoChange(6404, 0, 0x3333333),
    BacoWrite(6438, 0),
    BacoChange(6436, 0, 0x1111),
    BacoWrite(6442, 0),
};

// The engine clock's switch to the PCIe reference, then the SPLL's restart.
constexpr BacoRegisterStep kSpllToReference[] = {
    BacoChange(kBacoControlRegister, 0, kBacoClockSwitch),
    BacoWrite(5412, 0),
    BacoChange(385, 0x1FE, 0x1),
    BacoChange(385, 0, 1u << 26),
};

// The clocks bypassed once the SPLL is locked, before each family's PLL steps.
constexpr BacoRegisterStep kClocksToBypass[] = {
    BacoChange(385, 1u << 26, 0),     BacoChange(389, 0xFF00, 0x0200),
    BacoChange(391, 1u << 11, 0),     BacoChange(394, 0, 1u << 19),
    BacoChange(396, 0, 1u << 19),     BacoChange(384, 0, 0x3),
    BacoChange(392, 0, 0x3F003F),     BacoChange(391, 0, 1u << 8),
    BacoChange(393, 1u << 31, 0),     BacoChange(395, 1u << 31, 0),
    BacoChange(394, ~0xFEFF0000u, 0), BacoChange(396, ~0xFEFF0000u, 0),
    BacoChange(402, 0xFF00, 0),       BacoChange(454, 0, 0x3),
};

}  // namespace

// The second register is read only when the first has its bit set. The answer is kept in
// m_bCapable as well as returned.
bool CBacoSequence::Capable()
{
    m_bCapable = (m_pDevice->MMRegRead32(kCapable) & kCapableBit) != 0 &&
                 (m_pDevice->MMRegRead32(kStrap) & kStrapBit) != 0;
    return m_bCapable;
}

bool CBacoSequence::Status()
{
    return (m_pDevice->MMRegRead32(kBacoControlRegister) & kBacoMode) != 0;
}

// Steps run in table order with no pause between them, so a list that needs a wait has to be split
// around a Sleep or WaitFor, as the display and SPLL steps are.
void CBacoSequence::RunSteps(std::span<const BacoRegisterStep> steps)
{
    for (const BacoRegisterStep& step : steps) {
        if (step.write) {
            m_pDevice->MMRegWrite32(step.reg, step.set);
        } else {
            Modify(step.reg, step.clear, step.set);
        }
    }
}

void CBacoSequence::Sleep(std::uint32_t milliseconds)
{
    pravik::toolroot::Environment()->Sleep(milliseconds);
}

// Clearing comes first, so a bit named in both masks ends up set: with clear 0x1 and set 0x300, a
// register holding 0x101 becomes 0x300. A table entry whose clear mask is written as ~0xFFFFC078
// names the bits it keeps, and loses the others before the set bits go in.
void CBacoSequence::Modify(std::uint32_t reg, std::uint32_t clear, std::uint32_t set)
{
    m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
}

// The index register selects what the data register shows, so the two accesses must stay together
// and in this order; another use of the pair in between would redirect the data.
std::uint32_t CBacoSequence::ReadPort(std::uint32_t index)
{
    m_pDevice->MMRegWrite32(kPortIndex, index);
    return m_pDevice->MMRegRead32(kPortData);
}

void CBacoSequence::WritePort(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(kPortIndex, index);
    m_pDevice->MMRegWrite32(kPortData, value);
}

// devfn packs the device number in bits 7:3 and the function in bits 2:0, so 0x0A is device 1,
// function 2. The register number counts dwords and is scaled to bytes: dword 67 is byte 268,
// which lies in the extended configuration space. The value starts as all ones, so that is what
// the caller gets if the service stores nothing.
std::uint32_t CBacoSequence::ReadConfig(std::uint32_t reg)
{
    const std::uint8_t devfn = m_pDevice->GetDevFn();
    std::uint32_t value = kAll;
    pravik::CPlatformService::Instance()->ReadConfig32(m_pDevice->GetBusNumber(), devfn >> 3,
                                                       devfn & 7,
                                                       static_cast<std::uint16_t>(reg * 4), &value);
    return value;
}

void CBacoSequence::WriteConfig(std::uint32_t reg, std::uint32_t value)
{
    const std::uint8_t devfn = m_pDevice->GetDevFn();
    pravik::CPlatformService::Instance()->WriteConfig32(m_pDevice->GetBusNumber(), devfn >> 3,
                                                        devfn & 7,
                                                        static_cast<std::uint16_t>(reg * 4), value);
}

// The value must lie within the mask, or the comparison can never hold and the wait runs to its
// timeout. The full register is returned, not just the masked bits, so that the caller can build
// its next write from it. A sleep follows each failed read, the last one included, so the default
// 1000 reads take at least about a second before the throw.
std::uint32_t CBacoSequence::WaitFor(std::uint32_t reg, std::uint32_t mask, std::uint32_t value,
                                     const char* text, int reads)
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

void CBacoSequence::WaitForBacoMode(bool on)
{
    WaitFor(kBacoControlRegister, kBacoMode, on ? kBacoMode : 0, "Incorrect BACO_MODE");
}

// All 32 bits are compared, so a register with read-only or self-clearing bits passes only if the
// value agrees with them.
bool CBacoSequence::WriteReadsBack(std::uint32_t reg, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(reg, value);
    return m_pDevice->MMRegRead32(reg) == value;
}

// Configuration dword 1 holds the command register in its low half, where bits 0 to 2 enable I/O
// decoding, memory decoding and bus mastering. It is written only when one of them is missing: a
// dword ending in 0x3 is written back ending in 0x7.
void CBacoSequence::PrepareBus()
{
    const std::uint32_t command = ReadConfig(kConfigCommand);
    if ((command & kCommandDecodeBits) != kCommandDecodeBits) {
        WriteConfig(kConfigCommand, command | kCommandDecodeBits);
    }
    WritePort(kPortStrap, ReadPort(kPortStrap) | 1u);
}

bool CBacoSequence::MarkBusInterface()
{
    const std::uint32_t busControl = m_pDevice->MMRegRead32(kBusControl);
    WriteConfig(kConfigMarker, kMarker);
    const bool marker = ReadConfig(kConfigMarker) == kMarker;
    // The register write stands before the marker result, so the bus control bits are set even
    // when the configuration marker did not read back.
    return WriteReadsBack(kBusControl, busControl | kBusMarkerBits) && marker;
}

// The family's gating follows the shared gating, so where both touch the same register the
// family's change is applied last. The control register's entry request comes after the displays
// have stopped and the clocks are bypassed.
void CBacoSequence::Enter(const BacoEntryLayout& layout)
{
    StopDisplays(layout);
    RunSteps(kBusAndGating);
    RunSteps(layout.gating);
    BypassClocksAndRequestEntry(layout);
}

void CBacoSequence::StopDisplays(const BacoEntryLayout& layout)
{
    Modify(kDisplayBlock, kDisplayBlockStopBits, layout.displayBlockSet);
    // Bits 11:8 of the status must read exactly 9; the other bits are ignored.
    WaitFor(kDisplayBlockStatus, 0xF00, 0x900, "Timed out waiting for the display block");
    RunSteps(layout.displayBeforePause);
    Sleep(1);
    RunSteps(layout.displayAfterPause);
    Modify(kController0, 1u << 0, 0x300);
    // Clearing bit 0 above is the request and bit 16 falling is the answer. Waiting for it keeps
    // the clock steps from starting while the controller still reports activity.
    WaitFor(kController0, 1u << 16, 0, "Timed out waiting for display controller 0");
}

void CBacoSequence::BypassClocksAndRequestEntry(const BacoEntryLayout& layout)
{
    RunSteps(kSpllToReference);
    // The bypass steps that follow must not run before the SPLL reports lock, so a missing lock
    // ends the entry here, after 99 reads.
    WaitFor(kSpllStatus, kSpllLocked, kSpllLocked, "Timed out waiting for PLL status", kSpllReads);
    RunSteps(kClocksToBypass);
    RunSteps(layout.plls);
    // Starting from 0x24, reset and clock switch set, this writes 0xA7; the write that drops reset
    // then gives 0xA3, and the power-off request gives 0xAB. Each later write starts from the
    // value the preceding wait returned, and bit 6 is left for the chip to raise.
    Modify(kBacoControlRegister, 0, kBacoIsolation | kBacoHandshake | kBacoEnable);
    std::uint32_t control = WaitFor(kBacoControlRegister, kBacoHandshake, kBacoHandshake,
                                    "Timed out waiting for BACO handshake");
    m_pDevice->MMRegWrite32(kBacoControlRegister, control & ~kBacoReset);
    control = WaitFor(kBacoControlRegister, kBacoReset, 0, "Timed out waiting for BACO handshake");
    m_pDevice->MMRegWrite32(kBacoControlRegister, control | kBacoPowerOff);
    WaitFor(kBacoControlRegister, kBacoPowerOff, kBacoPowerOff,
            "Timed out waiting for BACO handshake");
    WaitForBacoMode(true);
}

// A failed check does not end the run, so one pass reports all the failures. Checks that return 0,
// 2 and 1 give two Error lines and a sum of 3.
int CBacoSequence::RunChecks(std::span<const BacoCheck> checks, const char* prefix)
{
    int errors = 0;
    for (const BacoCheck& check : checks) {
        const int failed = (this->*check.run)();
        if (failed != 0) {
            Error() << prefix << check.text << std::endl;
        }
        errors += failed;
    }
    return errors;
}

// If the chip changes nothing itself, 0xEB goes to 0xF1 with power-on, to 0x65 once isolation and
// power-on drop and reset rises, and to 0x44 when clock switch and enable drop. The wait then ends
// once bit 6 falls. Power-on gets 20 ms before isolation is released.
void CBacoSequence::LeaveBaco()
{
    Modify(kBacoControlRegister, kBacoPowerOff | kBacoHandshake, kBacoPowerOn);
    Sleep(20);
    Modify(kBacoControlRegister, kBacoIsolation | kBacoPowerOn, kBacoReset);
    Sleep(3);
    Modify(kBacoControlRegister, kBacoClockSwitch | kBacoEnable, 0);
    WaitForBacoMode(false);
}

// The saved value is written back even when the marker did not stick, and that restore is checked
// too, so the result runs from 0 to 2.
int CBacoSequence::MarkerTest(std::uint32_t reg)
{
    const std::uint32_t saved = m_pDevice->MMRegRead32(reg);
    const int misses = WriteReadsBack(reg, kMarker) ? 0 : 1;
    return misses + (WriteReadsBack(reg, saved) ? 0 : 1);
}

int CBacoSequence::TestApertureAccess()
{
    // The data register is meaningful only if its index register holds the written value, so a
    // failure here skips the remaining tests. The index stays at 1 afterwards.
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

// Does through the I/O ports what the aperture test does through memory, but goes on after a miss,
// so up to 3 can add up. The restoring writes are not read back.
int CBacoSequence::TestPortAccess()
{
    int errors = 0;
    m_pDevice->WriteIOReg32(kIOPcieIndex, 1);
    errors += m_pDevice->ReadIOReg32(kIOPcieIndex) == 1 ? 0 : 1;
    const std::uint32_t saved = m_pDevice->ReadIOReg32(kIOPcieData);
    m_pDevice->WriteIOReg32(kIOPcieData, kMarker);
    errors += m_pDevice->ReadIOReg32(kIOPcieData) == kMarker ? 0 : 1;
    m_pDevice->WriteIOReg32(kIOPcieIndex, 1);
    m_pDevice->WriteIOReg32(kIOPcieData, saved);
    // This index takes a byte offset, hence the factor of 4: register 5390 is selected as 21560.
    m_pDevice->WriteIOReg32(kIORegisterIndex, kBusScratch * 4);
    const std::uint32_t scratch = m_pDevice->ReadIOReg32(kIORegisterData);
    m_pDevice->WriteIOReg32(kIORegisterData, kMarker);
    errors += m_pDevice->ReadIOReg32(kIORegisterData) == kMarker ? 0 : 1;
    m_pDevice->WriteIOReg32(kIORegisterData, scratch);
    return errors;
}

// A function that answers all ones passes the first two checks and is caught by the third, where
// the cleared low nibble still reads 0xF. The nibble counts as set if one of its bits is, and as
// not cleared only if all four remain.
int CBacoSequence::TestConfigAccess()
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

// Here success means that nothing answers: both status registers and the one just written with the
// marker must read 0. The marker is not taken back.
int CBacoSequence::TestPoweredOffRegisters()
{
    int errors = m_pDevice->MMRegRead32(kGUIStatus) != 0 ? 1 : 0;
    errors += m_pDevice->MMRegRead32(kMCStatus) != 0 ? 1 : 0;
    m_pDevice->MMRegWrite32(kPoweredOffScratch, kMarker);
    return errors + (m_pDevice->MMRegRead32(kPoweredOffScratch) != 0 ? 1 : 0);
}

int CBacoSequence::TestFrameBufferAccess()
{
    std::vector<std::uint32_t> dwords(kFrameBufferDwords);
    std::memset(dwords.data(), kFrameBufferFill, dwords.size() * sizeof(std::uint32_t));
    // The 64-bit address is handed over as low and high halves, with the length in bytes: 1000
    // dwords are 4000.
    const std::uint64_t frameBuffer = m_pDevice->GetMemoryAperture();
    const bool read = m_pDevice->GetDeviceAccess().ReadPhysicalMemory(
        static_cast<std::uint32_t>(frameBuffer), static_cast<std::uint32_t>(frameBuffer >> 32),
        static_cast<std::uint32_t>(dwords.size() * sizeof(std::uint32_t)),
        reinterpret_cast<std::uint8_t*>(dwords.data()), 0);
    const bool blank =
        std::all_of(dwords.begin(), dwords.end(), [](std::uint32_t d) { return d == 0; });
    return read && blank ? 0 : 1;
}
