// The ROS types of a ring-oscillator capture: their configurations and enable counts.
#include "pravik/regdb/ro_capture_control.h"

#include "pravik/base/log_streams.h"

namespace {

// The configuration table covers the positions 0 to 19.
constexpr std::uint32_t kLastConfiguredPosition = 19;
constexpr std::uint32_t kLastTwoChoicePosition = 16;
constexpr std::uint32_t kMorvaneSensors[] = {30, 31, 32, 33};

std::uint32_t ConfigCountAt(std::uint32_t position)
{
    if (position == 0) {
        return 32;
    }
    return position <= kLastTwoChoicePosition ? 2 : 1;
}

void OutOfRange(const char* operation, std::uint32_t position)
{
    Error() << "CROCaptureControl::" << operation << "() - index = " << std::dec << position
            << " out of range" << std::endl;
}

}  // namespace

CROCaptureControl::CROCaptureControl(CGraphicsDevice* device)
    : CROCaptureControl(
          device, {"CROCaptureControl", "tss0,tss1,tss2,tss3", kMorvaneSensors, 0, false, false})
{
}

CROCaptureControl::CROCaptureControl(CGraphicsDevice* device, const ChipLayout& layout)
    : CDeviceControl(device), m_layout(layout)
{
}

CROCaptureControl::~CROCaptureControl() = default;

bool CROCaptureControl::CheckTypePosition(std::uint32_t position, const char* operation)
{
    Initialize();
    if (position >= m_rosTypes.size()) {
        OutOfRange(operation, position);
        return false;
    }
    return true;
}

bool CROCaptureControl::CheckConfiguredPosition(std::uint32_t position, const char* operation)
{
    if (position > kLastConfiguredPosition) {
        OutOfRange(operation, position);
        return false;
    }
    return CheckTypePosition(position, operation);
}

std::uint32_t CROCaptureControl::GetROSTypeCount()
{
    Initialize();
    return static_cast<std::uint32_t>(m_rosTypes.size());
}

bool CROCaptureControl::GetROSTypeInfo(std::uint32_t position, std::int32_t* id, std::string& name)
{
    Initialize();
    if (position >= m_rosTypes.size()) {
        return false;
    }
    *id = m_rosTypes[position].id;
    name = m_rosTypes[position].name;
    return true;
}

bool CROCaptureControl::GetROSInstanceConfigCount(std::uint32_t position, std::uint32_t* count)
{
    *count = 0;
    if (position > kLastConfiguredPosition) {
        OutOfRange("GetROSInstanceConfigCount", position);
        return false;
    }
    *count = ConfigCountAt(position);
    return true;
}

bool CROCaptureControl::GetROSInstanceConfigName(std::uint32_t position, std::uint32_t configId,
                                                 std::string& name)
{
    name = "Invalid";
    if (position > kLastConfiguredPosition) {
        OutOfRange("GetROSInstanceConfigName", position);
        return false;
    }
    if (configId >= ConfigCountAt(position)) {
        Error() << "CROCaptureControl::GetROSInstanceConfigName() - config_id of " << std::dec
                << configId << " at index = " << position << " out of range" << std::endl;
        return false;
    }
    if (position == 0) {
        name = std::to_string(configId);
    } else {
        name = position <= kLastTwoChoicePosition ? std::to_string(configId) + "xxxx" : "xxxxx";
    }
    return true;
}

bool CROCaptureControl::GetROSInstanceConfig(std::uint32_t position, std::uint32_t* configId,
                                             std::uint32_t* derived)
{
    *configId = 0;
    *derived = 0;
    if (!CheckConfiguredPosition(position, "GetROSInstanceConfig")) {
        return false;
    }
    *configId = m_rosTypes[position].config_id;
    if (position == 0) {
        *derived = 2 * *configId + 2;
    } else if (position <= kLastTwoChoicePosition) {
        *derived = (*configId + 1) * 32;
    }
    return true;
}

bool CROCaptureControl::SetROSInstanceConfig(std::uint32_t position, std::uint32_t configId)
{
    if (!CheckConfiguredPosition(position, "SetROSInstanceConfig")) {
        return false;
    }
    if (configId >= ConfigCountAt(position)) {
        Error() << "CROCaptureControl::SetROSInstanceConfig() - config_id of " << std::dec
                << configId << " at index = " << position << " out of range" << std::endl;
        return false;
    }
    m_rosTypes[position].config_id = configId;
    return true;
}

bool CROCaptureControl::GetROSInstanceEnableCount(std::uint32_t position, std::uint32_t* enCount,
                                                  std::uint32_t* minimum, std::uint32_t* maximum)
{
    *enCount = 2;
    if (!CheckTypePosition(position, "GetROSInstanceEnableCount")) {
        return false;
    }
    const ROSType& type = m_rosTypes[position];
    *enCount = type.en_count;
    *minimum = type.en_count_min;
    *maximum = type.en_count_max;
    return true;
}

bool CROCaptureControl::SetROSInstanceEnableCount(std::uint32_t position, std::uint32_t enCount)
{
    if (!CheckTypePosition(position, "SetROSInstanceEnableCount")) {
        return false;
    }
    ROSType& type = m_rosTypes[position];
    if (enCount < type.en_count_min || enCount > type.en_count_max) {
        Error() << "CROCaptureControl::SetROSInstanceEnableCount() - en_count = " << std::dec
                << enCount << " out of range" << std::endl;
        return false;
    }
    type.en_count = enCount;
    return true;
}

bool CROCaptureControl::EnableROSType(std::uint32_t position, bool enabled)
{
    if (!CheckTypePosition(position, "EnableROSType")) {
        return false;
    }
    m_rosTypes[position].enabled = enabled;
    return true;
}

bool CROCaptureControl::SetOutputDirectory(const std::string& directory)
{
    m_outputDirectory = directory;
    return true;
}

void CROCaptureControl::CaptureFormat(bool raw)
{
    m_frequencyFormat = !raw;
}
