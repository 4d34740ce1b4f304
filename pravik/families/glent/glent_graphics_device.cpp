#include "pravik/families/glent/glent_graphics_device.h"

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_access.h"
#include "pravik/base/device_registry.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/family_start.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/glent/glent_firmware_info.h"
#include "pravik/families/glent/glent_nbmisc.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Glent, pravik::CreateFamilyDevice<CGlentGraphicsDevice>);

constexpr const char* kClassName = "CGlentGraphicsDevice";

constexpr std::uint32_t kGUIStatusRegister = 0x2004;
constexpr std::uint32_t kGUIBusy = 1u << 31;
constexpr std::uint32_t kValidateFlagDropped = 0x100;

constexpr std::uint32_t kRcuIndex = 0x40;
constexpr std::uint32_t kRcuData = 0x41;
constexpr std::uint32_t kRcuIndexBits = 0x1FFF;

// The SMU configuration registers behind NBMISC 0x4D (request) and 0x4E (data).
constexpr std::uint32_t kSmuRequest = 0x4D;
constexpr std::uint32_t kSmuData = 0x4E;
constexpr std::uint32_t kSmuToggle = 1u << 24;
constexpr std::uint32_t kSmuWrite = 1u << 25;
constexpr std::uint32_t kSmuReadKept = 0xFD00FFFF;
constexpr std::uint32_t kSmuWriteKept = 0xFF000000;
constexpr unsigned kSmuOffsetShift = 16;
constexpr std::uint32_t kSmuOffsetBits = 0xFF;
constexpr std::uint32_t kHalfBits = 0xFFFF;

// The SMU BIOS service: request register 3, status register 4.
constexpr std::uint32_t kServiceRequest = 3;
constexpr std::uint32_t kServiceStatus = 4;
constexpr std::uint32_t kServiceReady = 1u << 2;
constexpr std::uint32_t kServiceDone = 1u << 1;
constexpr std::uint32_t kServiceStart = 1u << 0;
constexpr unsigned kServiceShift = 3;
constexpr std::uint32_t kServiceBits = 0xFF << kServiceShift;
constexpr int kServicePolls = 1000;

// The clock test counter: the select in bits 3:0, bits 15:8 all set and then bit 15 dropped,
// which leaves a window of 127; the count in bits 31:17.
constexpr std::uint32_t kTestCounter = 0x1B7;
constexpr std::uint32_t kCounterSelectBits = 0xF;
constexpr std::uint32_t kCounterKeptBits = 0xFFFFFF00;
constexpr std::uint32_t kCounterWindowBits = 0xFF00;
constexpr std::uint32_t kCounterStart = 1u << 15;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kCountWindow = 127;
constexpr std::uint32_t kReadsPerReferenceUnit = 10000;

constexpr std::array<const char*, 6> kCounterNames = {"           REFCLK", "             XCLK",
                                                      "             VCLK", "             DCLK",
                                                      "             LCLK", "             SCLK"};
constexpr std::uint32_t kEngineClockId = 5;
constexpr std::uint32_t kLinkClockId = 4;

std::uint32_t CountOf(std::uint32_t value)
{
    return value >> kCountShift;
}

}  // namespace

CGlentGraphicsDevice::CGlentGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                           std::uint32_t registerApertureLow,
                                           std::uint32_t registerApertureHigh,
                                           std::uint32_t memoryApertureLow,
                                           std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                      memoryApertureHigh, ioBase)
{
    m_StatusScratchRegister = kModeScratch;
}

CGlentGraphicsDevice::~CGlentGraphicsDevice()
{
    m_pWattmodeControl.reset();
    m_pWattmodeTable.reset();
}

bool CGlentGraphicsDevice::Initialize()
{
    return InitializeAs(kClassName);
}

