#include "pravik/families/glent/glent_voltage_control.h"

#include <cmath>
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_access.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/glent/glent_nbmisc.h"
#include "pravik/families/shared/voltage/voltage_client_handshake.h"

namespace {

constexpr const char* kClassName = "CGlentVoltageControl";

constexpr std::uint8_t kD18F3 = 0xC3;
constexpr std::uint8_t kD18F6 = 0xC6;
constexpr std::uint32_t kSclkVids = 0x15C;
constexpr std::uint32_t kNbPstate0 = 0xDC;
constexpr unsigned kNbPstate0VidShift = 12;
constexpr std::uint32_t kNbPstateControl = 0x90;
constexpr unsigned kNbPstate1VidShift = 8;
constexpr std::uint32_t kNbPstateLock = 1u << 20;
constexpr std::uint32_t kForce28 = 1u << 28;
constexpr std::uint32_t kForce29 = 1u << 29;
constexpr std::uint32_t kForce30 = 1u << 30;
constexpr std::uint32_t kNbPstateStatus = 0x98;
constexpr std::uint32_t kNbPstate1Active = 1u << 2;
constexpr std::uint32_t kVidSettleMicroseconds = 7;

constexpr std::uint32_t kVidBits = 0x7F;
constexpr std::uint32_t kOffVid = 0x7F;
constexpr std::uint32_t kZeroVoltVid = 124;
constexpr double kVoltsPerUnit = 0.0001;
constexpr std::int64_t kUnitsPerStep = 125;
constexpr std::uint32_t kTopVoltUnits = 15500;
constexpr double kTopVolts = 1.55;
constexpr std::uint32_t kLevelBits = 0x3;

// The clients.
constexpr VoltageClientRegisters kCfgClient = {0x6A, 1u << 2, 0x6B, 1u << 0};
constexpr VoltageClientRegisters kCgClient = {0x1DC, 1u << 0, 0x1DD, 1u << 0};
constexpr VoltageClientRegisters kDispClient = {0x1DE, 1u << 0, 0x1DF, 1u << 0};
constexpr std::uint32_t kAcpiClient = 0x1E0;
constexpr std::uint32_t kSclkDpmClient = 0x1E2;
constexpr std::uint32_t kLclkDpmClient = 0x1EC;
constexpr std::uint32_t kMaximumDpmState = 7;

enum ClientId : std::uint32_t {
    kCfg = 0,
    kCg,
    kVddnbAcpi,
    kDisp,
    kSclkDpm,
    kLclkDpm,
    kCgCurrent,
    kCnb,
    kVddnb
};

std::uint32_t Field(std::uint32_t value, unsigned shift, std::uint32_t bits)
{
    return (value >> shift) & bits;
}

std::uint32_t WithField(std::uint32_t value, unsigned shift, std::uint32_t bits,
                        std::uint32_t field)
{
    return (value & ~(bits << shift)) | ((field & bits) << shift);
}

std::uint32_t WithBit(std::uint32_t value, std::uint32_t bit, bool set)
{
    return set ? value | bit : value & ~bit;
}

// A voltage without a VID is refused; one at an end of the scale (off, or the top VID) goes
// ahead with a Warning line.
bool RefuseVolts(const char* operation, double volts)
{
    if (!CGlentVoltageControl::VoltsInRange(volts)) {
        Error() << "CGlentVoltageControl::" << operation << "() - voltage " << volts
                << " has no VID (0 to 1.55 V)" << std::endl;
        return true;
    }
    if (volts == 0.0 || volts == kTopVolts) {
        Warning() << "CGlentVoltageControl::" << operation << "() - voltage " << volts
                  << " is at the end of the VID scale (0 to 1.55 V)" << std::endl;
    }
    return false;
}

}  // namespace

// The clients' registers: NBMISC for CFG, MM dwords for the others.
class CGlentVoltageControl::ClientAccess final : public VoltageClientAccess {
public:
    ClientAccess(CGlentVoltageControl& control, bool nbmisc) : m_control(control), m_nbmisc(nbmisc)
    {
    }

