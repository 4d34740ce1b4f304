#include "pravik/families/calvik/calvik_voltage_control.h"

#include <cmath>
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/families/shared/apu/nb_pstate_walk.h"
#include "pravik/families/shared/voltage/voltage_client_handshake.h"

namespace {

// The client registers lie from CG index 0x180 on at SMU 0xE0001A00 + 4 x index.
constexpr std::uint32_t kCgBase = 0xE0001A00;
constexpr std::uint32_t kFirstCgIndex = 0x180;
constexpr std::uint32_t kCfgRequest = 0x18F;
constexpr std::uint32_t kCfgAcknowledge = 0x190;
constexpr std::uint32_t kCgRequest = 0x1DC;
constexpr std::uint32_t kCgStatus = 0x1DD;
constexpr std::uint32_t kDispRequest = 0x1DE;
constexpr std::uint32_t kDispAcknowledge = 0x1DF;
constexpr std::uint32_t kAcpiRequest = 0x1E0;
constexpr std::uint32_t kLclkDpmRequest = 0x1EC;
constexpr std::uint32_t kSclkDpmRequest = 0x1EE;
constexpr std::uint32_t kVidBits = 0xFF;

constexpr std::uint32_t kVoltageOffset = 0x188;

constexpr std::uint32_t kGnbVoltageTableOffset = 0xD4;
constexpr std::uint32_t kGnbVoltageEntrySize = 8;

constexpr ApuSviVoltageLayout kSviLayout = {"CCalvikVoltageControl", 0x1F428, 125, true, 0, 0.0,
                                            kNbPstateWalkKeepsBit12};

std::uint32_t Bit(std::uint32_t value, unsigned bit)
{
    return (value >> bit) & 1u;
}

std::uint32_t VidAt(std::uint32_t value, unsigned shift)
{
    return (value >> shift) & kVidBits;
}

std::uint32_t WithVid(std::uint32_t value, unsigned shift, std::uint32_t vid)
{
    return (value & ~(kVidBits << shift)) | ((vid & kVidBits) << shift);
}

std::uint32_t WithBit(std::uint32_t value, unsigned bit, bool set)
{
    return (value & ~(1u << bit)) | (set ? 1u << bit : 0);
}

}  // namespace

// The client registers through the CG window, with the device's delay between polls.
class CCalvikVoltageControl::ClientAccess final : public VoltageClientAccess {
public:
    explicit ClientAccess(CCalvikVoltageControl& control) : m_control(control) {}

    std::uint32_t Read(std::uint32_t reg) override { return m_control.ReadCFG_CG(reg); }
    void Write(std::uint32_t reg, std::uint32_t value) override
    {
        m_control.WriteCFG_CG(reg, value);
    }
    void Delay(std::uint32_t microseconds) override
    {
        m_control.m_pDevice->MicroSecondDelay(microseconds);
    }

private:
    CCalvikVoltageControl& m_control;
};

CCalvikVoltageControl::CCalvikVoltageControl(CGraphicsDevice* device)
    : CCalvikVoltageControl(device, kSviLayout)
{
}

CCalvikVoltageControl::CCalvikVoltageControl(CGraphicsDevice* device,
                                             const ApuSviVoltageLayout& layout)
    : CApuSviVoltageControl(device, layout)
{
}

bool CCalvikVoltageControl::SetGNBVoltageLevel(std::uint32_t /*level*/, double /*volts*/)
{
    NotAvailable("SetGNBVoltageLevel");
}

std::uint32_t CCalvikVoltageControl::ReadCFG_CG(std::uint32_t index)
{
    if (index < kFirstCgIndex) {
        throw std::logic_error(
            "CCalvikVoltageControl::ReadCFG_CG() - index out of range "
            "(probably not a CG register?");
    }
    return m_pDevice->SMUINDConfigRegRead32(kCgBase + index * 4);
}

void CCalvikVoltageControl::WriteCFG_CG(std::uint32_t index, std::uint32_t value)
{
    if (index < kFirstCgIndex) {
        throw std::logic_error(
            "CCalvikVoltageControl::WriteCFG_CG() - index out of range "
            "(probably not a CG register?");
    }
    m_pDevice->SMUINDConfigRegWrite32(kCgBase + index * 4, value);
}

std::uint32_t CCalvikVoltageControl::CurrentCGVid()
{
    return VidAt(m_pDevice->MMRegRead32(kCgStatus), 1);
}

