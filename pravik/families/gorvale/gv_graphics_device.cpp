#include "pravik/families/gorvale/gv_graphics_device.h"

#include <array>
#include <cmath>
#include <cstring>
#include <ostream>

#include "pravik/base/device_registry.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/base/tool_log.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/baco_control.h"
#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/device/register_bits.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"
#include "pravik/families/shared/device/device_services.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::GV, pravik::CreateFamilyDevice<CGVGraphicsDevice>);

constexpr DiscreteGpuDeviceLayout kGorvaleLayout = {
    "CGVGraphicsDevice", CGVGraphicsDevice::kScratchRegister, false, "== Wattmode Table =="};

// The expansion ROM is read with bit 1 of register 0x580 set.
constexpr pravik::device_services::ExpansionROMAccess kRomAccess = {
    0, 1u << 1, "CGVGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!"};
constexpr std::uint32_t kRomIndex = 0x2A;
constexpr std::uint32_t kRomData = 0x2B;
constexpr std::uint32_t kRomIndexDwords = 16384;

// 100 MHz, in 10 kHz units.
constexpr CGraphicsDevice::ReferenceClockDefault kReferenceClockDefault = {10000, "100Mhz", ""};

// Set by Initialize; the GENERIC I2C engine's control register.
constexpr std::uint32_t kI2CEngineControl = 0x1834;
constexpr std::uint32_t kI2CEngineBit = 1u << 3;

// The leakage id in bits 13:4; its current runs from B (id 0) to A (id 1023) on a log scale.
constexpr std::uint32_t kLeakageRegister = 0x5D;
constexpr double kLeakageIdRange = 1023.0;
struct LeakageRange {
    double a;
    double b;
};
constexpr LeakageRange kOstrelQuarnLeakage = {100.0, 0.001};
constexpr LeakageRange kZibenLeakage = {50.0, 0.01};
constexpr LeakageRange kBorrakLumetLeakage = {50.0, 0.05};

constexpr std::uint32_t kMeasuredClockSelect = 0x30D4;
constexpr std::uint32_t kMeasuredClockCount = 0x30D5;
constexpr std::uint32_t kMeasuredClockId = 13;
constexpr std::uint64_t kMeasuredClockScale = 819200;

// The revision field and the revision ids of its values 0, 1 and 2.
constexpr std::uint32_t kRevisionRegister = 0x4C;
constexpr unsigned kRevisionShift = 28;
constexpr std::uint32_t kNoRevision = 0xFFFFFFFF;
constexpr std::array<std::uint32_t, 3> kBorrakRevisions = {4, 6, 7};
constexpr std::array<std::uint32_t, 3> kOtherRevisions = {4, 5, kNoRevision};

// The offset of VID register 490 in bit 6.
constexpr std::uint32_t kVIDRegister = 490;
constexpr std::uint32_t kVIDOffsetRegister = 480;
constexpr unsigned kVIDOffsetBit = 6;

constexpr std::uint32_t kSmcMessage = 0x8B;
constexpr std::uint32_t kStatusFlagValue = 'Q';
constexpr pravik::device_services::StatusCounters kStatusCounters = {0x1E5, 0x1FF};

constexpr std::uint32_t kSQThrottlerRegister = 0x2396;
constexpr std::uint32_t kSQThrottlerOff = 0x3FFF3FFF;
constexpr std::uint32_t kPowerGatingRegister = 0x310D;
constexpr std::uint32_t kTmonCalibrationRegister = 0x54;

// The SMC RAM pair, and the SMC's indirect pair with the clock generator's space in it.
constexpr std::uint32_t kSmcRamIndex = 0x80;
constexpr std::uint32_t kSmcRamData = 0x81;
constexpr std::uint32_t kSmcIndIndex = 0x82;
constexpr std::uint32_t kSmcIndData = 0x83;
constexpr std::uint32_t kClockGeneratorBase = 0xC0030000;
constexpr std::uint32_t kTDPClampingPointer = 0x10034;

constexpr std::uint16_t kEngineClockId = 2;
constexpr std::uint16_t kMemoryClockId = 4;
constexpr std::size_t kCounterNameSize = 64;

// The last status value, shared by all devices.
double g_lastStatusValue = 0.0;

LeakageRange LeakageRangeOf(CGraphicsDevice* device)
{
    if (pravik::IsOstrelDevice(device) || pravik::IsQuarnDevice(device)) {
        return kOstrelQuarnLeakage;
    }
    return pravik::IsZibenDevice(device) ? kZibenLeakage : kBorrakLumetLeakage;
}

}  // namespace

