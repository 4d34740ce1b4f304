#include "pravik/families/varrow/varrow_graphics_device.h"

#include <array>
#include <cstring>
#include <ostream>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/family_start.h"
#include "pravik/device/register_bits.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/clocks/rlc_gpu_clock.h"
#include "pravik/families/shared/device/device_services.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Varrow, pravik::CreateFamilyDevice<CVarrowGraphicsDevice>);

// The aperture test gives the scratch register its value back on every way out: the power-state
// control keeps its mode there.
constexpr DiscreteGpuDeviceLayout kVarrowLayout = {
    "CVarrowGraphicsDevice", CVarrowGraphicsDevice::kScratchRegister, true, "== Wattmode Table =="};

// The expansion ROM is read with bit 1 of SMC register 0xC0600000 set.
constexpr std::uint32_t kRomSwitchRegister = 0xC0600000;
constexpr pravik::device_services::ExpansionROMAccess kRomAccess = {
    0, 1u << 1,
    "CVarrowGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!"};
constexpr std::uint32_t kRomIndex = 0xC0600010;
constexpr std::uint32_t kRomData = 0xC0600014;
constexpr std::uint32_t kRomIndexDwords = 16384;
// The register BAR: bits 2:1 of 2 mark a 64-bit BAR, whose upper half follows.
constexpr std::uint32_t kRegisterBar = 0x18;
constexpr std::uint32_t kRegisterBarUpper = 0x1C;
constexpr std::uint32_t kBarTypeBits = 0x6;
constexpr std::uint32_t kBar64Bit = 0x4;

constexpr std::uint32_t kSpllControl = 0xC0500140;
constexpr std::uint32_t kNotPosted = 1u << 3;
// Set by Initialize.
constexpr std::uint32_t kI2CEngineControl = 0x1834;
constexpr std::uint32_t kI2CEngineBit = 1u << 3;

constexpr std::uint32_t kPCIEIndex = 0xE;
constexpr std::uint32_t kPCIEData = 0xF;
constexpr std::uint32_t kSmcIndex = 0x82;
constexpr std::uint32_t kSmcData = 0x83;

constexpr std::uint32_t kMCBusyBits = 0x1E00;

constexpr std::uint32_t kRevisionRegister = 0x1559;
constexpr unsigned kRevisionShift = 28;
constexpr std::array<std::uint32_t, 2> kRevisions = {4, 5};
constexpr std::uint32_t kNoRevision = 0xFFFFFFFF;

constexpr std::uint32_t kACPStatusRegister = 0x5288;
// The firmware's DPM status word of domain 0, bits 31:8.
constexpr std::uint32_t kDPMStatusWord = 0x3FD64;
constexpr unsigned kDPMStatusShift = 8;

constexpr std::uint16_t kLeafSclkCounter = 3;
constexpr std::uint16_t kCoreMclkCounter = 15;
constexpr std::size_t kCounterNameSize = 64;

// The reference clock when nothing gives one.
constexpr std::uint32_t kUnknownReferenceClock = 1;

std::uint32_t NotSupported(const char* operation)
{
    Error() << "CVarrowGraphicsDevice::" << operation << " - not supported on Varrow." << std::endl;
    return 0;
}

}  // namespace

CVarrowGraphicsDevice::CVarrowGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CDiscreteGpuDevice(kVarrowLayout, bus, devfn, registerApertureLow, registerApertureHigh,
                         memoryApertureLow, memoryApertureHigh, ioBase)
{
}

bool CVarrowGraphicsDevice::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    {
        CInitializationLogScope logScope("CVarrowGraphicsDevice() : ");
        if (!InitializeDevice()) {
            return false;
        }
    }
    Debug() << "CVarrowGraphicsDevice::Initialize() complete" << std::endl;
    m_bInitialized = true;
    return true;
}

bool CVarrowGraphicsDevice::InitializeDevice()
{
    if (!DetectRegisterAperture()) {
        Error() << "register aperture not available (MM/IO mapped), device not available"
                << std::endl;
        return false;
    }
    m_bULPSEnabled = pravik::toolroot::Environment()->isULPSEnabled(this);
    if (m_bULPSEnabled && !pravik::GetConfigurationFlags().allowULPSDevices) {
        return false;
    }
    PostASICIfNeeded();
    MMRegWrite32(kI2CEngineControl, MMRegRead32(kI2CEngineControl) | kI2CEngineBit);
    return true;
}