bool CCalvikVoltageControl::GetGNBVoltageRequest(std::uint32_t id, std::uint32_t* vid,
                                                 double* volts, bool* forced, bool* valid)
{
    *forced = false;
    *valid = false;
    Debug() << "CCalvikVoltageControl::GetGNBVoltageRequest() - id = " << std::dec << id
            << std::endl;
    std::uint32_t value = 0;
    switch (id) {
    case 0:
        value = ReadCFG_CG(kCfgRequest);
        *forced = Bit(value, 0) != 0;
        *valid = Bit(value, 1) != 0;
        *vid = VidAt(value, 8);
        break;
    case 1:
        value = ReadCFG_CG(kCgRequest);
        *forced = Bit(value, 10) != 0;
        *valid = Bit(value, 9) != 0;
        *vid = VidAt(value, 1);
        break;
    case 2:
    case 4:
    case 5: {
        const std::uint32_t index = id == 2   ? kAcpiRequest
                                    : id == 4 ? kSclkDpmRequest
                                              : kLclkDpmRequest;
        value = ReadCFG_CG(index);
        *valid = Bit(value, 0) != 0;
        *vid = VidAt(value, 1);
        break;
    }
    case 3:
        value = ReadCFG_CG(kDispRequest);
        *valid = Bit(value, 9) != 0;
        *vid = VidAt(value, 1);
        break;
    case 6:
        *vid = CurrentCGVid();
        *valid = true;
        break;
    case 7:
        *vid = SVIDFromUNB();
        *valid = true;
        break;
    case 8:
        *volts = GetVDDNB(0);
        *vid = 0;
        *valid = true;
        return true;
    case 9: {
        NbPstateFunctionAccess access(*m_pDevice);
        const std::uint32_t code = access.Read(kVoltageOffset) & 0x3;
        *volts = code == 1 ? -0.025 : code == 3 ? 0.025 : 0.0;
        return code != 0;
    }
    default:
        Error() << "CCalvikVoltageControl::GetGNBVoltageRequest() - invalid client id = " << id
                << std::endl;
        return false;
    }
    *volts = SVID2Volt(*vid);
    Debug() << "CCalvikVoltageControl::GetGNBVoltageRequest() - id = " << id << ", vid = " << *vid
            << ", voltage = " << *volts << std::endl;
    return true;
}

bool CCalvikVoltageControl::Handshake(std::uint32_t request, std::uint32_t requestIndex,
                                      std::uint32_t toggleBit, std::uint32_t acknowledgeIndex,
                                      const char* client)
{
    ClientAccess access(*this);
    const VoltageClientRegisters registers = {requestIndex, toggleBit, acknowledgeIndex, 1u};
    const bool expected = ((request ^ toggleBit) & toggleBit) != 0;
    if (RequestThroughClient(access, registers, request, expected, {m_pollLimit, m_pollDelay})) {
        return true;
    }
    Error() << "CCalvikVoltageControl::SetGNBVoltageRequest() - timeout occurred while requesting "
            << client << " VID change" << std::endl;
    return false;
}

bool CCalvikVoltageControl::SetClientRequest(std::uint32_t id, std::uint32_t vid, bool forced,
                                             bool valid)
{
    switch (id) {
    case 0: {
        const std::uint32_t request =
            WithBit(WithBit(WithVid(ReadCFG_CG(kCfgRequest), 8, vid), 1, valid), 0, forced);
        return Handshake(request, kCfgRequest, 1u << 2, kCfgAcknowledge, "CFG");
    }
    case 1: {
        const std::uint32_t request =
            WithBit(WithBit(WithVid(ReadCFG_CG(kCgRequest), 1, vid), 9, valid), 10, forced);
        return Handshake(request, kCgRequest, 1u << 0, kCgStatus, "CG");
    }
    case 2:
        if (forced) {
            return false;
        }
        WriteCFG_CG(kAcpiRequest, WithBit(WithVid(ReadCFG_CG(kAcpiRequest), 1, vid), 0, valid));
        return true;
    case 3: {
        if (forced) {
            return false;
        }
        const std::uint32_t request = WithBit(WithVid(ReadCFG_CG(kDispRequest), 1, vid), 9, valid);
        return Handshake(request, kDispRequest, 1u << 0, kDispAcknowledge, "DISP");
    }
    case 4:
        Error() << "CCalvikVoltageControl::SetGNBVoltageRequest() - SCLK DPM client voltage "
                   "request level change not supported"
                << std::endl;
        return false;
    case 5:
        Error() << "CCalvikVoltageControl::SetGNBVoltageRequest() - LCLK DPM client voltage "
                   "request level change not supported"
                << std::endl;
        return false;
    default:
        Error() << "CCalvikVoltageControl::SetGNBVoltageRequest() - invalid client id = "
                << std::dec << id << std::endl;
        return false;
    }
}