    std::uint32_t Read(std::uint32_t reg) override
    {
        return m_nbmisc ? m_control.ReadNBMISC(reg) : m_control.m_pDevice->MMRegRead32(reg);
    }
    void Write(std::uint32_t reg, std::uint32_t value) override
    {
        if (m_nbmisc) {
            m_control.WriteNBMISC(reg, value);
        } else {
            m_control.m_pDevice->MMRegWrite32(reg, value);
        }
    }
    void Delay(std::uint32_t microseconds) override
    {
        m_control.m_pDevice->MicroSecondDelay(microseconds);
    }

private:
    CGlentVoltageControl& m_control;
    bool m_nbmisc;
};

CGlentVoltageControl::CGlentVoltageControl(CGraphicsDevice* device)
    : CApuVoltageControl(device, kClassName)
{
}

std::uint32_t CGlentVoltageControl::ReadNBMISC(std::uint32_t index)
{
    return pravik::glent::ReadNbmisc(m_pDevice->GetDeviceAccess(), kClassName, index);
}

void CGlentVoltageControl::WriteNBMISC(std::uint32_t index, std::uint32_t value)
{
    pravik::glent::WriteNbmisc(m_pDevice->GetDeviceAccess(), kClassName, index, value);
}

std::uint32_t CGlentVoltageControl::ReadConfig(std::uint8_t devfn, std::uint32_t reg, bool extended,
                                               const char* failure)
{
    CDeviceAccess& access = m_pDevice->GetDeviceAccess();
    std::uint32_t value = 0;
    const bool read = extended ? access.ReadPCIConfigEx32(0, devfn, reg, &value)
                               : access.ReadPCIConfig32(0, devfn, reg, &value);
    if (!read) {
        throw std::runtime_error(failure);
    }
    return value;
}

void CGlentVoltageControl::WriteConfig(std::uint8_t devfn, std::uint32_t reg, std::uint32_t value,
                                       bool extended, const char* failure)
{
    CDeviceAccess& access = m_pDevice->GetDeviceAccess();
    const bool written = extended ? access.WritePCIConfigEx32(0, devfn, reg, value)
                                  : access.WritePCIConfig32(0, devfn, reg, value);
    if (!written) {
        throw std::runtime_error(failure);
    }
}

// The texts name D18F3xDC, as they always have.
void CGlentVoltageControl::WriteSCLKVid(std::uint32_t level, std::uint32_t vid)
{
    const std::uint32_t value =
        ReadConfig(kD18F3, kSclkVids, true,
                   "CGlentVoltageControl::WriteSCLKVid() - PCI read from D18F3xDC failed");
    WriteConfig(kD18F3, kSclkVids, WithField(value, 8 * (level & kLevelBits), kVidBits, vid), true,
                "CGlentVoltageControl::WriteSCLKVid() - PCI write to D18F3xDC failed");
}

std::uint32_t CGlentVoltageControl::ReadSCLKSVid(std::uint32_t level)
{
    const std::uint32_t vid =
        Field(ReadConfig(kD18F3, kSclkVids, true,
                         "CGlentVoltageControl::WriteSCLKVid() - PCI read from D18F3xDC failed"),
              8 * (level & kLevelBits), kVidBits);
    Debug() << "CGlentVoltageControl::ReadSCLKSVid() - level = " << std::dec << level
            << ", svid = 0x" << std::hex << vid << std::dec << std::endl;
    return vid;
}

double CGlentVoltageControl::SVID2Volt(std::uint32_t vid)
{
    const std::uint32_t code = vid & kVidBits;
    const double volts =
        code == kOffVid ? 0.0
                        : static_cast<double>((std::int64_t{kZeroVoltVid} - code) * kUnitsPerStep) *
                              kVoltsPerUnit;
    Debug() << "CGlentVoltageControl::SVID2Volt() - svid = 0x" << std::hex << code << std::dec
            << ", volt = " << volts << std::endl;
    return volts;
}