// Reference clock 0 in the image counts as none.
std::uint32_t CVarrowGraphicsDevice::GetReferenceClock()
{
    if (m_bReferenceClockKnown) {
        return m_ReferenceClock;
    }
    std::uint32_t clock = 0;
    const std::optional<std::uint32_t> imageClock =
        IsROMImageAvailable() ? ReferenceClockOfImage() : std::nullopt;
    if (imageClock.value_or(0) != 0) {
        clock = *imageClock;
        Debug() << "CVarrowGraphicsDevice::GetReferenceClock() - Reference Clock from VBIOS = "
                << std::dec << clock << std::endl;
    } else if (MeasureCounter(kCrystalCounter, &clock) && clock != 0) {
        Debug() << "CVarrowGraphicsDevice::GetReferenceClock() - Reference Clock from clock "
                   "counters = "
                << std::dec << clock << std::endl;
    } else {
        Error() << "CVarrowGraphicsDevice::GetReferenceClock() - Cannot determine referenc clock. "
                   "Clocks reported will be incorrect."
                << std::endl;
        clock = kUnknownReferenceClock;
    }
    m_ReferenceClock = clock;
    m_bReferenceClockKnown = true;
    Debug() << "Reference Clock = " << std::dec << clock << std::endl;
    return clock;
}

bool CVarrowGraphicsDevice::PostASICIfNeeded()
{
    if ((SMUINDConfigRegRead32(kSpllControl) & kNotPosted) == 0) {
        return true;
    }
    Debug() << "Device not initialized.. calling VANTABIOS command tables" << std::endl;
    Debug() << "ROMBaseAddress = 0x" << std::hex << GetROMBaseAddress() << std::dec << std::endl;
    return PostVBIOS();
}

void CVarrowGraphicsDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    if (!pravik::WaitOnRlcGpuClock(*this, microseconds)) {
        Error() << "CVarrowGraphicsDevice::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not "
                   "incrementing."
                << std::endl;
    }
}

std::uint32_t CVarrowGraphicsDevice::ReadPCIEReg32(std::uint32_t index)
{
    MMRegWrite32(kPCIEIndex, index);
    return MMRegRead32(kPCIEData);
}

void CVarrowGraphicsDevice::WritePCIEReg32(std::uint32_t index, std::uint32_t value)
{
    MMRegWrite32(kPCIEIndex, index);
    MMRegWrite32(kPCIEData, value);
}

std::uint32_t CVarrowGraphicsDevice::SMUINDConfigRegRead32(std::uint32_t reg)
{
    MMRegWrite32(kSmcIndex, reg);
    return MMRegRead32(kSmcData);
}

void CVarrowGraphicsDevice::SMUINDConfigRegWrite32(std::uint32_t reg, std::uint32_t value)
{
    MMRegWrite32(kSmcIndex, reg);
    MMRegWrite32(kSmcData, value);
}

bool CVarrowGraphicsDevice::RegisterBarAbove4GB()
{
    return (ReadPCIReg32(kRegisterBar) & kBarTypeBits) == kBar64Bit &&
           ReadPCIReg32(kRegisterBarUpper) != 0;
}

bool CVarrowGraphicsDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    const auto throughIndex = [this, flags] { return ReadVBIOSThroughRomIndex(flags); };
    if (!RegisterBarAbove4GB()) {
        return pravik::device_services::ReadExpansionROM(*this, flags, kRomAccess, throughIndex,
                                                         kRomSwitchRegister);
    }
    const std::uint32_t romControl = SMUINDConfigRegRead32(kRomSwitchRegister);
    SMUINDConfigRegWrite32(kRomSwitchRegister, romControl | kRomAccess.romControlSet);
    const bool valid = throughIndex();
    SMUINDConfigRegWrite32(kRomSwitchRegister, romControl);
    return valid;
}

bool CVarrowGraphicsDevice::ReadVBIOSThroughRomIndex(std::uint32_t flags)
{
    SMUINDConfigRegWrite32(kRomIndex, 0);
    for (std::uint32_t word = 0; word < kRomIndexDwords; ++word) {
        const std::uint32_t value = SMUINDConfigRegRead32(kRomData);
        std::memcpy(m_VBIOSImage.data() + word * sizeof value, &value, sizeof value);
    }
    const bool valid = ValidateROM(flags);
    Debug() << "Read ROM via ROM_INDEX/ROM_DATA, status = " << (valid ? 1 : 0) << std::endl;
    return valid;
}

bool CVarrowGraphicsDevice::CheckMCIdle()
{
    return (MMRegRead32(pravik::mc::sorlen_regs::kMcBusyStatus) & kMCBusyBits) == 0;
}

