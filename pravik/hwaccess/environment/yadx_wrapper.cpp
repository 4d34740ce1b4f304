#include "pravik/hwaccess/environment/yadx_wrapper.h"

#include <cstdlib>
#include <cstring>
#include <span>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/platform/byte_fields.h"

namespace {

namespace display = pravik::platform::display;
namespace platform = pravik::platform;

constexpr int kNotReady = -2;
// A record the request's 32-bit sizes cannot describe is never sent.
constexpr int kRecordTooLarge = -1;
constexpr std::uint32_t kRecordLimit = 0x1000000;
constexpr std::uint32_t kRestartSleepMs = 100;

void* Allocate(int bytes)
{
    return bytes < 0 ? nullptr : std::malloc(static_cast<std::size_t>(bytes));
}

// A record of the header and the payload words; the reply area is added by the send.
std::vector<std::uint8_t> Record(std::uint32_t declaredSize, std::uint32_t code,
                                 std::initializer_list<std::uint32_t> words)
{
    std::vector<std::uint8_t> record(display::kEscapeHeaderSize + 4 * words.size());
    platform::Put32(record, 0, declaredSize);
    platform::Put32(record, 4, code);
    std::size_t offset = display::kEscapeHeaderSize;
    for (const std::uint32_t word : words) {
        platform::Put32(record, offset, word);
        offset += 4;
    }
    return record;
}

std::uint32_t Size(const std::vector<std::uint8_t>& record)
{
    return static_cast<std::uint32_t>(record.size());
}

template <typename Function>
void BindEntry(platform::ModuleHandle module, const char* name, Function& entry, bool& missing)
{
    entry = reinterpret_cast<Function>(platform::FindModuleEntry(module, name));
    missing = missing || entry == nullptr;
}

}  // namespace

CYadxWrapper::CYadxWrapper()
{
    if (!platform::DisplayModulesPresent()) {
        Debug() << "CYadxWrapper::CYadxWrapper() - no display library on this system, not loaded."
                << std::endl;
        return;
    }
    m_hModule = platform::LoadModule(display::kLibraryPrimary);
    if (m_hModule == platform::kNoModule) {
        m_hModule = platform::LoadModule(display::kLibrarySecondary);
    }
    if (m_hModule == platform::kNoModule) {
        Warning() << "CYadxWrapper::CYadxWrapper() - LoadLibrary() failed" << std::endl;
        return;
    }
    Bind();
}

void CYadxWrapper::Bind()
{
    bool missing = false;
    BindEntry(m_hModule, display::kCreateEntry, m_pCreate, missing);
    BindEntry(m_hModule, display::kAdapterCountEntry, m_pAdapterCount, missing);
    BindEntry(m_hModule, display::kAdapterInfoEntry, m_pAdapterInfo, missing);
    BindEntry(m_hModule, display::kActiveEntry, m_pActive, missing);
    BindEntry(m_hModule, display::kAncillaryEntry, m_pAncillaryDevices, missing);
    BindEntry(m_hModule, display::kDestroyEntry, m_pDestroy, missing);
    BindEntry(m_hModule, display::kSendEntry, m_pSend, missing);
    BindEntry(m_hModule, display::kAccessibilityEntry, m_pAccessibility, missing);
    BindEntry(m_hModule, display::kModeSwitchEntry, m_pModeSwitch, missing);
    if (missing) {
        Warning() << "CYadxWrapper::CYadxWrapper() - GetProcAddress() returned NULL" << std::endl;
        return;
    }
    if (m_pCreate(&Allocate, 1) == 0) {
        m_bReady = true;
    } else {
        Warning() << "CYadxWrapper::CYadxWrapper() - Yadx_Main_Control_Create() failed!"
                  << std::endl;
    }
}

CYadxWrapper::~CYadxWrapper()
{
    if (m_bReady) {
        m_pDestroy();
    }
    if (m_hModule != platform::kNoModule) {
        platform::FreeModule(m_hModule);
    }
    m_bReady = false;
}

int CYadxWrapper::GetNumberOfAdapters(int* count)
{
    Debug() << "CYadxWrapper::GetNumberOfAdapters() - called." << std::endl;
    return m_bReady ? m_pAdapterCount(count) : kNotReady;
}

int CYadxWrapper::AdapterInfoGet(void* records, int byteSize)
{
    Debug() << "CYadxWrapper::AdapterInfoGet() - called." << std::endl;
    return m_bReady ? m_pAdapterInfo(records, byteSize) : kNotReady;
}

int CYadxWrapper::GetAdapterActive(int adapter, int* active)
{
    Debug() << "CYadxWrapper::GetAdapterActive() - called." << std::endl;
    return m_bReady ? m_pActive(adapter, active) : kNotReady;
}