bool CGlentVoltageControl::VoltsInRange(double volts)
{
    return volts >= 0.0 && volts <= kTopVolts;
}

// Callers test VoltsInRange first: a negative or huge value would wrap into the top VID.
std::uint32_t CGlentVoltageControl::Volt2SVID(double volts)
{
    const auto units = static_cast<std::uint32_t>(static_cast<std::int64_t>(volts * 10000.0));
    std::uint32_t vid = 0;
    if (units == 0) {
        vid = kOffVid;
    } else if (units < kTopVoltUnits) {
        vid = kZeroVoltVid - units / kUnitsPerStep;
    }
    vid &= kVidBits;
    Debug() << "CGlentVoltageControl::Volt2SVID() - volt = " << volts << ", svid = 0x" << std::hex
            << vid << std::dec << std::endl;
    return vid;
}

std::uint32_t CGlentVoltageControl::SVIDFromCNB()
{
    Debug() << "CGlentVoltageControl::SVIDFromCNB() - entered" << std::endl;
    const std::uint32_t status =
        ReadConfig(kD18F6, kNbPstateStatus, true,
                   "CGlentVoltageControl::SVIDFromCNB() - PCI read from D18F6x98 failed");
    std::uint32_t vid = 0;
    if ((status & kNbPstate1Active) != 0) {
        const std::uint32_t control =
            ReadConfig(kD18F6, kNbPstateControl, false,
                       "CGlentVoltageControl::SVIDFromCNB() - PCI read from D18F6x90 failed");
        Debug() << "CGlentVoltageControl::SVIDFromCNB() - NB P State 1 active, reg = 0x" << std::hex
                << control << std::dec << std::endl;
        vid = Field(control, kNbPstate1VidShift, kVidBits);
    } else {
        const std::uint32_t pstate0 =
            ReadConfig(kD18F3, kNbPstate0, false,
                       "CGlentVoltageControl::SVIDFromCNB() - PCI read from D18F3xDC failed");
        Debug() << "CGlentVoltageControl::SVIDFromCNB() - NB P State 0 active, reg = 0x" << std::hex
                << pstate0 << std::dec << std::endl;
        vid = Field(pstate0, kNbPstate0VidShift, kVidBits);
    }
    Debug() << "CGlentVoltageControl::SVIDFromCNB() - svid = 0x" << std::hex << vid << std::dec
            << std::endl;
    return vid;
}

namespace {

constexpr const char* kRead90 =
    "CGlentVoltageControl::AdjustVDDNBFromCNB() - PCI read from D18F6x90 failed";
constexpr const char* kWrite90 =
    "CGlentVoltageControl::AdjustVDDNBFromCNB() - PCI write to D18F6x90 failed";
constexpr const char* kReadDC =
    "CGlentVoltageControl::AdjustVDDNBFromCNB() - PCI read from D18F3xDC failed";
constexpr const char* kWriteDC =
    "CGlentVoltageControl::AdjustVDDNBFromCNB() - PCI write to D18F3xDC failed";

}  // namespace