CGVGraphicsDevice::CGVGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                     std::uint32_t registerApertureLow,
                                     std::uint32_t registerApertureHigh,
                                     std::uint32_t memoryApertureLow,
                                     std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CDiscreteGpuDevice(kGorvaleLayout, bus, devfn, registerApertureLow, registerApertureHigh,
                         memoryApertureLow, memoryApertureHigh, ioBase)
{
    if (pravik::IsZibenDevice(this)) {
        m_StatusScratchRegister = kZibenScratchRegister;
    }
}

bool CGVGraphicsDevice::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    CInitializationLogScope logScope("CGVGraphicsDevice() : ");
    m_bInitialized = InitializeDevice();
    return m_bInitialized;
}

bool CGVGraphicsDevice::InitializeDevice()
{
    if (!DetectRegisterAperture()) {
        Error() << "register aperture not available (MM/IO mapped), device not available"
                << std::endl;
        return false;
    }
    m_bULPSEnabled = pravik::toolroot::Environment()->isULPSEnabled(this);
    if (m_bULPSEnabled) {
        Debug() << "CGVGraphicsDevice - ULPS is enabled on this device" << std::endl;
        if (!pravik::GetConfigurationFlags().allowULPSDevices) {
            return false;
        }
    }
    PostASICIfNeeded();
    MMRegWrite32(kI2CEngineControl, MMRegRead32(kI2CEngineControl) | kI2CEngineBit);
    ReadLeakage();
    return true;
}

void CGVGraphicsDevice::ReadLeakage()
{
    m_LeakageID = Bits(MMRegRead32(kLeakageRegister), 13, 4);
    const LeakageRange range = LeakageRangeOf(this);
    m_LeakageCurrentValue =
        static_cast<float>(range.b * std::pow(range.a / range.b, m_LeakageID / kLeakageIdRange));
}

// The Ziben chips have no scratch register at the pattern test's place.
bool CGVGraphicsDevice::TestRegAperture()
{
    if (pravik::IsZibenDevice(this)) {
        return TestConfigMirror(*this, ClassName());
    }
    return CDiscreteGpuDevice::TestRegAperture();
}

bool CGVGraphicsDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    return pravik::device_services::ReadExpansionROM(
        *this, flags, kRomAccess, [this, flags] { return ReadVBIOSThroughRomIndex(flags); });
}

bool CGVGraphicsDevice::ReadVBIOSThroughRomIndex(std::uint32_t flags)
{
    MMRegWrite32(kRomIndex, 0);
    for (std::uint32_t word = 0; word < kRomIndexDwords; ++word) {
        const std::uint32_t value = MMRegRead32(kRomData);
        std::memcpy(m_VBIOSImage.data() + word * sizeof value, &value, sizeof value);
    }
    const bool valid = ValidateROM(flags);
    Debug() << "Read ROM via ROM_INDEX/ROM_DATA, status = " << (valid ? 1 : 0) << std::endl;
    return valid;
}

std::uint32_t CGVGraphicsDevice::GetReferenceClock()
{
    if (!m_bReferenceClockKnown) {
        m_bReferenceClockKnown = true;
        const std::uint32_t constructed = m_ReferenceClock;
        const bool imageAvailable = IsROMImageAvailable();
        TakeReferenceClock(
            imageAvailable ? ReferenceClockOfImage().value_or(constructed) : constructed,
            kReferenceClockDefault);
    }
    return m_ReferenceClock;
}

bool CGVGraphicsDevice::PostASICIfNeeded()
{
    return pravik::device_services::PostIfNotPosted(*this);
}

bool CGVGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                             std::uint32_t /*unused*/)
{
    *engineClock = GetClockMeasured(kEngineClockId);
    *memoryClock = 2 * GetClockMeasured(kMemoryClockId);
    return true;
}

CClockObservationControl* CGVGraphicsDevice::ObservationControlFor(std::uint32_t counterId,
                                                                   const char* caller)
{
    CClockObservationControl* control = GetClockObservationControl();
    if (control == nullptr) {
        Error() << "CGVGraphicsDevice::" << caller
                << "() - valid ClockObservationControl instance could not be found." << std::endl;
        return nullptr;
    }
    if (counterId >= control->GetClockCounterCount()) {
        Debug() << "CGVGraphicsDevice::" << caller << "() - measured clock ID = " << std::dec
                << counterId << " out of range." << std::endl;
        return nullptr;
    }
    return control;
}

std::uint32_t CGVGraphicsDevice::GetClockMeasured(std::uint16_t id)
{
    CClockObservationControl* control = ObservationControlFor(id, "GetClockMeasured");
    if (control == nullptr) {
        return 0;
    }
    std::uint32_t clock = 0;
    if (!control->GetClockMeasured(id, &clock)) {
        Error() << "CGVGraphicsDevice::GetClockMeasured() - failed to obtain measured clock for ID "
                   "= "
                << std::dec << id << std::endl;
        return 0;
    }
    return clock;
}

