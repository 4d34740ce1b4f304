#include "pravik/board/svid2_voltage_control.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/board/board_codes.h"
#include "pravik/board/regulators/i2c_voltage_control_ad527x.h"
#include "pravik/board/regulators/i2c_voltage_control_ltc2635.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/vantabios_voltage_objects.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/files.h"

namespace {

constexpr std::uint32_t kCommand = 0xC020027C;
constexpr std::uint32_t kTelemetryControl = 0xC0200288;
constexpr std::uint32_t kVDDCCurrent = 0xC020028C;
constexpr std::uint32_t kVDDCICurrent = 0xC0200290;
constexpr std::uint32_t kStatus = 0xC0200294;
constexpr std::uint32_t kBusy = 1u << 17;
constexpr std::uint32_t kCurrentMask = 0x1FF;
constexpr std::uint32_t kVidMask = 0xFF;
constexpr std::uint32_t kPlaneSelect = 0x100;
constexpr std::uint32_t kCleared = 0x200;
constexpr std::uint32_t kSend = 0x400;

constexpr double kVoltsPerVid = 0.00625;
constexpr double kRounding = 0.00312;
constexpr std::uint32_t kListEntries = 128;
constexpr double kListBase = 0.3125;

constexpr std::uint8_t kSvi2Mode = 7;
constexpr std::uint32_t kSvi2DeviceType = 12;
constexpr const char* kTableOwner = "CSVID2VoltageControl::SetupRegulators";
constexpr std::uint32_t kMemoryLine = 8;
constexpr std::uint8_t kMVDDCDac = 0x10;
constexpr std::uint8_t kMVDDQDac = 0x11;
constexpr std::size_t kBoardCodeLength = 4;

// The lookup file: lines as a 256-byte line buffer reads them, the code cut at any of
// kCodeDelimiters, the volts at any of kVoltsDelimiters.
constexpr std::size_t kLookupLineBuffer = 256;
constexpr std::string_view kCodeDelimiters = " -:;";
constexpr std::string_view kVoltsDelimiters = "-:;";
constexpr std::string_view kBlanks = " \t\n\r\f\v";
constexpr std::uint64_t kLargestLookupFile = 1u << 20;

std::string_view AfterBlanks(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text;
}

double VoltsOfVid(std::uint32_t vid)
{
    return CSVID2VoltageControl::kHighestVolts - kVoltsPerVid * vid;
}

}  // namespace

CSVID2VoltageControl::CSVID2VoltageControl(CGraphicsDevice* device) : CVoltageControl(device) {}

CSVID2VoltageControl::CSVID2VoltageControl(const CSVID2VoltageControl& other)
    : CVoltageControl(other.m_pDevice),
      m_MVDDC(other.m_MVDDC),
      m_MVDDQ(other.m_MVDDQ),
      m_bDetected(other.m_bDetected),
      m_bSetUp(other.m_bSetUp),
      m_PollLimit(other.m_PollLimit),
      m_LookupFileName(other.m_LookupFileName),
      m_bPotentiometerMVDD(other.m_bPotentiometerMVDD),
      m_pDriverVoltageControl(other.m_pDriverVoltageControl)
{
    VDDCSupported = other.VDDCSupported;
    VDDCISupported = other.VDDCISupported;
    MVDDCSupported = other.MVDDCSupported;
    MVDDQSupported = other.MVDDQSupported;
    m_HasVoltageDeviceType = other.m_HasVoltageDeviceType;
}

std::unique_ptr<CSVID2VoltageControl> CSVID2VoltageControl::Clone() const
{
    return std::unique_ptr<CSVID2VoltageControl>(new CSVID2VoltageControl(*this));
}

bool CSVID2VoltageControl::Detect()
{
    SetupRegulators();
    return m_bDetected;
}

void CSVID2VoltageControl::SetupRegulators()
{
    if (m_bSetUp) {
        return;
    }
    m_bSetUp = true;
    ReadSvi2Objects();
    if (!pravik::IsVarrowDevice(m_pDevice)) {
        return;
    }
    CBoardIDControl* board = m_pDevice->GetBoardIDControl();
    const std::string code = (board != nullptr ? board->GetBoardName() : std::string("UNKN"))
                                 .substr(0, kBoardCodeLength);
    CI2CControl* i2c = m_pDevice->GetI2CControl();
    if (i2c == nullptr) {
        return;
    }
    if (board_codes::InRow(code, board_codes::BoardRow::kVarrowLTC2635)) {
        m_MVDDC =
            Detected(std::make_unique<CI2CVoltageControlLTC2635>(i2c, kMemoryLine, kMVDDCDac));
        m_MVDDQ =
            Detected(std::make_unique<CI2CVoltageControlLTC2635>(i2c, kMemoryLine, kMVDDQDac));
    } else {
        m_MVDDC = Detected(std::make_unique<CI2CVoltageControlAD527x>(i2c, kMemoryLine, 0));
        m_MVDDQ = Detected(std::make_unique<CI2CVoltageControlAD527x>(i2c, kMemoryLine, 0));
        m_bPotentiometerMVDD = m_MVDDC != nullptr || m_MVDDQ != nullptr;
    }
    MVDDCSupported = MVDDCSupported || m_MVDDC != nullptr;
    MVDDQSupported = MVDDQSupported || m_MVDDQ != nullptr;
}