// The lock makes the force controls ineffective: the sequence is refused rather than run into
// what the hardware does then.
bool CGlentVoltageControl::AdjustVDDNBFromCNB(std::uint32_t vid)
{
    Debug() << "CGlentVoltageControl::AdjustVDDNBFromCNB() - svid = 0x" << std::hex << vid
            << std::dec << std::endl;
    const std::uint32_t original = ReadConfig(kD18F6, kNbPstateControl, false, kRead90);
    if ((original & kNbPstateLock) != 0) {
        Error() << "CGlentVoltageControl::AdjustVDDNBFromCNB - NB P-state lock is set which cannot "
                   "be reset, this may result in undefined behaviour"
                << std::endl;
        return false;
    }
    const auto write90 = [this](std::uint32_t value) {
        WriteConfig(kD18F6, kNbPstateControl, value, false, kWrite90);
    };
    const auto read90 = [this] { return ReadConfig(kD18F6, kNbPstateControl, false, kRead90); };
    // A pulse of bit 28 with bit 29 as given.
    const auto pulse = [&write90](std::uint32_t value, bool bit29) {
        const std::uint32_t base = WithBit(value, kForce29, bit29);
        write90(base);
        write90(base | kForce28);
        write90(value & ~(kForce29 | kForce28));
    };
    write90(read90() | kForce30);
    pulse(read90(), false);
    write90(WithField(read90(), kNbPstate1VidShift, kVidBits, vid));
    m_pDevice->MicroSecondDelay(kVidSettleMicroseconds);
    pulse(read90(), true);
    const std::uint32_t pstate0 = ReadConfig(kD18F3, kNbPstate0, false, kReadDC);
    WriteConfig(kD18F3, kNbPstate0, WithField(pstate0, kNbPstate0VidShift, kVidBits, vid), false,
                kWriteDC);
    m_pDevice->MicroSecondDelay(kVidSettleMicroseconds);
    pulse(read90(), false);
    const std::uint32_t last = read90();
    write90(last & ~kForce28);
    write90((last & ~(kForce30 | kForce29)) | (original & (kForce30 | kForce29)));
    return true;
}

std::uint32_t CGlentVoltageControl::CurrentCGLevel()
{
    return Field(m_pDevice->MMRegRead32(kCgClient.acknowledge), 1, kLevelBits);
}

bool CGlentVoltageControl::ForceVID(std::uint32_t level, bool force)
{
    Debug() << "ForceVID, level = " << level << ", force = " << (force ? 1 : 0) << std::endl;
    std::uint32_t request = m_pDevice->MMRegRead32(kCgClient.request);
    const std::uint32_t status = m_pDevice->MMRegRead32(kCgClient.acknowledge);
    request = WithField(request, 1, kLevelBits, level);
    request = WithBit(WithBit(request, 1u << 4, force), 1u << 3, !force);
    ClientAccess access(*this, false);
    if (!RequestThroughClient(access, kCgClient, request, (status & kCgClient.acknowledgeBit) == 0,
                              {m_pollLimit, m_pollDelay})) {
        Error() << "CGlentVoltageControl::ForceVID() - timeout occurred while taking off forcing "
                   "VID change via CG client"
                << std::endl;
        return false;
    }
    Debug() << "ForceVID, completed successfully" << std::endl;
    return true;
}

// Level 2 carries level 3's VID for the way there and gets its own back on every way out.
bool CGlentVoltageControl::ApplyLevelThree()
{
    const std::uint32_t level2 = ReadSCLKSVid(2);
    const std::uint32_t level3 = ReadSCLKSVid(3);
    WriteSCLKVid(2, level3);
    struct Restore {
        CGlentVoltageControl& control;
        std::uint32_t vid;
        ~Restore()
        {
            try {
                control.WriteSCLKVid(2, vid);
            } catch (const std::exception& error) {
                Error() << "CGlentVoltageControl::ApplySVIDChange() - exception: " << error.what()
                        << std::endl;
            }
        }
    } restore{*this, level2};
    bool succeeded = true;
    for (const std::uint32_t level : {2u, 3u}) {
        ForceVID(level, true);
        if (CurrentCGLevel() != level) {
            Error() << "CGlentVoltageControl::ApplySVIDChange() - failed to force VID to level "
                    << level << std::endl;
            succeeded = false;
        }
    }
    return succeeded;
}

