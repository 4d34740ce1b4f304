// What the environment asks of the display driver's library: which adapter a device is, the
// driver's copy of its power-state table, its ULPS state, and the driver's power-state calls.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/byte_fields.h"

namespace {

namespace display = pravik::platform::display;

constexpr std::size_t kNameCharacters = sizeof(sDriverIDInfo::name) - 1;

std::span<const std::uint8_t> RecordAt(const std::vector<std::uint8_t>& records, int i)
{
    return std::span(records).subspan(static_cast<std::size_t>(i) * display::kAdapterRecordSize,
                                      display::kAdapterRecordSize);
}

std::uint32_t Field(std::span<const std::uint8_t> record, std::size_t offset)
{
    return pravik::platform::Get32(record, offset);
}

bool Matches(std::span<const std::uint8_t> record, CGraphicsDevice* device)
{
    const std::uint8_t devfn = device->GetDevFn();
    return Field(record, display::kAdapterBusOffset) == device->GetBusNumber() &&
           Field(record, display::kAdapterDeviceOffset) == std::uint32_t{devfn} >> 3 &&
           Field(record, display::kAdapterFunctionOffset) == (devfn & 7u);
}

int AdapterIndexOf(std::span<const std::uint8_t> record)
{
    return static_cast<int>(Field(record, display::kAdapterIndexOffset));
}

// The record of the first adapter at the device's location, or nothing.
bool FindAdapter(const std::vector<std::uint8_t>& records, int count, CGraphicsDevice* device,
                 sDriverIDInfo* found)
{
    for (int i = 0; i < count; ++i) {
        Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - looping over "
                   "iNumberAdapters : i = "
                << i << std::endl;
        const std::span<const std::uint8_t> record = RecordAt(records, i);
        if (!Matches(record, device)) {
            continue;
        }
        const char* name =
            reinterpret_cast<const char*>(record.data() + display::kAdapterNameOffset);
        const std::size_t length = strnlen(name, kNameCharacters);
        std::memcpy(found->name, name, length);
        found->name[length] = '\0';
        found->nameValid = 1;
        found->index = AdapterIndexOf(record);
        found->useIndex = 1;
        found->locationValid = 1;
        found->bn = device->GetBusNumber();
        found->dn = device->GetDevFn() >> 3;
        found->fn = device->GetDevFn() & 7u;
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> CEnvironmentWin32::AdapterRecords(int* count)
{
    *count = 0;
    const int result = m_pYadx->GetNumberOfAdapters(count);
    Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - iNumberAdapters = "
            << *count << std::endl;
    if (*count <= 0 || result != 0) {
        return {};
    }
    std::vector<std::uint8_t> records(static_cast<std::size_t>(*count) *
                                      display::kAdapterRecordSize);
    Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - pre "
               "Yadx_Adapter_AdapterInfo_Get()"
            << std::endl;
    m_pYadx->AdapterInfoGet(records.data(), static_cast<int>(records.size()));
    Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - post "
               "Yadx_Adapter_AdapterInfo_Get()"
            << std::endl;
    return records;
}

bool CEnvironmentWin32::isDriverWattmodeControlSupported(CGraphicsDevice* device)
{
    const auto known = m_DriverIDMap.find(device->GetDeviceIndex());
    if (known != m_DriverIDMap.end()) {
        return known->second.tableValid != 0;
    }
    LoadEscapeLibrary();
    sDriverIDInfo record{};
    Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported()" << std::endl;
    Debug() << "pDevice BN = " << std::uint32_t{device->GetBusNumber()}
            << ", DN = " << std::uint32_t{device->GetDevFn()} << std::endl;
    int count = 0;
    const std::vector<std::uint8_t> records = AdapterRecords(&count);
    const bool detected = !records.empty() && FindAdapter(records, count, device, &record);
    Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - driverDetected = "
            << (detected ? 1 : 0) << std::endl;
    if (!detected || !ImportDriverTable(device, record)) {
        return false;
    }
    return m_DriverIDMap[device->GetDeviceIndex()].tableValid != 0;
}

// Reads the driver's table into the device's table; false (nothing stored) when the driver
// cannot give it, else the device's record is stored with tableValid telling the import.
bool CEnvironmentWin32::ImportDriverTable(CGraphicsDevice* device, const sDriverIDInfo& found)
{
    sDriverIDInfo record = found;
    std::uint32_t levels = 0;
    if (m_pYadx->GetNumWMStates(record.index, &levels) != 0) {
        Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - Yadx.GetNumWMStates() "
                   "call failed."
                << std::endl;
        return false;
    }
    Debug() << "Wattmode Performance Levels = " << std::dec << levels << std::endl;
    std::uint32_t size = 0;
    if (m_pYadx->GetWMTableSize(record.index, &size) != 0 || size > CYadxWrapper::kMaxWMTableSize) {
        Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - Yadx.GetWMTableSize() "
                   "call failed."
                << std::endl;
        return false;
    }
    Debug() << "Wattmode Table Size = " << std::dec << size << std::endl;
    std::vector<std::uint8_t> buffer(size);
    if (m_pYadx->GetWMTable(record.index, buffer.data(), size) != 0) {
        Debug() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - Yadx.GetWMTable() call "
                   "failed."
                << std::endl;
        return false;
    }
    try {
        CWattmodeTable* table =
            device->GetVBIOSImage() == nullptr ? nullptr : device->GetWattmodeTable();
        if (device->GetVBIOSImage() == nullptr) {
            Error() << "CEnvironmentWin32::isDriverWattmodeControlSupported() - cannot find valid "
                       "ROM image."
                    << std::endl;
        } else if (table == nullptr) {
            // Nothing to import into: the record is kept without a valid table.
        } else if (!table->ImportWattmodeTableBounded(buffer.data(), size)) {
            Error() << "CEnvironmentWin32::isDriverWattmodeControlSupported - "
                       "pWMTable->Initialize() failed"
                    << std::endl;
            table->Initialize();
        } else {
            Debug() << "Wattmode table brought in from the graphics driver's copy." << std::endl;
            LogTable(Debug(), *table);
            if (!table->IsTableValid()) {
                Error() << "Wattmode table not valid." << std::endl;
                table->Initialize();
            } else {
                record.tableValid = 1;
            }
        }
    } catch (...) {
        Debug() << "Failed to construct CWattmodeTable" << std::endl;
    }
    m_DriverIDMap[device->GetDeviceIndex()] = record;
    return true;
}

bool CEnvironmentWin32::isULPSEnabled(CGraphicsDevice* device)
{
    int count = 0;
    if (m_pYadx->GetNumberOfAdapters(&count) != 0 || count < 1) {
        Error() << "Error loading Yadx library or no GFX adapters found." << std::endl;
        return false;
    }
    const std::vector<std::uint8_t> records = AdapterRecords(&count);
    bool inUlps = false;
    for (int i = 0; i < count && !records.empty(); ++i) {
        const std::span<const std::uint8_t> record = RecordAt(records, i);
        int active = 0;
        if (m_pYadx->GetAdapterActive(AdapterIndexOf(record), &active) != 0) {
            Warning() << "CEnvironmentWin32::isULPSEnabled() - Yadx.GetAdapterActive() failed"
                      << std::endl;
            return false;
        }
        if (!Matches(record, device)) {
            continue;
        }
        int accessible = 0;
        if (m_pYadx->GetAccessibility(AdapterIndexOf(record), &accessible) != 0) {
            Debug() << "CEnvironmentWin32::isULPSEnabled() - Yadx.GetAccessibility() failed"
                    << std::endl;
            return false;
        }
        inUlps = accessible == 0;
    }
    return inUlps;
}

sDriverIDInfo CEnvironmentWin32::GetDriverIDInfo(CGraphicsDevice* device)
{
    try {
        return m_DriverIDMap[device->GetDeviceIndex()];
    } catch (...) {
        Error()
            << "CEnvironmentWin32::GetDriverIDInfo() - failed to retrieve sDriverIDInfo from map"
            << std::endl;
    }
    return sDriverIDInfo{};
}

int CEnvironmentWin32::GetAdapterIndex(CGraphicsDevice* device)
{
    try {
        return m_HandleMap[device->GetDeviceIndex()];
    } catch (...) {
        return 0;
    }
}

namespace {

// The device's record of the map, or null.
const sDriverIDInfo* Known(const std::map<std::uint32_t, sDriverIDInfo>& map,
                           CGraphicsDevice* device)
{
    const auto found = map.find(device->GetDeviceIndex());
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

bool CEnvironmentWin32::WriteWattmodeTable(CGraphicsDevice* device, const std::uint8_t* table,
                                           std::uint32_t size, std::uint32_t writeFlags)
{
    const sDriverIDInfo* record = Known(m_DriverIDMap, device);
    return record != nullptr && m_pYadx->WriteWattmodeTable(record->index, table, size, writeFlags);
}

bool CEnvironmentWin32::SetWMMode(CGraphicsDevice* device, std::uint32_t mode)
{
    const sDriverIDInfo* record = Known(m_DriverIDMap, device);
    return record != nullptr && m_pYadx->SetWMMode(record->index, mode) == 0;
}

bool CEnvironmentWin32::GetCurrentWMState(CGraphicsDevice* device, std::uint32_t* state)
{
    const sDriverIDInfo* record = Known(m_DriverIDMap, device);
    return record != nullptr && m_pYadx->GetCurrentWMState(record->index, state) == 0;
}

bool CEnvironmentWin32::RestartWattmode(CGraphicsDevice* device)
{
    const sDriverIDInfo* record = Known(m_DriverIDMap, device);
    return record != nullptr && m_pYadx->RestartWattmode(record->index);
}