bool CGVGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                            std::uint32_t* clock)
{
    CClockObservationControl* control = ObservationControlFor(counterId, "GetClockFromCounter");
    if (control == nullptr) {
        return false;
    }
    std::array<char, kCounterNameSize> text{};
    if (!control->GetClockCounterName(counterId, text.data())) {
        Error() << "CGVGraphicsDevice::GetClockFromCounter() - failed to obtain clock counter name "
                   "for ID = "
                << std::dec << counterId << std::endl;
        return false;
    }
    if (!control->GetClockMeasured(counterId, clock)) {
        return false;
    }
    text.back() = '\0';
    std::memcpy(name, text.data(), std::strlen(text.data()) + 1);
    return true;
}

std::uint32_t CGVGraphicsDevice::GetMeasuredClock()
{
    MMRegWrite32(kMeasuredClockSelect, kMeasuredClockId);
    return static_cast<std::uint32_t>(MMRegRead32(kMeasuredClockCount) * kMeasuredClockScale /
                                      GetReferenceClock());
}

std::uint32_t CGVGraphicsDevice::GetASICRevisionId()
{
    const std::uint32_t field = MMRegRead32(kRevisionRegister) >> kRevisionShift;
    const std::array<std::uint32_t, 3>& revisions =
        pravik::IsBorrakDevice(this) ? kBorrakRevisions : kOtherRevisions;
    return field < revisions.size() ? revisions[field] : kNoRevision;
}

std::uint32_t CGVGraphicsDevice::GetAdjustedVIDRegOffset(std::uint32_t reg)
{
    std::uint32_t adjusted = reg;
    if (reg == kVIDRegister) {
        adjusted = reg + Bits(MMRegRead32(kVIDOffsetRegister), kVIDOffsetBit, kVIDOffsetBit);
    }
    Debug() << "CGVGraphicsDevice::GetAdjustedVIDRegOffset : org offset = 0x" << pravik::Hex(reg, 8)
            << ", adjusted offset = 0x" << pravik::Hex(adjusted, 8) << std::endl;
    return adjusted;
}

bool CGVGraphicsDevice::GetDeviceStatusFlag(bool* flag)
{
    *flag = MMRegRead32(kSmcMessage) == kStatusFlagValue;
    return true;
}

bool CGVGraphicsDevice::IsInBaco(bool* inBaco)
{
    CBacoControl* baco = GetBacoControl();
    if (baco == nullptr) {
        return false;
    }
    *inBaco = baco->Status();
    return true;
}

bool CGVGraphicsDevice::GetDeviceStatusValue(double* value)
{
    *value = pravik::device_services::StatusCounterValue(*this, kStatusCounters, g_lastStatusValue);
    return true;
}

bool CGVGraphicsDevice::QueryStatusFlag1()
{
    return (MMRegRead32(kSQThrottlerRegister) & kSQThrottlerOff) != kSQThrottlerOff;
}

bool CGVGraphicsDevice::QueryStatusFlag2()
{
    return Bits(MMRegRead32(kPowerGatingRegister), 0, 0) != 0;
}

bool CGVGraphicsDevice::QueryStatusFlag3()
{
    return MMRegRead32(kTmonCalibrationRegister) != 0;
}

bool CGVGraphicsDevice::QueryStatusFlag4()
{
    MMRegWrite32(kSmcRamIndex, kTDPClampingPointer);
    MMRegWrite32(kSmcRamIndex, MMRegRead32(kSmcRamData));
    return Bits(MMRegRead32(kSmcRamData), 0, 0) != 0;
}

bool CGVGraphicsDevice::IsNexilInitRequired()
{
    return false;
}

std::uint32_t CGVGraphicsDevice::ReadSMCReg32(std::uint32_t address)
{
    MMRegWrite32(kSmcIndIndex, address);
    return MMRegRead32(kSmcIndData);
}

std::uint32_t CGVGraphicsDevice::ReadCGIndReg(std::uint32_t offset)
{
    return ReadSMCReg32(kClockGeneratorBase + offset);
}

void CGVGraphicsDevice::WriteCGIndReg(std::uint32_t offset, std::uint32_t value)
{
    MMRegWrite32(kSmcIndIndex, kClockGeneratorBase + offset);
    MMRegWrite32(kSmcIndData, value);
}

std::unique_ptr<CWattmodeTable> CGVGraphicsDevice::BuildWattmodeTable(const std::uint8_t* image)
{
    return pravik::device_services::BuildWattmodeTable(
        *this, image, ClassName(), "wattmode",
        [](const std::uint8_t* table, CVoltageControl* vid) -> std::unique_ptr<CWattmodeTable> {
            return std::make_unique<CGVWattmodeTable>(table, vid);
        });
}
