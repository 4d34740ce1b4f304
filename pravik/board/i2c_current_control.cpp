#include "pravik/board/i2c_current_control.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint8_t kCoreRegulator = 0xE0;
constexpr std::uint8_t kIORegulator = 0xE2;
constexpr std::uint8_t kDeviceIdRegister = 0x1A;
constexpr std::uint8_t kPhaseFormulaId = 7;
constexpr std::uint8_t kTelemetryId = 8;
constexpr std::uint8_t kSecondTelemetryId = 10;

constexpr std::array<double, 8> kSenseFactors = {24, 36, 32, 28, 26, 38, 34, 30};
constexpr std::uint32_t kLimitOfB = 44;
constexpr double kPhaseFactor = 21.917;
constexpr double kIOScaleOfLowSenseAsics = 1.27;
constexpr double kScale = 1.32;
constexpr std::array<const char*, 4> kLowSenseAsics = {"ORLIN", "PASHEL", "CASTREL", "HURNLEY"};
constexpr std::size_t kIdentityLength = 15;

const char kGetCurrent[] = "CI2CCurrentControl::GetCurrent() - ";

bool IsIOSource(std::uint32_t source)
{
    return source == CCurrentControl::kVDDCI || source == CCurrentControl::kVDDCISecondChannel;
}

}  // namespace

struct CI2CCurrentControl::BoardIdentity {
    std::string boardName = "UNKNOWN";
    std::string asicType = "UNKNOWN";
};

CI2CCurrentControl::CI2CCurrentControl(CGraphicsDevice* device)
    : CCurrentControl(device), m_pI2C(device->GetI2CControl())
{
    if (m_pI2C == nullptr) {
        return;
    }
    DetectAt(kCoreRegulator);
    DetectAt(kIORegulator);
}

void CI2CCurrentControl::DetectAt(std::uint8_t address)
{
    for (std::uint32_t line : m_pI2C->GetI2CLines()) {
        m_pI2C->SetDDCLine(line);
        std::array<std::uint8_t, 2> pointer = {address, kDeviceIdRegister};
        std::uint8_t id = 0;
        I2CResult written = 0;
        I2CResult read = 0;
        if (!m_pI2C->SetData(2, pointer.data(), kI2CWholeTransaction, &written) ||
            !m_pI2C->GetData(address | 1u, 1, &id, kI2CWholeTransaction, &read)) {
            continue;
        }
        bool* flag = id == kPhaseFormulaId      ? &m_HasCurrentDeviceType[7]
                     : id == kTelemetryId       ? &m_HasCurrentDeviceType[8]
                     : id == kSecondTelemetryId ? &m_HasCurrentDeviceType[9]
                                                : nullptr;
        if (flag != nullptr) {
            *flag = true;
            m_bSupported = true;
            m_RegulatorLine = line;
            return;
        }
    }
}

double CI2CCurrentControl::GetCurrent(std::uint32_t source)
{
    if (IsIOSource(source) && !VDDCIGuardPasses(source)) {
        return 0.0;
    }
    const BoardIdentity identity = ReadBoardIdentity();
    const bool lowSense = std::find(kLowSenseAsics.begin(), kLowSenseAsics.end(),
                                    identity.asicType) != kLowSenseAsics.end();
    const double scale = IsIOSource(source) && lowSense ? kIOScaleOfLowSenseAsics : kScale;
    if (!m_bSupported) {
        return 0.0;
    }
    m_pI2C->SetDDCLine(m_RegulatorLine);
    std::optional<double> current;
    if (m_HasCurrentDeviceType[7]) {
        current = PhaseCurrent();
    } else {
        current = TelemetryCurrent(source, scale);
        const std::string& name = identity.boardName;
        if (current && name != kExemptBoardName &&
            name.compare(0, kCorrectedBoardCodeLength, kExemptBoardName,
                         kCorrectedBoardCodeLength) == 0) {
            *current = IsIOSource(source) ? *current * 0.9535 - 0.5073 : *current * 0.791;
        }
    }
    return current.value_or(0.0);
}