bool CGlentVoltageControl::ApplySVIDChange(std::uint32_t level)
{
    Debug() << "CGlentVoltageControl::ApplySVIDChange - target level = " << level << std::endl;
    if (level >= kLevels) {
        return false;
    }
    try {
        if (level == 3) {
            return ApplyLevelThree();
        }
        bool succeeded = true;
        ForceVID(level + 1, true);
        if (CurrentCGLevel() != level + 1) {
            Error() << "CGlentVoltageControl::ApplySVIDChange() - failed to force VID to level + 1"
                    << std::endl;
            succeeded = false;
        }
        if (!ForceVID(level, true)) {
            Error() << "CGlentVoltageControl::ApplySVIDChange() - failed to unforce VID back to "
                       "original level"
                    << std::endl;
            return false;
        }
        return succeeded;
    } catch (const std::exception& error) {
        Error() << "CGlentVoltageControl::ApplySVIDChange() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

bool CGlentVoltageControl::GetGNBVoltageRequest(std::uint32_t id, std::uint32_t* level,
                                                double* volts, bool* forced, bool* valid)
{
    *forced = false;
    *valid = false;
    Debug() << "CGlentVoltageControl::GetGNBVoltageRequest() - id = " << std::dec << id
            << std::endl;
    switch (id) {
    case kCfg: {
        const std::uint32_t value = ReadNBMISC(kCfgClient.request);
        *forced = (value & 1u) != 0;
        *valid = (value & (1u << 1)) != 0;
        *level = Field(value, 3, kLevelBits);
        break;
    }
    case kCg: {
        const std::uint32_t value = m_pDevice->MMRegRead32(kCgClient.request);
        *forced = (value & (1u << 4)) != 0;
        *valid = (value & (1u << 3)) != 0;
        *level = Field(value, 1, kLevelBits);
        break;
    }
    case kVddnbAcpi: {
        const std::uint32_t value = m_pDevice->MMRegRead32(kAcpiClient);
        *valid = (value & (1u << 8)) != 0;
        *level = Field(value, 0, kLevelBits);
        Warning() << "CGlentVoltageControl::GetGNBVoltageRequest() - VDDNB_ACPI report contains "
                     "only D0 LEVEL currently."
                  << std::endl;
        break;
    }
    case kDisp: {
        const std::uint32_t value = m_pDevice->MMRegRead32(kDispClient.request);
        *valid = (value & (1u << 3)) != 0;
        *level = Field(value, 1, kLevelBits);
        break;
    }
    case kSclkDpm: {
        const std::uint32_t value = m_pDevice->MMRegRead32(kSclkDpmClient);
        *valid = (value & (1u << 16)) != 0;
        CClockControl* clocks = m_pDevice->GetClockControl();
        if (clocks == nullptr) {
            return false;
        }
        const std::uint32_t state = clocks->currentSclkDPMState();
        const bool running = clocks->currentSclkDPMStatus();
        if (state > kMaximumDpmState) {
            return false;
        }
        *level = Field(value, 2 * state, kLevelBits);
        return running;
    }
    case kLclkDpm: {
        *level = Field(m_pDevice->MMRegRead32(kLclkDpmClient), 0, kLevelBits);
        CGNBDPMControl* dpm = m_pDevice->GetGNBDPMControl();
        *valid = dpm != nullptr && dpm->IsLCLKDPMEnabled();
        return false;
    }
    case kCgCurrent:
        *level = CurrentCGLevel();
        *volts = SVID2Volt(ReadSCLKSVid(*level));
        *valid = true;
        return true;
    case kCnb:
        *volts = SVID2Volt(SVIDFromCNB());
        *level = 0;
        *valid = true;
        return true;
    case kVddnb:
        *volts = GetVDDNB(0);
        *level = 0;
        *valid = true;
        return true;
    default:
        Error() << "CGlentVoltageControl::GetGNBVoltageRequest() - invalid client id = " << id
                << std::endl;
        return false;
    }
    *volts = SVID2Volt(ReadSCLKSVid(*level));
    Debug() << "CGlentVoltageControl::GetGNBVoltageRequest() - id = " << id << ", vid = " << *level
            << ", voltage = " << *volts << std::endl;
    return true;
}

bool CGlentVoltageControl::RequestLevel(std::uint32_t id, std::uint32_t level, bool forced,
                                        bool valid)
{
    if (id == kCfg) {
        std::uint32_t request = ReadNBMISC(kCfgClient.request);
        request = WithField(request, 3, kLevelBits, level);
        request = WithBit(WithBit(request, 1u << 1, valid), 1u << 0, forced);
        ClientAccess access(*this, true);
        return RequestThroughClient(access, kCfgClient, request,
                                    ((request ^ kCfgClient.toggleBit) & kCfgClient.toggleBit) != 0,
                                    {m_pollLimit, m_pollDelay});
    }
    const VoltageClientRegisters& client = id == kCg ? kCgClient : kDispClient;
    std::uint32_t request = m_pDevice->MMRegRead32(client.request);
    request = WithField(request, 1, kLevelBits, level);
    request = WithBit(request, 1u << 3, valid);
    if (id == kCg) {
        request = WithBit(request, 1u << 4, forced);
    }
    ClientAccess access(*this, false);
    return RequestThroughClient(access, client, request,
                                ((request ^ client.toggleBit) & client.toggleBit) != 0,
                                {m_pollLimit, m_pollDelay});
}

// The invalid-id text names the get operation, as it always has.
bool CGlentVoltageControl::SetGNBVoltageRequest(std::uint32_t id, std::uint32_t level,
                                                std::uint32_t forced, bool valid)
{
    Debug() << "CGlentVoltageControl::SetGNBVoltageRequest() - id = " << std::dec << id
            << ", vid = " << level << ", forced = " << (forced != 0 ? 1 : 0) << std::endl;
    switch (id) {
    case kCfg:
    case kCg:
    case kDisp: {
        if (RequestLevel(id, level, forced != 0, valid)) {
            return true;
        }
        const char* names[] = {"CFG", "CG", "", "DISP"};
        Error() << "CGlentVoltageControl::SetGNBVoltageRequest() - timeout occurred while "
                   "requesting "
                << names[id] << " VID change" << std::endl;
        return false;
    }
    case kVddnbAcpi:
        m_pDevice->MMRegWrite32(kAcpiClient,
                                WithBit(m_pDevice->MMRegRead32(kAcpiClient), 1u << 8, valid));
        return true;
    case kSclkDpm:
        Error() << "CGlentVoltageControl::SetGNBVoltageRequest() - SCLK DPM client voltage "
                   "request level change not supported"
                << std::endl;
        return false;
    case kLclkDpm:
        Error() << "CGlentVoltageControl::SetGNBVoltageRequest() - LCLK DPM client voltage "
                   "request level change not supported"
                << std::endl;
        return false;
    default:
        Error() << "CGlentVoltageControl::GetGNBVoltageRequest() - invalid client id = " << id
                << std::endl;
        return false;
    }
}

bool CGlentVoltageControl::GetGNBVoltageLevel(std::uint32_t level, double* volts)
{
    Debug() << "CGlentVoltageControl::GetGNBVoltageLevel() - vid = " << level << std::endl;
    if (level >= kLevels) {
        return false;
    }
    try {
        *volts = SVID2Volt(ReadSCLKSVid(level));
        return true;
    } catch (const std::exception& error) {
        Error() << "CGlentVoltageControl::GetGNBVoltageLevel() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

// The exception text names the get operation, as it always has.
bool CGlentVoltageControl::SetGNBVoltageLevel(std::uint32_t level, double volts)
{
    if (level >= kLevels || RefuseVolts("SetGNBVoltageLevel", volts)) {
        return false;
    }
    try {
        WriteSCLKVid(level, Volt2SVID(volts));
        return true;
    } catch (const std::exception& error) {
        Error() << "CGlentVoltageControl::GetGNBVoltageLevel() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

bool CGlentVoltageControl::ApplyGNBVoltageLevel(std::uint32_t level)
{
    try {
        return ApplySVIDChange(level);
    } catch (const std::exception& error) {
        Error() << "CGlentVoltageControl::ApplyGNBVoltageLevel() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

bool CGlentVoltageControl::GetGNBVoltageFromCNB(double* volts)
{
    Debug() << "CGlentVoltageControl::GetGNBVoltageFromCNB()" << std::endl;
    try {
        *volts = SVID2Volt(SVIDFromCNB());
        return true;
    } catch (const std::exception& error) {
        Error() << "CGlentVoltageControl::GetGNBVoltageFromCNB() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

bool CGlentVoltageControl::SetGNBVoltageFromCNB(double volts)
{
    Debug() << "CGlentVoltageControl::SetGNBVoltageFromCNB() - volt = " << volts << std::endl;
    if (RefuseVolts("SetGNBVoltageFromCNB", volts)) {
        return false;
    }
    try {
        const std::uint32_t vid = Volt2SVID(volts);
        Debug() << "Obtain CNB Settings" << std::endl;
        Debug() << "svid_from_cnb = 0x" << std::hex << SVIDFromCNB() << std::dec << std::endl;
        return AdjustVDDNBFromCNB(vid);
    } catch (const std::exception& error) {
        Error() << "CGlentVoltageControl::SetGNBVoltageFromCNB() - exception: " << error.what()
                << std::endl;
        return false;
    }
}

bool CGlentVoltageControl::GetGNBVoltageIDMax(std::uint32_t* highestVid)
{
    *highestVid = kHighestVid;
    return true;
}

bool CGlentVoltageControl::GetGNBVoltageFromID(std::uint32_t vid, double* volts)
{
    if (vid > kVidBits) {
        return false;
    }
    *volts = SVID2Volt(vid);
    return true;
}

double CGlentVoltageControl::GetVDDNB(std::uint32_t flags)
{
    Debug() << "CGlentVoltageControl::GetVDDNB() - flags = 0x" << pravik::Hex(flags, 8)
            << std::endl;
    const std::uint32_t cnb = SVIDFromCNB();
    const std::uint32_t level = ReadSCLKSVid(CurrentCGLevel());
    return SVID2Volt(level < cnb ? level : cnb);
}

// The flags are tested before anything is written.
bool CGlentVoltageControl::SetVDDNB(double volts, std::uint32_t flags)
{
    Debug() << "CGlentVoltageControl::SetVDDNB() - volt = " << volts << ", flags = 0x"
            << pravik::Hex(flags, 8) << std::endl;
    constexpr std::uint32_t kRequest = 1u << 1;
    constexpr std::uint32_t kForce = 1u << 0;
    if ((flags & (kRequest | kForce)) == 0) {
        Error() << "CGlentVoltageControl::SetVDDNB() - valid flag required, current flag = 0x"
                << std::hex << flags << std::dec << std::endl;
        return false;
    }
    if (RefuseVolts("SetVDDNB", volts)) {
        return false;
    }
    const std::uint32_t target = Volt2SVID(volts);
    Debug() << "Obtain CNB Settings" << std::endl;
    const std::uint32_t cnb = SVIDFromCNB();
    Debug() << "svid_from_cnb = 0x" << std::hex << cnb << std::dec << std::endl;
    if (cnb < target) {
        Debug() << "target_svid = 0x" << std::hex << target << std::dec << std::endl;
        if (!AdjustVDDNBFromCNB(target)) {
            return false;
        }
    }
    Debug() << "Update target SVID at vid 3" << std::endl;
    WriteSCLKVid(3, target);
    Debug() << "flags = 0x" << std::hex << flags << std::dec << std::endl;
    if ((flags & kRequest) != 0) {
        if (!ForceVID(3, false)) {
            Error() << "CGlentVoltageControl::SetVDDNB() - voltage update by requesting failed"
                    << std::endl;
            return false;
        }
    } else if (!ApplyGNBVoltageLevel(3)) {
        Error() << "CGlentVoltageControl::SetVDDNB() - voltage update by forcing failed"
                << std::endl;
        return false;
    }
    if (CurrentCGLevel() == 3) {
        return true;
    }
    Error() << "CGlentVoltageControl::SetVDDNB() - voltage update failed, requested vid = 0x3"
            << ", current vid = 0x" << std::hex << CurrentCGLevel() << std::dec << std::endl;
    return false;
}