// The walk of the voltage object table, logged as the board voltage control logs it.
void CSVID2VoltageControl::ReadSvi2Objects()
{
    if (m_pDevice->GetVBIOSImage() == nullptr) {
        return;
    }
    vbios_voltage::LogRomHeaderRevision(m_pDevice, "vanta_rom_header->sHeader.");
    const vbios_voltage::VoltageObjectTable table =
        vbios_voltage::LocateVoltageObjectInfo(m_pDevice);
    if (table.table == nullptr) {
        return;
    }
    Debug() << "voltage_object_info_ptr->sHeader.ucTableContentRevision = "
            << unsigned{table.table[3]} << std::endl;
    Debug() << "voltage_object_info_ptr->sHeader.ucTableFormatRevision = "
            << unsigned{table.table[2]} << std::endl;
    Debug() << "voltage_object_info_ptr = " << static_cast<const void*>(table.table) << std::endl;
    Debug() << "VoltageObjectInfoSize = " << table.size << std::endl;
    if (table.size == 0) {
        return;
    }
    for (const vbios_voltage::VoltageObject& object :
         vbios_voltage::WalkObjects(table, vbios_voltage::SizeField::kWord2, kTableOwner)) {
        const std::uint8_t type = object.bytes[0];
        const std::uint8_t mode = object.bytes[1];
        Debug() << "ucVoltageType = " << unsigned{type} << std::endl;
        Debug() << "ucVoltageMode  = 0x" << vbios_voltage::Hex(mode) << std::endl;
        if (mode != kSvi2Mode) {
            continue;
        }
        m_bDetected = true;
        m_HasVoltageDeviceType[kSvi2DeviceType] = true;
        if (const std::optional<Rail> rail = vbios_voltage::RailOfType(type)) {
            RailSupported(*rail) = true;
        }
    }
}

CSVID2VoltageControl::Regulator CSVID2VoltageControl::Detected(
    std::unique_ptr<CGenericVoltageControl> regulator)
{
    return regulator->Detect() ? Regulator(std::move(regulator)) : nullptr;
}

bool CSVID2VoltageControl::WaitWhileBusy()
{
    std::uint32_t status = m_pDevice->SMUINDConfigRegRead32(kStatus);
    for (std::uint32_t rereads = 0; (status & kBusy) != 0; ++rereads) {
        if (rereads == m_PollLimit) {
            return false;
        }
        status = m_pDevice->SMUINDConfigRegRead32(kStatus);
    }
    return true;
}

std::optional<CSVID2VoltageControl::Telemetry> CSVID2VoltageControl::ReadPlaneTelemetry(Plane plane)
{
    const std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(kTelemetryControl);
    m_pDevice->SMUINDConfigRegWrite32(kTelemetryControl, (control & ~2u) | 1u);
    if (!WaitWhileBusy()) {
        Error() << "CSVID2VoltageControl::GetVDDC() - timeout while polling pwr_svi2 status "
                << std::endl;
        return std::nullopt;
    }
    const std::uint32_t status = m_pDevice->SMUINDConfigRegRead32(kStatus);
    Telemetry telemetry;
    if (plane == kVDDCPlane) {
        telemetry.current = m_pDevice->SMUINDConfigRegRead32(kVDDCCurrent) & kCurrentMask;
        telemetry.volts = VoltsOfVid(status & kVidMask);
    } else {
        telemetry.current = m_pDevice->SMUINDConfigRegRead32(kVDDCICurrent) & kCurrentMask;
        telemetry.volts = VoltsOfVid((status >> 8) & kVidMask);
    }
    return telemetry;
}

double CSVID2VoltageControl::GetVDDC()
{
    Debug() << "CSVID2VoltageControl::GetVDDC(), this = " << static_cast<const void*>(this)
            << std::endl;
    const std::optional<Telemetry> telemetry = ReadPlaneTelemetry(kVDDCPlane);
    return telemetry ? telemetry->volts : 0.0;
}

