// Escapes to the display driver: through the escape module on systems that have one (version 6
// and later), else through a device context of the display device; and the multi-GPU escapes.
#include <array>
#include <cstring>
#include <iomanip>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/service_control.h"

namespace {

namespace display = pravik::platform::display;
namespace platform = pravik::platform;

constexpr std::uint32_t kMultiGpuRecordSize = 656;
constexpr std::uint32_t kAdapterIndexRecordSize = 48;

std::vector<std::uint8_t> Header(std::size_t size, std::uint32_t code)
{
    std::vector<std::uint8_t> record(size);
    platform::Put32(record, 0, display::kEscapeHeaderSize);
    platform::Put32(record, 4, code);
    return record;
}

std::vector<std::uint8_t> MultiGpuRecord()
{
    std::vector<std::uint8_t> record = Header(kMultiGpuRecordSize, display::kMultiGpu);
    platform::Put32(record, 16, display::kMultiGpuReplySize);
    platform::Put32(record, 20, 1);
    return record;
}

std::vector<std::uint8_t> AdapterIndexRecord(const sDriverIDInfo& target)
{
    std::vector<std::uint8_t> record = Header(kAdapterIndexRecordSize, display::kAdapterIndex);
    platform::Put32(record, 16, 32);
    platform::Put32(record, 20, 1);
    platform::Put32(record, 24, target.bn);
    platform::Put32(record, 28, target.dn);
    platform::Put32(record, 32, target.fn);
    return record;
}

void LogEscape(std::uint32_t code, std::uint32_t result)
{
    Debug() << "Escape 0x" << std::hex << std::uppercase << std::setfill('0') << std::setw(8)
            << code << " returned 0x" << std::setw(8) << result << std::dec << std::nouppercase
            << std::setfill(' ') << std::endl;
}

void SetName(sDriverIDInfo* record, const char* displayName)
{
    std::strncpy(record->name, displayName, sizeof record->name - 1);
    record->name[sizeof record->name - 1] = '\0';
    record->nameValid = 1;
}

// The entry of the reply lies inside it, whatever count the driver reported.
bool EntryInReply(int index)
{
    return index >= 0 &&
           display::kMultiGpuEntriesOffset +
                   display::kMultiGpuEntrySize * (static_cast<std::size_t>(index) + 1) <=
               display::kMultiGpuReplySize;
}

}  // namespace

void CEnvironmentWin32::FreeEscapeLibrary()
{
    if (m_hVistaDLL != platform::kNoModule) {
        platform::FreeModule(m_hVistaDLL);
    }
    m_hVistaDLL = platform::kNoModule;
    m_pExtEscape = nullptr;
}

void CEnvironmentWin32::LoadEscapeLibrary()
{
    FreeEscapeLibrary();
    m_bVista = platform::GetOsVersion().major >= 6;
    if (!m_bVista) {
        return;
    }
    m_hVistaDLL = platform::LoadModule(display::kEscapeLibrary32);
    if (m_hVistaDLL == platform::kNoModule) {
        m_hVistaDLL = platform::LoadModule(display::kEscapeLibrary64);
    }
    if (m_hVistaDLL != platform::kNoModule) {
        m_pExtEscape = reinterpret_cast<display::ExtendedEscapeFunction>(
            platform::FindModuleEntry(m_hVistaDLL, display::kExtendedEscapeEntry));
        if (m_pExtEscape == nullptr) {
            FreeEscapeLibrary();
            m_bVista = false;
        }
    }
    Debug() << "m_bVista = " << (m_bVista ? 1 : 0) << std::endl;
    Debug() << "m_hVistaDLL = 0x" << std::hex << m_hVistaDLL << std::dec << std::endl;
}