int CYadxWrapper::GetAccessibility(int adapter, int* accessible)
{
    Debug() << "CYadxWrapper::GetAccessibility() - called." << std::endl;
    return m_bReady ? m_pAccessibility(adapter, accessible) : kNotReady;
}

int CYadxWrapper::Send(int adapter, std::vector<std::uint8_t>& record, std::uint32_t inputSize,
                       std::uint32_t replySize)
{
    record.resize(std::size_t{inputSize} + replySize);
    display::SendRequest request{adapter,
                                 inputSize,
                                 record.data(),
                                 replySize,
                                 replySize == 0 ? nullptr : record.data() + inputSize,
                                 1,
                                 0};
    return m_pSend(&request);
}

int CYadxWrapper::PowerStateInfo(int adapter, std::uint32_t which, std::uint32_t* value)
{
    std::vector<std::uint8_t> record = Record(24, display::kPowerStateInfo, {8, which});
    const int result = Send(adapter, record, Size(record), 8);
    *value = result == 0 ? platform::Get32(std::span(record).subspan(24), 4) : 0;
    return result;
}

int CYadxWrapper::GetNumWMStates(int adapter, std::uint32_t* count)
{
    const int result =
        m_bReady ? PowerStateInfo(adapter, display::kPowerStateLevels, count) : kNotReady;
    Debug() << "CYadxWrapper::GetNumWMStates() - returned: " << result << std::endl;
    return result;
}

int CYadxWrapper::GetWMTableSize(int adapter, std::uint32_t* size)
{
    const int result =
        m_bReady ? PowerStateInfo(adapter, display::kPowerStateTableSize, size) : kNotReady;
    Debug() << "CYadxWrapper::GetWMTableSize() - returned: " << result << std::endl;
    return result;
}

int CYadxWrapper::GetWMTable(int adapter, std::uint8_t* buffer, std::uint32_t size)
{
    int result = kNotReady;
    if (m_bReady) {
        result = kRecordTooLarge;
        std::vector<std::uint8_t> record = Record(32, display::kPowerStateTable, {});
        if (size <= kRecordLimit) {
            result = Send(adapter, record, Size(record), size + 16);
        }
        if (size != 0 && result == 0) {
            std::memcpy(buffer, record.data() + display::kEscapeHeaderSize + 12, size);
        } else if (size != 0) {
            std::memset(buffer, 0, size);
        }
    }
    Debug() << "CYadxWrapper::GetWMTable() - returned: " << result << std::endl;
    return result;
}

int CYadxWrapper::GetCurrentWMState(int adapter, std::uint32_t* state)
{
    int result = kNotReady;
    if (m_bReady) {
        std::vector<std::uint8_t> record = Record(16, display::kCurrentPowerState, {});
        result = Send(adapter, record, Size(record), 12);
        if (result == 0) {
            *state = platform::Get32(std::span(record).subspan(display::kEscapeHeaderSize), 8);
        }
    }
    Debug() << "CYadxWrapper::GetCurrentWMState() - returned: " << result << std::endl;
    return result;
}

bool CYadxWrapper::WriteWattmodeTable(int adapter, const std::uint8_t* table, std::uint32_t size,
                                      std::uint32_t writeFlags)
{
    bool sent = false;
    if (m_bReady && size <= kRecordLimit) {
        std::vector<std::uint8_t> record =
            Record(size + 32, display::kWritePowerStateTable, {size + 15, writeFlags, size});
        const std::size_t payload = record.size();
        record.resize(payload + size + 4);
        if (size != 0) {
            std::memcpy(record.data() + payload, table, size);
        }
        sent = Send(adapter, record, Size(record), 0) == 0;
    }
    Debug() << "CYadxWrapper::WriteWattmodeTable() -  returned: " << (sent ? 1 : 0) << std::endl;
    if (sent) {
        m_pModeSwitch(adapter);
    }
    return sent;
}

int CYadxWrapper::SetWMMode(int adapter, std::uint32_t mode)
{
    int result = kNotReady;
    if (m_bReady) {
        std::vector<std::uint8_t> record =
            Record(28, display::kSetPowerStateMode, {12, mode + 1, 0});
        result = Send(adapter, record, Size(record), 0);
    }
    Debug() << "CYadxWrapper::SetWMMode() - returned: " << result << std::endl;
    return result;
}

bool CYadxWrapper::RestartWattmode(int adapter)
{
    bool restarted = false;
    if (m_bReady) {
        CEnvironment* environment = pravik::toolroot::Environment();
        environment->Sleep(kRestartSleepMs);
        std::vector<std::uint8_t> record =
            Record(28, display::kRestartPowerStates, {12, display::kRestartOperation, 0});
        restarted = Send(adapter, record, Size(record), 0) == 0;
        environment->Sleep(kRestartSleepMs);
    }
    Debug() << "CYadxWrapper::RestartWattmode() - returned: " << (restarted ? 1 : 0) << std::endl;
    return restarted;
}