bool CCalvikVoltageControl::SetGNBVoltageRequest(std::uint32_t id, std::uint32_t vid,
                                                 std::uint32_t forced, bool valid)
{
    Debug() << "CCalvikVoltageControl::SetGNBVoltageRequest() - id = " << std::dec << id
            << ", vid = " << vid << ", forced = " << (forced != 0 ? 1 : 0) << std::endl;
    try {
        return SetClientRequest(id, vid, forced != 0, valid);
    } catch (const std::exception& error) {
        Error() << "CCalvikVoltageControl::SetGNBVoltageRequest() - Unexpected error : "
                << error.what() << std::endl;
        return false;
    }
}

std::optional<CCalvikVoltageControl::GnbVoltageTable> CCalvikVoltageControl::GnbVoltageTableOf(
    const std::uint8_t* image, std::uint32_t size)
{
    const std::uint8_t* info = VANTABIOS_GetIntegratedSystemInfo(image, size);
    constexpr std::uint32_t kTableEnd =
        kGnbVoltageTableOffset + kGnbVoltageEntries * kGnbVoltageEntrySize;
    if (info == nullptr || vbios::Word(info) < kTableEnd) {
        return std::nullopt;
    }
    GnbVoltageTable table{};
    for (std::size_t entry = 0; entry < kGnbVoltageEntries; ++entry) {
        const std::uint8_t* at = info + kGnbVoltageTableOffset + entry * kGnbVoltageEntrySize;
        table[entry] = {vbios::Word(at + 4), vbios::Word(at + 6)};
    }
    return table;
}

// An empty entry takes the next entry with a VID, which then counts as empty: the entries with
// a VID move up in their order, the rest are empty, and only the filled ones are compared.
std::uint32_t CCalvikVoltageControl::GnbVoltageVid(const GnbVoltageTable& table,
                                                   std::uint32_t level)
{
    GnbVoltageTable filled{};
    std::size_t count = 0;
    for (const GnbVoltageEntry& entry : table) {
        if (entry.vid != 0) {
            filled[count++] = entry;
        }
    }
    std::uint32_t vid = filled[kGnbVoltageEntries - 1].vid;
    for (std::size_t entry = 0; entry < count; ++entry) {
        if (filled[entry].level == level) {
            vid = filled[entry].vid;
        }
    }
    return vid;
}

bool CCalvikVoltageControl::GetGNBVoltageLevel(std::uint32_t level, double* volts)
{
    *volts = 0.0;
    if (!m_pDevice->IsROMImageAvailable() || m_pDevice->GetVBIOSImage() == nullptr) {
        return false;
    }
    const std::optional<GnbVoltageTable> table =
        GnbVoltageTableOf(m_pDevice->GetVBIOSImage(), m_pDevice->GetROMSize());
    if (!table.has_value()) {
        return false;
    }
    *volts = SVID2Volt(GnbVoltageVid(*table, level));
    return true;
}

bool CCalvikVoltageControl::VoltToSVID(double volts, std::uint32_t* vid)
{
    if (RefusedVolts("GetGNBVoltageIDFromVoltage", volts)) {
        return false;
    }
    *vid = Volt2SVID(volts);
    return true;
}

// The flags and the volts are tested before anything is written: a call that would fail for
// its flags leaves the NB P-states as they are.
bool CCalvikVoltageControl::SetVDDNB(double volts, std::uint32_t flags)
{
    constexpr std::uint32_t kRequest = 1u << 1;
    constexpr std::uint32_t kForce = 1u << 0;
    Debug() << "CCalvikVoltageControl::SetVDDNB() - volt = " << volts << ", flags = 0x"
            << pravik::Hex(flags, 8) << std::endl;
    if (RefusedVolts("SetVDDNB", volts)) {
        return false;
    }
    if ((flags & (kRequest | kForce)) == 0) {
        Error() << "CCalvikVoltageControl::SetVDDNB() - valid flag required, current flag = 0x"
                << pravik::Hex(flags, 8) << std::endl;
        return false;
    }
    const std::uint32_t target = Volt2SVID(volts);
    if (!LowerUnbTo(target)) {
        return false;
    }
    Debug() << "flags = 0x" << pravik::Hex(flags, 8) << std::endl;
    const bool request = (flags & kRequest) != 0;
    if (!SetGNBVoltageRequest(1, target, request ? 0 : 1, request)) {
        Error() << "CCalvikVoltageControl::SetVDDNB() - voltage update by "
                << (request ? "requesting" : "forcing") << " failed" << std::endl;
        return false;
    }
    if (CurrentCGVid() == target) {
        return true;
    }
    Error() << "CCalvikVoltageControl::SetVDDNB() - voltage update failed, requested svid = 0x"
            << std::hex << target << ", current svid = 0x" << CurrentCGVid() << std::dec
            << std::endl;
    return false;
}