bool CGlentGraphicsDevice::InitializeAs(const char* className)
{
    if (m_bInitialized) {
        return true;
    }
    {
        CInitializationLogScope logScope((std::string(className) + "() : ").c_str());
        if (!DetectRegisterAperture()) {
            Error() << "register aperture not available (MM/IO mapped), device not available"
                    << std::endl;
            return false;
        }
    }
    Debug() << className << "::Initialize() complete" << std::endl;
    m_bInitialized = true;
    return true;
}

// GetReferenceClock writes its own line; this one follows it whole.
bool CGlentGraphicsDevice::InitializeWithoutAperture(const char* prefix, const char* completeLine)
{
    if (m_bInitialized) {
        return true;
    }
    {
        CInitializationLogScope logScope(prefix);
        SetReferenceClock(kFallbackReferenceClock);
        const std::uint32_t clock = GetReferenceClock();
        Debug() << "Reference Clock = " << std::dec << clock << std::endl;
    }
    Debug() << completeLine << std::endl;
    m_bInitialized = true;
    return true;
}

// The pattern a failed test leaves is written back too: the scratch register keeps the BIOS's
// value on every way out.
bool CGlentGraphicsDevice::TestRegAperture()
{
    Debug() << "CGlentGraphicsDevice::TestRegAperture()" << std::endl;
    if (RegisterApertureCheckSkipped(kClassName)) {
        return true;
    }
    if (!TestScratchPatterns(*this, kApertureScratch, kClassName, true)) {
        return false;
    }
    Debug() << "CGlentGraphicsDevice::TestRegAperture() - completed successfully." << std::endl;
    return true;
}

// A firmware information too short for the field counts as none. The error names the later
// family's class, as the line always has.
std::uint32_t CGlentGraphicsDevice::GetReferenceClock()
{
    if (m_bReferenceClockKnown) {
        return m_ReferenceClock;
    }
    if (IsROMImageAvailable()) {
        const std::optional<std::uint32_t> clock =
            GlentReferenceClockOfImage(GetVBIOSImage(), GetROMSize());
        if (!clock.has_value()) {
            throw std::runtime_error(
                "CCalvikGraphicsDevice::GetReferenceClock() - cannot locate correct "
                "VANTA_FIRMWARE_INFO_LAST structure within VBIOS image.");
        }
        SetReferenceClock(*clock);
    }
    if (m_ReferenceClock == 0) {
        Error() << "cannot obtain reference clock frequency. Assuming XTAL = 1000Mhz and this may "
                   "be incorrect."
                << std::endl;
        SetReferenceClock(kFallbackReferenceClock);
    }
    Debug() << "Reference Clock = " << std::dec << m_ReferenceClock << std::endl;
    m_bReferenceClockKnown = true;
    return m_ReferenceClock;
}

std::uint32_t CGlentGraphicsDevice::ReadPCIEReg32(std::uint32_t /*index*/)
{
    Error() << "CGlentGraphicsDevice::ReadPCIEReg32() - support for PCIE indirect register "
               "access not available."
            << std::endl;
    return 0;
}

void CGlentGraphicsDevice::WritePCIEReg32(std::uint32_t /*index*/, std::uint32_t /*value*/)
{
    Error() << "CGlentGraphicsDevice::WritePCIEReg32() - support for PCIE indirect register "
               "access not available."
            << std::endl;
}

void CGlentGraphicsDevice::DisableDisplays()
{
    Error() << "CGlentGraphicsDevice::DisableDisplays() - not required thus not implemented."
            << std::endl;
}

void CGlentGraphicsDevice::EnableDisplays()
{
    Error() << "CGlentGraphicsDevice::EnableDisplays() - not required thus not implemented."
            << std::endl;
}

bool CGlentGraphicsDevice::CheckMCIdle()
{
    Error() << "CGlentGraphicsDevice::CheckMCIdle() - not required thus not implemented."
            << std::endl;
    return true;
}