bool CI2CCurrentControl::VDDCIGuardPasses(std::uint32_t source)
{
    CVoltageControl* voltage = m_pDevice->GetVoltageControl();
    if (voltage == nullptr) {
        Error() << kGetCurrent << "src_id = " << source
                << ", cannot determine support for VDDCI control." << std::endl;
        return false;
    }
    if (!voltage->VDDCISupported) {
        Error() << kGetCurrent << "src_id = " << source << ", VDDCI control is not supported."
                << std::endl;
        return false;
    }
    return true;
}

CI2CCurrentControl::BoardIdentity CI2CCurrentControl::ReadBoardIdentity()
{
    BoardIdentity identity;
    if (CBoardIDControl* board = m_pDevice->GetBoardIDControl()) {
        identity.boardName = board->GetBoardName().substr(0, kIdentityLength);
        identity.asicType = board->GetASICType().substr(0, kIdentityLength);
    }
    return identity;
}

std::optional<double> CI2CCurrentControl::PhaseCurrent()
{
    std::array<std::optional<std::uint8_t>, 5> values;
    const std::array<std::uint8_t, 5> registers = {0x14, 0x15, 0x11, 0x12, 0x18};
    for (std::size_t i = 0; i < registers.size(); ++i) {
        values[i] = ReadSeparately(kCoreRegulator, registers[i]);
    }
    if (std::any_of(values.begin(), values.end(), [](const auto& value) { return !value; })) {
        Error() << kGetCurrent << "the regulator's phase registers could not be read." << std::endl;
        return std::nullopt;
    }
    const std::uint32_t a = *values[1] >> 1;
    const std::uint32_t b = std::min<std::uint32_t>(*values[3] >> 1, kLimitOfB);
    const std::uint32_t c = *values[4] >> 5;
    if (a == 0) {
        Error() << kGetCurrent << "the regulator's phase divisor reads 0." << std::endl;
        return std::nullopt;
    }
    return static_cast<double>(b) / a * c * kPhaseFactor;
}

std::optional<double> CI2CCurrentControl::TelemetryCurrent(std::uint32_t source, double scale)
{
    const std::uint8_t address = IsIOSource(source) ? kIORegulator : kCoreRegulator;
    std::optional<std::uint8_t> raw = 0;
    if (source == kVDDC || source == kVDDCI) {
        raw = ReadSeparately(address, 0x1E);
    } else if (source == kVDDCSecondChannel || source == kVDDCISecondChannel) {
        raw = ReadCombined(address, 0x1F);
    }
    const std::optional<std::uint8_t> r4 = ReadSeparately(address, 0x04);
    const std::optional<std::uint8_t> r5 = ReadSeparately(address, 0x05);
    const std::optional<std::uint8_t> gain = ReadSeparately(address, 0x0E);
    if (!raw || !r4 || !r5 || !gain) {
        Error() << kGetCurrent << "src_id = " << source
                << ", the regulator's telemetry could not be read." << std::endl;
        return std::nullopt;
    }
    const double sense = kSenseFactors[(*r5 & 1u) * 4 + (*r4 >> 6)];
    return (*raw & 0x7F) / 124.0 * sense * *gain * scale;
}

std::optional<std::uint8_t> CI2CCurrentControl::ReadSeparately(std::uint8_t address,
                                                               std::uint8_t reg)
{
    std::array<std::uint8_t, 2> pointer = {address, reg};
    std::uint8_t value = 0;
    I2CResult written = 0;
    I2CResult read = 0;
    I2CResult freed = 0;
    m_pI2C->SetData(2, pointer.data(), kI2CWholeTransaction, &written);
    m_pI2C->FreeBus(&freed);
    m_pI2C->GetData(address | 1u, 1, &value, kI2CWholeTransaction, &read);
    m_pI2C->FreeBus(&freed);
    return (written | read) == 0 ? std::optional<std::uint8_t>(value) : std::nullopt;
}

std::optional<std::uint8_t> CI2CCurrentControl::ReadCombined(std::uint8_t address, std::uint8_t reg)
{
    std::uint8_t value = 0;
    I2CResult status = 0;
    return m_pI2C->ReadRegister(address, reg, &value, 1, 0, &status) && status == 0
               ? std::optional<std::uint8_t>(value)
               : std::nullopt;
}