double CSVID2VoltageControl::GetVDDCCurrent()
{
    Debug() << "CSVID2VoltageControl::GetVDDCCurrent(), this = " << static_cast<const void*>(this)
            << std::endl;
    const std::optional<Telemetry> telemetry = ReadPlaneTelemetry(kVDDCPlane);
    return telemetry ? telemetry->current : 0.0;
}

double CSVID2VoltageControl::GetVDDCI()
{
    Debug() << "CSVID2VoltageControl::GetVDDCI(), this = " << static_cast<const void*>(this)
            << std::endl;
    const std::optional<Telemetry> telemetry = ReadPlaneTelemetry(kVDDCIPlane);
    return telemetry ? telemetry->volts : 0.0;
}

double CSVID2VoltageControl::GetVDDCICurrent()
{
    Debug() << "CSVID2VoltageControl::GetVDDCICurrent(), this = " << static_cast<const void*>(this)
            << std::endl;
    const std::optional<Telemetry> telemetry = ReadPlaneTelemetry(kVDDCIPlane);
    return telemetry ? telemetry->current : 0.0;
}

bool CSVID2VoltageControl::SetVDDC(double volts)
{
    Debug() << "CSVID2VoltageControl::SetVDDC(), this = " << static_cast<const void*>(this)
            << ", volt = " << volts << std::endl;
    return SetPlane(kVDDCPlane, volts);
}

bool CSVID2VoltageControl::SetVDDCI(double volts)
{
    Debug() << "CSVID2VoltageControl::SetVDDCI(), this = " << static_cast<const void*>(this)
            << ", volt = " << volts << std::endl;
    return SetPlane(kVDDCIPlane, volts);
}

bool CSVID2VoltageControl::SetPlane(Plane plane, double volts)
{
    if (!(volts > kLowestVolts && volts <= kHighestVolts)) {
        return false;
    }
    const auto vid = static_cast<std::uint32_t>((kHighestVolts - volts + kRounding) / kVoltsPerVid);
    // The plane bit is written for both planes: a VDDCI command after a VDDC one goes to VDDCI.
    std::uint32_t command =
        m_pDevice->SMUINDConfigRegRead32(kCommand) & ~(kVidMask | kPlaneSelect | kCleared);
    command |= vid | kSend | (plane == kVDDCPlane ? kPlaneSelect : 0);
    m_pDevice->SMUINDConfigRegWrite32(kCommand, command);
    if (!WaitWhileBusy()) {
        Error() << "CSVID2VoltageControl::SetVDDC() - timeout while polling pwr_svi2 status "
                << std::endl;
        return false;
    }
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    if (wattmode != nullptr && wattmode->IsDPMEnabled(0)) {
        m_pDriverVoltageControl = m_pDevice->GetWattmodeVoltageControl();
    }
    if (m_pDriverVoltageControl != nullptr) {
        if (plane == kVDDCPlane && m_pDriverVoltageControl->VDDCSupported) {
            m_pDriverVoltageControl->SetVDDC(volts);
        } else if (plane == kVDDCIPlane && m_pDriverVoltageControl->VDDCISupported) {
            m_pDriverVoltageControl->SetVDDCI(volts);
        }
    }
    return true;
}

double CSVID2VoltageControl::ReadMemoryRail(const Regulator& regulator)
{
    double volts = 0.0;
    return regulator != nullptr && regulator->GetVolt(&volts) ? volts : 0.0;
}

double CSVID2VoltageControl::GetMVDDC()
{
    double value = 0.0;
    if (m_MVDDC == nullptr || !m_MVDDC->GetVolt(&value)) {
        return 0.0;
    }
    return m_bPotentiometerMVDD ? VoltsOfWiper(value) : value;
}

bool CSVID2VoltageControl::SetMVDDC(double volts)
{
    if (m_MVDDC == nullptr) {
        return false;
    }
    if (!m_bPotentiometerMVDD) {
        return m_MVDDC->SetVolt(volts);
    }
    const std::optional<std::uint8_t> code = NearestCode(ReadMVDDLookupTable(), volts);
    return code && m_MVDDC->SetVolt(*code);
}

// On potentiometer boards both memory rails follow the MVDDC potentiometer and its table.
double CSVID2VoltageControl::GetMVDDQ()
{
    if (!m_bPotentiometerMVDD) {
        return ReadMemoryRail(m_MVDDQ);
    }
    double wiper = 0.0;
    if (m_MVDDQ == nullptr || m_LookupFileName.empty() || !m_MVDDQ->GetVolt(&wiper)) {
        return 0.0;
    }
    return GetMVDDC();
}

bool CSVID2VoltageControl::SetMVDDQ(double volts)
{
    if (m_MVDDQ == nullptr) {
        return false;
    }
    return m_bPotentiometerMVDD ? SetMVDDC(volts) : m_MVDDQ->SetVolt(volts);
}