bool CGlentGraphicsDevice::ReadVBIOSFromC000(std::uint32_t flags)
{
    const std::uint32_t validateFlags = flags & ~kValidateFlagDropped;
    Debug() << "CGlentGraphicsDevice::ReadVBIOSFromC000() - new validate_flags = 0x" << std::hex
            << validateFlags << std::dec << std::endl;
    return CGraphicsDevice::ReadVBIOSFromC000(validateFlags);
}

bool CGlentGraphicsDevice::IsGUIIdle()
{
    return (MMRegRead32(kGUIStatusRegister) & kGUIBusy) == 0;
}

bool CGlentGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                std::uint32_t* linkClock, std::uint32_t /*unused*/)
{
    *engineClock = GetClockMeasured(kEngineClockId);
    *linkClock = GetClockMeasured(kLinkClockId);
    return true;
}

bool CGlentGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                               std::uint32_t* clock)
{
    const std::uint32_t id = counterId & 0xFFFF;
    if (id >= kCounterNames.size()) {
        return false;
    }
    std::strcpy(name, kCounterNames[id]);
    *clock = GetClockMeasured(counterId);
    return true;
}

// The count must repeat; a count that keeps moving is taken as last read after R x 10000
// further reads.
CGlentGraphicsDevice::TestCount CGlentGraphicsDevice::CountTestClock(std::uint32_t clockId,
                                                                     std::uint32_t reference)
{
    const std::uint32_t select =
        (clockId & kCounterSelectBits) | (clockId & kCounterKeptBits) | kCounterWindowBits;
    MMRegWrite32(kTestCounter, select);
    MMRegWrite32(kTestCounter, select & ~kCounterStart);
    std::uint32_t previous = CountOf(MMRegRead32(kTestCounter));
    std::uint32_t raw = MMRegRead32(kTestCounter);
    std::uint32_t count = CountOf(raw);
    const std::uint64_t reads = std::uint64_t{reference} * kReadsPerReferenceUnit;
    for (std::uint64_t read = 0; count != previous && read < reads; ++read) {
        previous = count;
        raw = MMRegRead32(kTestCounter);
        count = CountOf(raw);
    }
    return {count, raw};
}

std::uint32_t CGlentGraphicsDevice::ClockOfCount(std::uint32_t reference, std::uint32_t count)
{
    return reference / 100 * count / kCountWindow;
}

std::uint32_t CGlentGraphicsDevice::GetClockMeasured(std::uint32_t clockId)
{
    const std::uint32_t reference = GetReferenceClock();
    const std::uint32_t count = CountTestClock(clockId, reference).count;
    Debug() << "CGlentGraphicsDevice::GetClockMeasured() - id = " << std::dec << clockId
            << ", test count = " << count << std::endl;
    return ClockOfCount(reference, count);
}

std::uint32_t CGlentGraphicsDevice::RCUINDRegRead32(std::uint32_t offset)
{
    MMRegWrite32(kRcuIndex, offset & kRcuIndexBits);
    return MMRegRead32(kRcuData);
}

void CGlentGraphicsDevice::RCUINDRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    MMRegWrite32(kRcuIndex, offset & kRcuIndexBits);
    MMRegWrite32(kRcuData, value);
}

std::uint32_t CGlentGraphicsDevice::ReadNBMISC(std::uint32_t index)
{
    const std::uint32_t data = pravik::glent::ReadNbmisc(Access(), kClassName, index);
    Debug() << "CGlentGraphicsDevice::ReadNBMISC() - index = 0x" << pravik::Hex(index, 8)
            << ", data = 0x" << pravik::Hex(data, 8) << std::endl;
    return data;
}

// The Debug line comes also when the data write fails, before the exception.
void CGlentGraphicsDevice::WriteNBMISC(std::uint32_t index, std::uint32_t value)
{
    try {
        pravik::glent::WriteNbmisc(Access(), kClassName, index, value);
    } catch (const std::runtime_error&) {
        LogNbmiscWrite(index, value);
        throw;
    }
    LogNbmiscWrite(index, value);
}

