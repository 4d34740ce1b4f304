#include "pravik/families/shared/device/device_services.h"

#include <exception>
#include <ostream>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/platform/clock.h"

namespace pravik::device_services {

namespace {

constexpr std::uint32_t kTimestampLow = 4046;
constexpr std::uint32_t kTimestampHigh = 4047;
constexpr std::uint32_t kTimestampLatch = 4048;

constexpr std::uint32_t kStatusCountMask = 0xFFFF;
constexpr std::uint32_t kStatusCountValid = 1u << 16;

constexpr std::uint32_t kClockCounterPrepare = 408;
constexpr std::uint32_t kClockCounterSelect = 439;
constexpr std::uint32_t kClockCounterSelectBits = 0xFF00;
constexpr std::uint32_t kClockCounterRun = 1u << 15;
constexpr unsigned kClockCountShift = 17;
constexpr std::uint32_t kMaxExtraCountReads = 100000000;
const char* const kClockNames[kClockCounterCount] = {
    "PCIE reference clock (BCLK)", "   SPLL output (clock root)", "        Leaf SCLK (from CG)",
    "  Leaf from toplevel H tree", "       Core MCLK, channel A", "     Crystal clock (XTALIN)",
    "                  TEST SCLK", "Display PLL output (PIXCLK)", "       Core MCLK, channel B",
    "             VCLK (QVX PLL)", "             DCLK (QVX PLL)", "       Core MCLK, channel C",
    "       Core MCLK, channel D",
};

constexpr std::uint32_t kRevisionRegister = 76;

// The expansion ROM's control, switched while it is read.
constexpr std::uint32_t kRomControlRegister = 1408;

constexpr std::uint32_t kSpllControl = 384;
constexpr std::uint32_t kNotPostedBit = 1u << 3;

constexpr std::uint32_t kMemoryPLLControl = 395;
constexpr std::uint32_t kMemoryPLLDivider = 391;
constexpr std::uint32_t kMemoryPLLReference = 389;
constexpr std::uint32_t kMemoryReferenceIsXtal = 2;
constexpr std::uint32_t kXtalReference = 10000;
constexpr std::uint32_t kHalfRateBit = 1u << 13;

std::uint32_t Bits(std::uint32_t value, unsigned high, unsigned low)
{
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

// The first memory post divider by M bits 11:7, the second by bits 19:17.
std::uint32_t FirstPostDivider(std::uint32_t code)
{
    switch (code) {
    case 16:
        return 2;
    case 17:
        return 3;
    case 20:
        return 4;
    case 21:
        return 5;
    default:
        return 1;
    }
}

std::uint32_t SecondPostDivider(std::uint32_t code)
{
    return code <= 4 ? 1u << code : 1;
}

}  // namespace

std::uint64_t ReadTimestamp(CGraphicsDevice& device)
{
    device.MMRegWrite32(kTimestampLatch, 1);
    return (std::uint64_t{device.MMRegRead32(kTimestampHigh)} << 32) +
           device.MMRegRead32(kTimestampLow);
}

bool WaitOnTimestamp(CGraphicsDevice& device, std::uint32_t microseconds,
                     std::uint32_t stalledReads)
{
    const std::uint64_t wait = std::uint64_t{device.GetReferenceClock() / 100} * microseconds;
    std::uint64_t timestamp = ReadTimestamp(device);
    const std::uint64_t deadline = timestamp + wait;
    if (timestamp < deadline) {
        pravik::platform::Delay(microseconds);
    }
    std::uint32_t unchanged = 0;
    while (timestamp < deadline) {
        const std::uint64_t next = ReadTimestamp(device);
        unchanged = next == timestamp ? unchanged + 1 : 0;
        if (unchanged == stalledReads) {
            return false;
        }
        timestamp = next;
    }
    return true;
}

// Runs the counter, then reads until two successive counts agree (or the read limit).
std::uint32_t MeasureClockCounter(CGraphicsDevice& device, std::uint32_t counter)
{
    device.MMRegRead32(kClockCounterPrepare);
    const std::uint32_t select = (counter & 0xFF) | kClockCounterSelectBits;
    device.MMRegWrite32(kClockCounterSelect, select);
    device.MMRegRead32(kClockCounterSelect);
    device.MMRegWrite32(kClockCounterSelect, select & ~kClockCounterRun);

    std::uint32_t previous = device.MMRegRead32(kClockCounterSelect) >> kClockCountShift;
    std::uint32_t count = device.MMRegRead32(kClockCounterSelect) >> kClockCountShift;
    for (std::uint32_t reads = 0; count != previous && reads < kMaxExtraCountReads; ++reads) {
        previous = count;
        count = device.MMRegRead32(kClockCounterSelect) >> kClockCountShift;
    }
    return count * 100 / 127;
}

std::uint32_t CalibratedClockCounter(CGraphicsDevice& device, std::uint32_t counter, double& scale)
{
    const std::uint32_t count = MeasureClockCounter(device, counter);
    if (counter == 0 && count != 0) {
        scale = 100.0 / count;
    }
    return static_cast<std::uint32_t>(count * scale);
}

std::uint32_t RevisionId(CGraphicsDevice& device)
{
    const std::uint32_t revision = Bits(device.MMRegRead32(kRevisionRegister), 29, 28);
    return revision == 3 ? 0xFFFFFFFFu : revision + 1;
}

const char* ClockCounterName(std::uint32_t counter)
{
    return counter < kClockCounterCount ? kClockNames[counter] : nullptr;
}

std::uint32_t MemoryClockFromPLL(CGraphicsDevice& device, std::uint32_t referenceClock)
{
    const std::uint32_t control = device.MMRegRead32(kMemoryPLLControl);
    const std::uint32_t divider = device.MMRegRead32(kMemoryPLLDivider);
    const std::uint32_t reference =
        Bits(device.MMRegRead32(kMemoryPLLReference), 15, 8) == kMemoryReferenceIsXtal
            ? kXtalReference
            : referenceClock;
    const std::uint32_t feedback = Bits(control, 6, 0) * 8 + Bits(control, 16, 12);
    const std::uint32_t clock =
        ((feedback * reference / FirstPostDivider(Bits(control, 11, 7))) >> 3) /
        SecondPostDivider(Bits(control, 19, 17));
    return clock / ((divider & kHalfRateBit) != 0 ? 8 : 4);
}

double StatusCounterValue(CGraphicsDevice& device, const StatusCounters& counters, double& last)
{
    const std::uint32_t divisor = device.MMRegRead32(counters.divisor) & kStatusCountMask;
    const std::uint32_t count = device.MMRegRead32(counters.count);
    if ((count & kStatusCountValid) != 0 && divisor != 0) {
        last = (count & kStatusCountMask) * 100.0 / (divisor * 0.5);
    }
    return last;
}

namespace {

std::uint32_t ReadRomControl(CGraphicsDevice& device, std::uint32_t smcRomControl)
{
    return smcRomControl != 0 ? device.SMUINDConfigRegRead32(smcRomControl)
                              : device.MMRegRead32(kRomControlRegister);
}

void WriteRomControl(CGraphicsDevice& device, std::uint32_t smcRomControl, std::uint32_t value)
{
    if (smcRomControl != 0) {
        device.SMUINDConfigRegWrite32(smcRomControl, value);
    } else {
        device.MMRegWrite32(kRomControlRegister, value);
    }
}

}  // namespace

bool ReadExpansionROM(CGraphicsDevice& device, std::uint32_t flags,
                      const ExpansionROMAccess& access, const std::function<bool()>& fallback,
                      std::uint32_t smcRomControl)
{
    const std::uint16_t command = device.ReadPCIReg16(CGraphicsDevice::kPCICommandRegister);
    device.WritePCIReg16(CGraphicsDevice::kPCICommandRegister,
                         command | CGraphicsDevice::kPCICommandDecodeBits);
    const std::uint32_t romBar = device.ReadPCIReg32(CGraphicsDevice::kPCIROMBarRegister);
    const std::uint32_t romControl = ReadRomControl(device, smcRomControl);
    WriteRomControl(device, smcRomControl,
                    (romControl & ~access.romControlClear) | access.romControlSet);
    bool result = device.ReadVBIOSThroughROMBar(flags, access.readFailure);
    if (!result && fallback) {
        result = fallback();
    }
    WriteRomControl(device, smcRomControl, romControl);
    device.WritePCIReg32(CGraphicsDevice::kPCIROMBarRegister, romBar);
    device.WritePCIReg16(CGraphicsDevice::kPCICommandRegister, command);
    return result;
}

bool PostIfNotPosted(CGraphicsDevice& device)
{
    if ((device.MMRegRead32(kSpllControl) & kNotPostedBit) == 0) {
        return true;
    }
    auto debug = Debug();
    debug << "Device not initialized.. calling VANTABIOS command tables" << std::endl;
    debug << "ROMBaseAddress = 0x" << std::hex << device.GetROMBaseAddress() << std::endl;
    return device.PostVBIOS();
}

std::unique_ptr<CWattmodeTable> BuildWattmodeTable(
    CGraphicsDevice& device, const std::uint8_t* image, const std::string& className,
    const char* tableName, WattmodeTableMaker makeTable, VoltageControlGetter voltageControl)
{
    auto debug = Debug();
    auto error = Error();
    try {
        debug << className << "::GetWattmodeTable() - building " << tableName << " table"
              << std::endl;
        CVoltageControl* vid = (device.*voltageControl)();
        std::unique_ptr<CWattmodeTable> table = makeTable != nullptr
                                                    ? makeTable(image, vid)
                                                    : std::make_unique<CWattmodeTable>(image, vid);
        if (!table->Initialize()) {
            error << className
                  << "::GetWattmodeTable() - failure during initialization of CWattmodeTable "
                     "instance"
                  << std::endl;
            return nullptr;
        }
        debug << className << "::GetWattmodeTable() - building VDDC List" << std::endl;
        table->GetVDDCList(device.GetVDDCList());
        return table;
    } catch (const std::exception& failure) {
        device.GetVDDCList().clear();
        error << className << "::GetWattmodeControl - errors occurred : " << failure.what()
              << std::endl;
        return nullptr;
    }
}

}  // namespace pravik::device_services
