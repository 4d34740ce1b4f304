// What the environment reports of the system itself: processors, memory, mainboard,
// operating system and display modes, from the platform's system facts.
#include <string>
#include <vector>

#include "pravik/base/text_copy.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/system_info.h"

namespace {

using Record = std::vector<std::string>;

constexpr const char* kRecordSeparator = "; ";

// The records as one text: records apart by "; ", the properties of a record by the
// separator; empty properties are left out.
std::string JoinRecords(const std::vector<Record>& records, char separator)
{
    std::string text;
    for (const Record& record : records) {
        std::string joined;
        for (const std::string& property : record) {
            if (!property.empty()) {
                joined += (joined.empty() ? "" : std::string(1, separator)) + property;
            }
        }
        if (!joined.empty()) {
            text += (text.empty() ? "" : kRecordSeparator) + joined;
        }
    }
    return text;
}

std::vector<Record> OnePropertyEach(const std::vector<std::string>& values)
{
    std::vector<Record> records;
    for (const std::string& value : values) {
        records.push_back({value});
    }
    return records;
}

// A system that reports nothing of the kind leaves the buffer untouched.
bool WriteRecords(const std::vector<Record>& records, char separator, char* buffer,
                  std::uint32_t size)
{
    const std::string text = JoinRecords(records, separator);
    return !text.empty() && pravik::CopyTextToBuffer(text, buffer, size);
}

}  // namespace

bool CEnvironmentWin32::GetProcessorName(char* buffer, std::uint32_t size)
{
    return WriteRecords(OnePropertyEach(pravik::platform::ReadSystemInfo().processors), ' ', buffer,
                        size);
}

bool CEnvironmentWin32::GetPhysicalMemoryMB(std::uint32_t* megabytes)
{
    const std::optional<std::uint64_t> bytes = pravik::platform::ReadSystemInfo().memoryBytes;
    if (!bytes || megabytes == nullptr) {
        return false;
    }
    *megabytes = static_cast<std::uint32_t>(*bytes >> 20);
    return true;
}

bool CEnvironmentWin32::GetMemoryPartNumber(char* buffer, std::uint32_t size)
{
    return WriteRecords(OnePropertyEach(pravik::platform::ReadSystemInfo().memoryParts), ' ',
                        buffer, size);
}

bool CEnvironmentWin32::GetMotherboardName(char* buffer, std::uint32_t size)
{
    const pravik::platform::SystemInfo info = pravik::platform::ReadSystemInfo();
    return WriteRecords({{info.boardMaker, info.boardName}}, ' ', buffer, size);
}

bool CEnvironmentWin32::GetOSName(char* buffer, std::uint32_t size)
{
    return WriteRecords({{pravik::platform::ReadSystemInfo().osName}}, ' ', buffer, size);
}

// Bits per pixel first: 32x1920x1080.
bool CEnvironmentWin32::GetDisplayMode(char* buffer, std::uint32_t size)
{
    std::vector<Record> records;
    for (const pravik::platform::DisplayMode& mode :
         pravik::platform::ReadSystemInfo().displayModes) {
        records.push_back({std::to_string(mode.bitsPerPixel), std::to_string(mode.width),
                           std::to_string(mode.height)});
    }
    return WriteRecords(records, 'x', buffer, size);
}