std::uint32_t CEnvironmentWin32::ExtEscapeAll(const sDriverIDInfo* target, std::uint32_t inSize,
                                              const void* in, std::uint32_t outSize, void* out)
{
    Debug() << "CEnvironmentWin32::ExtEscapeAll()" << std::endl;
    if (target == nullptr) {
        return 2;
    }
    std::vector<std::uint8_t> copy(static_cast<const std::uint8_t*>(in),
                                   static_cast<const std::uint8_t*>(in) + inSize);
    if (target->useIndex && copy.size() >= 12) {
        Debug() << "CEnvironmentWin32::ExtEscapeAll() - Using index " << target->index
                << " to address device..." << std::endl;
        const auto index = static_cast<std::uint32_t>(target->index);
        platform::Put32(copy, 0, 16);
        platform::Put32(copy, 8, 0x80000000u | ((index & 0x3Fu) << 20) | (index & 0xFC0FFFFFu));
    }
    int result = 2;
    if (m_bVista) {
        if (m_hVistaDLL != platform::kNoModule && target->nameValid) {
            Debug() << "CEnvironmentWin32::ExtEscapeAll() - Vista Escape call" << std::endl;
            const std::array<std::uint32_t, 3> location{target->bn, target->dn, target->fn};
            const display::EscapeParameters block{28, 1, location.data(), {0, 0, 0, 0}};
            if (target->locationValid) {
                Debug() << "CEnvironmentWin32::ExtEscapeAll() - Using extra parameters"
                        << std::endl;
            }
            result = m_pExtEscape(target->name, inSize, copy.data(), outSize, out,
                                  target->locationValid ? &block : nullptr);
        } else {
            Debug() << "No driver specified or DLL not loaded.  Can't make Vista Escape call"
                    << std::endl;
        }
    } else if (target->nameValid) {
        Debug() << "XP Escape call" << std::endl;
        result = platform::DisplayDeviceEscape(
            target->name, display::kDeviceContextEscape, copy,
            {static_cast<std::uint8_t*>(out), out == nullptr ? 0 : outSize});
    } else {
        Debug() << "No valid Device Name for XP Escape call" << std::endl;
    }
    return (static_cast<std::uint32_t>(result) & display::kEscapeResultMask) == 0 ? 0 : 1;
}

bool CEnvironmentWin32::DetectTandemax(const char* displayName)
{
    sDriverIDInfo record{};
    SetName(&record, displayName);
    Debug() << "CEnvironmentWin32::DetectTandemax()" << std::endl;
    const std::vector<std::uint8_t> request = MultiGpuRecord();
    std::vector<std::uint8_t> reply(display::kMultiGpuReplySize);
    const std::uint32_t result = ExtEscapeAll(&record, kMultiGpuRecordSize, request.data(),
                                              display::kMultiGpuReplySize, reply.data());
    LogEscape(display::kMultiGpu, result);
    if (result != 0 || platform::Get32(reply, display::kMultiGpuCountOffset) == 0) {
        return false;
    }
    Debug() << "CEnvironmentWin32::DetectTandemax() - Tandemax Detected" << std::endl;
    return true;
}

bool CEnvironmentWin32::GetTandemaxData(const char* displayName, int index, sDriverIDInfo* out)
{
    *out = sDriverIDInfo{};
    SetName(out, displayName);
    Debug() << "CEnvironmentWin32::GetTandemaxData()" << std::endl;
    const std::vector<std::uint8_t> request = MultiGpuRecord();
    std::vector<std::uint8_t> reply(display::kMultiGpuReplySize);
    std::uint32_t result = ExtEscapeAll(out, kMultiGpuRecordSize, request.data(),
                                        display::kMultiGpuReplySize, reply.data());
    LogEscape(display::kMultiGpu, result);
    const std::uint32_t secondaries = platform::Get32(reply, display::kMultiGpuCountOffset);
    if (result != 0 || secondaries == 0) {
        return false;
    }
    out->locationValid = 0;
    out->useIndex = 0;
    Debug() << "CEnvironmentWin32::GetTandemaxData() - ulNumOfSlave = " << secondaries << std::endl;
    if (index < 0 || static_cast<std::uint32_t>(index) > secondaries || !EntryInReply(index)) {
        return false;
    }
    const std::size_t entry = display::kMultiGpuEntriesOffset +
                              display::kMultiGpuEntrySize * static_cast<std::size_t>(index);
    out->bn = platform::Get32(reply, entry + display::kMultiGpuBusOffset);
    out->dn = platform::Get32(reply, entry + display::kMultiGpuDeviceOffset);
    out->fn = platform::Get32(reply, entry + display::kMultiGpuFunctionOffset);
    out->locationValid = 1;
    if (m_bVista) {
        out->index = index;
        out->useIndex = 1;
        return true;
    }
    Debug() << "Getting index to adapter in KW mode" << std::endl;
    const std::vector<std::uint8_t> indexRequest = AdapterIndexRecord(*out);
    std::vector<std::uint8_t> indexReply(display::kAdapterIndexReplySize);
    result = ExtEscapeAll(out, kAdapterIndexRecordSize, indexRequest.data(),
                          display::kAdapterIndexReplySize, indexReply.data());
    LogEscape(display::kAdapterIndex, result);
    if (result != 0 || (platform::Get32(indexReply, 4) & display::kAdapterIndexValid) == 0) {
        return false;
    }
    out->index = static_cast<std::int32_t>(platform::Get32(indexReply, 20));
    out->useIndex = 1;
    Debug() << "Index to adapter is: " << out->index << std::endl;
    return true;
}