bool CVarrowGraphicsDevice::IsRealTimeClockSupported()
{
    return GetClockObservationControl() != nullptr;
}

bool CVarrowGraphicsDevice::MeasureCounter(std::uint16_t counter, std::uint32_t* clock)
{
    CClockObservationControl* control = GetClockObservationControl();
    return control != nullptr && control->GetClockMeasured(counter, clock);
}

bool CVarrowGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                 std::uint32_t* memoryClock,
                                                 std::uint32_t /*unused*/)
{
    *engineClock = 0;
    *memoryClock = 0;
    std::uint32_t memory = 0;
    if (!MeasureCounter(kLeafSclkCounter, engineClock) ||
        !MeasureCounter(kCoreMclkCounter, &memory)) {
        return false;
    }
    *memoryClock = 2 * memory;
    return true;
}

bool CVarrowGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                                std::uint32_t* clock)
{
    CClockObservationControl* control = GetClockObservationControl();
    if (control == nullptr) {
        Error() << "CVarrowGraphicsDevice::GetClockFromCounter() - valid ClockObservationControl "
                   "instance could not be found."
                << std::endl;
        return false;
    }
    const auto id = static_cast<std::uint16_t>(counterId);
    if (id >= control->GetClockCounterCount()) {
        Debug() << "CVarrowGraphicsDevice::GetClockFromCounter() - measured clock ID = " << std::dec
                << id << " out of range." << std::endl;
        return false;
    }
    std::array<char, kCounterNameSize> text{};
    if (!control->GetClockCounterName(id, text.data())) {
        Error() << "CVarrowGraphicsDevice::GetClockFromCounter() - failed to obtain clock counter "
                   "name for ID = "
                << std::dec << id << std::endl;
        return false;
    }
    if (!control->GetClockMeasured(id, clock)) {
        return false;
    }
    text.back() = '\0';
    std::memcpy(name, text.data(), std::strlen(text.data()) + 1);
    return true;
}

std::uint32_t CVarrowGraphicsDevice::GetMeasuredClock()
{
    return pravik::MeasureCounter13Clock(*this);
}

std::uint32_t CVarrowGraphicsDevice::GetASICRevisionId()
{
    const std::uint32_t field = MMRegRead32(kRevisionRegister) >> kRevisionShift;
    return field < kRevisions.size() ? kRevisions[field] : kNoRevision;
}

bool CVarrowGraphicsDevice::GetISRNumber(std::uint32_t* /*first*/, std::uint32_t* /*second*/)
{
    return false;
}

bool CVarrowGraphicsDevice::IsInBaco(bool* /*inBaco*/)
{
    return false;
}

bool CVarrowGraphicsDevice::GetACPStatus(std::uint8_t* status)
{
    *status = static_cast<std::uint8_t>(Bits(MMRegRead32(kACPStatusRegister), 0, 0));
    return true;
}

bool CVarrowGraphicsDevice::GetDeviceStatusValue(double* value)
{
    if (GetWattmodeControl() == nullptr) {
        return false;
    }
    CSMCControl* smc = GetSMCControl();
    if (smc == nullptr || !smc->IsSMCRunning()) {
        *value = 0.0;
        return false;
    }
    *value = static_cast<double>(SMUINDConfigRegRead32(kDPMStatusWord) >> kDPMStatusShift);
    return true;
}

std::uint32_t CVarrowGraphicsDevice::ReadRCUIND32(std::uint32_t /*reg*/)
{
    return NotSupported("ReadRCUIND32");
}

void CVarrowGraphicsDevice::WriteRCUIND32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    NotSupported("WriteRCUIND32");
}

std::uint32_t CVarrowGraphicsDevice::ReadNBMISC32(std::uint32_t /*reg*/)
{
    return NotSupported("ReadNBMISC32");
}

void CVarrowGraphicsDevice::WriteNBMISC32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    NotSupported("WriteNBMISC32");
}

std::uint32_t CVarrowGraphicsDevice::ReadTCC32(std::uint32_t /*reg*/)
{
    return NotSupported("ReadTCC32");
}

void CVarrowGraphicsDevice::WriteTCC32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    NotSupported("WriteTCC32");
}

std::unique_ptr<CWattmodeTable> CVarrowGraphicsDevice::BuildWattmodeTable(const std::uint8_t* image)
{
    return pravik::device_services::BuildWattmodeTable(
        *this, image, "CVarrowGraphicsDevice", "wattmode",
        [](const std::uint8_t* table, CVoltageControl* vid) -> std::unique_ptr<CWattmodeTable> {
            return std::make_unique<CVarrowWattmodeTable>(table, vid);
        });
}