bool CSVID2VoltageControl::LoadMVDDLookupTable(const char* fileName)
{
    pravik::platform::InputFile file;
    std::string reason;
    if (!file.Open(fileName, kLargestLookupFile, &reason)) {
        Debug() << "CSVID2VoltageControl::LoadMVDDLookupTable() - " << reason << std::endl;
        m_LookupFileName.clear();
        return false;
    }
    m_LookupFileName = fileName;
    return true;
}

CSVID2VoltageControl::LookupTable CSVID2VoltageControl::ReadMVDDLookupTable() const
{
    if (m_LookupFileName.empty()) {
        return {};
    }
    std::string content;
    std::string reason;
    if (!pravik::platform::ReadWholeFile(m_LookupFileName, kLargestLookupFile, &content, &reason)) {
        Debug() << "CSVID2VoltageControl::ReadMVDDLookupTable() - " << reason << std::endl;
        return {};
    }
    return ParseMVDDLookupTable(content);
}

CSVID2VoltageControl::LookupTable CSVID2VoltageControl::ParseMVDDLookupTable(
    std::string_view content)
{
    LookupTable table;
    for (std::string_view rest = content; !rest.empty();) {
        const std::size_t newline = rest.find('\n');
        const std::size_t end = std::min(
            newline == std::string_view::npos ? rest.size() : newline + 1, kLookupLineBuffer - 1);
        if (const std::optional<LookupEntry> entry = ParseLookupLine(rest.substr(0, end))) {
            table.push_back(*entry);
        }
        rest.remove_prefix(end);
    }
    return table;
}

// The code is a decimal number of which the low 8 bits count, the volts a decimal number held
// in single precision, each after the blanks before it.
std::optional<CSVID2VoltageControl::LookupEntry> CSVID2VoltageControl::ParseLookupLine(
    std::string_view line)
{
    if (line.size() < 2) {
        return std::nullopt;
    }
    const std::size_t codeStart = line.find_first_not_of(kCodeDelimiters);
    if (codeStart == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t codeEnd =
        std::min(line.find_first_of(kCodeDelimiters, codeStart), line.size());
    const std::string_view codeText = AfterBlanks(line.substr(codeStart, codeEnd - codeStart));
    unsigned long code = 0;
    if (std::from_chars(codeText.data(), codeText.data() + codeText.size(), code).ec !=
        std::errc()) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(std::min(codeEnd + 1, line.size()));
    const std::size_t voltsStart = rest.find_first_not_of(kVoltsDelimiters);
    if (voltsStart == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view text = AfterBlanks(
        rest.substr(voltsStart, rest.find_first_of(kVoltsDelimiters, voltsStart) - voltsStart));
    float volts = 0.0f;
    if (std::from_chars(text.data(), text.data() + text.size(), volts).ec != std::errc()) {
        return std::nullopt;
    }
    return LookupEntry{static_cast<std::uint8_t>(code & 0xFF), volts};
}

std::optional<std::uint8_t> CSVID2VoltageControl::NearestCode(LookupTable table, double volts)
{
    std::stable_sort(table.begin(), table.end(),
                     [](const LookupEntry& a, const LookupEntry& b) { return a.volts < b.volts; });
    if (table.empty() || !(volts >= table.front().volts)) {
        return std::nullopt;
    }
    const auto upper = std::lower_bound(
        table.begin(), table.end(), volts,
        [](const LookupEntry& entry, double request) { return entry.volts < request; });
    if (upper == table.end()) {
        return std::nullopt;
    }
    if (upper == table.begin()) {
        return upper->code;
    }
    const auto lower = std::prev(upper);
    return upper->volts - volts < volts - lower->volts ? upper->code : lower->code;
}

double CSVID2VoltageControl::VoltsOfWiper(double wiper) const
{
    const auto code = static_cast<std::uint8_t>(static_cast<std::uint32_t>(wiper) & 0xFF);
    for (const LookupEntry& entry : ReadMVDDLookupTable()) {
        if (entry.code == code) {
            return entry.volts;
        }
    }
    return 0.0;
}

bool CSVID2VoltageControl::GetVoltageList(std::uint32_t* list, std::uint32_t* count,
                                          std::uint32_t voltageId)
{
    if (voltageId == kRailMVDDC || voltageId == kRailMVDDQ) {
        return false;
    }
    for (std::uint32_t i = 0; i < kListEntries; ++i) {
        list[i] = static_cast<std::uint32_t>((i * kVoltsPerVid + kListBase) * 1000);
    }
    *count = kListEntries;
    return true;
}