void CGlentGraphicsDevice::LogNbmiscWrite(std::uint32_t index, std::uint32_t value)
{
    Debug() << "CGlentGraphicsDevice::WriteNBMISC() - index = 0x" << pravik::Hex(index, 8)
            << ", data = 0x" << pravik::Hex(value, 8) << std::endl;
}

std::uint32_t CGlentGraphicsDevice::FamilySMUINDConfigRegRead32(std::uint32_t offset)
{
    const std::uint32_t request = ((ReadNBMISC(kSmuRequest) & kSmuReadKept) |
                                   ((offset & kSmuOffsetBits) << kSmuOffsetShift)) ^
                                  kSmuToggle;
    WriteNBMISC(kSmuRequest, request);
    const std::uint32_t data = ReadNBMISC(kSmuData);
    Debug() << "CGlentGraphicsDevice::SMUINDConfigRegRead32 - offset = 0x" << pravik::Hex(offset, 8)
            << ", data = 0x" << pravik::Hex(data, 8) << std::endl;
    return data;
}

void CGlentGraphicsDevice::SMUINDConfigRegWrite16(std::uint32_t offset, std::uint32_t value)
{
    Debug() << "CGlentGraphicsDevice::SMUINDConfigRegWrite16 - offset = 0x"
            << pravik::Hex(offset, 8) << ", data = 0x" << pravik::Hex(value & kHalfBits, 4)
            << std::endl;
    const std::uint32_t kept = ReadNBMISC(kSmuRequest) & kSmuWriteKept;
    const std::uint32_t request =
        (kept | kSmuWrite | ((offset & kSmuOffsetBits) << kSmuOffsetShift) | (value & kHalfBits)) ^
        kSmuToggle;
    WriteNBMISC(kSmuRequest, request);
}

void CGlentGraphicsDevice::FamilySMUINDConfigRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    Debug() << "CGlentGraphicsDevice::SMUINDConfigRegWrite32 - offset = 0x"
            << pravik::Hex(offset, 8) << ", data = 0x" << pravik::Hex(value, 8) << std::endl;
    SMUINDConfigRegWrite16(offset, value & kHalfBits);
    SMUINDConfigRegWrite16(offset + 1, value >> 16);
}

std::optional<std::uint32_t> CGlentGraphicsDevice::WaitForServiceStatus(std::uint32_t bit)
{
    for (int poll = 0; poll < kServicePolls; ++poll) {
        const std::uint32_t status = FamilySMUINDConfigRegRead32(kServiceStatus);
        if ((status & bit) != 0) {
            return status;
        }
    }
    return std::nullopt;
}

// An unanswered wait clears the request too, so that the next request starts from idle.
bool CGlentGraphicsDevice::SMU_BIOS_ServiceRequest(std::uint32_t serviceIndex)
{
    Debug() << "CGlentGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = " << std::dec
            << serviceIndex << std::endl;
    const std::optional<std::uint32_t> status = WaitForServiceStatus(kServiceReady);
    if (!status.has_value()) {
        return false;
    }
    FamilySMUINDConfigRegWrite32(kServiceRequest, (*status & ~kServiceBits) |
                                                      ((serviceIndex & 0xFF) << kServiceShift) |
                                                      kServiceStart);
    const bool answered = WaitForServiceStatus(kServiceDone).has_value() &&
                          WaitForServiceStatus(kServiceReady).has_value();
    FamilySMUINDConfigRegWrite32(kServiceRequest, 0);
    return answered;
}

bool CGlentGraphicsDevice::SMU_DRIVER_ServiceRequest(std::uint32_t serviceIndex)
{
    Error() << "CGlentGraphicsDevice::SMU_DRIVER_ServiceRequest() - Not Implemented - service "
               "index = "
            << std::dec << serviceIndex << std::endl;
    return false;
}
