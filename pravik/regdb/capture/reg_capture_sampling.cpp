// Capture sampling: the value of every capture item, the one-time and the periodic samples.
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <span>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr std::uint32_t kMemoryMapped = 1;
constexpr std::uint32_t kPcieIndirect = 2;
constexpr std::uint32_t kConfiguration = 6;
constexpr std::uint32_t kClockGating = 9;
constexpr std::uint32_t kMaxSampleTries = 3;
// Sensor of TSS0; TSS1 to TSS4 follow it, TSS_CURRENT is the one before.
constexpr std::uint32_t kFirstThermalSensor = 30;
constexpr std::uint32_t kCurrentThermalSensor = 29;
constexpr std::uint32_t kLinkWidthStatus = 5;
constexpr std::uint32_t kLinkSpeedStatus = 6;

// The memory-mapped index/data pair (dword indices) of an indirect space kind.
struct IndirectPair {
    std::uint32_t kind;
    std::uint32_t index;
    std::uint32_t data;
};

constexpr IndirectPair kIndirectPairs[] = {
    {3, 14, 15}, {4, 64, 65}, {5, 0xA91, 0xA92}, {7, 2, 3}, {8, 4, 5}, {10, 0x3D28, 0x3D29},
};

// The clock-gating space of the Gorvale-family and Varrow devices, and of the others.
constexpr IndirectPair kNewerClockGating{kClockGating, 0x82, 0x83};
constexpr std::uint32_t kNewerClockGatingBase = 0xC0030000;
constexpr IndirectPair kClockGatingPair{kClockGating, 0x23E, 0x23F};

// How many items from the first on are memory-mapped registers of consecutive dword indices.
std::uint32_t RegisterRunLength(std::span<const CaptureItemDef> items)
{
    std::uint32_t run = 0;
    for (const CaptureItemDef& item : items) {
        if (item.id != kRegisterItem || item.space != kMemoryMapped ||
            item.offset / 4 != items[0].offset / 4 + run || run == UINT32_MAX) {
            break;
        }
        ++run;
    }
    return run;
}

// Reads the run of registers that starts the items in one burst of the device into values: how
// many it read. None while the Debug stream writes, which has a line before every read.
std::uint32_t ReadRegisterBurst(CGraphicsDevice& device, std::span<const CaptureItemDef> items,
                                std::uint32_t* values)
{
    if (Debug()) {
        return 0;
    }
    const std::uint32_t run = RegisterRunLength(items);
    return run == 0 ? 0 : device.MMRegReadMany(items[0].offset / 4, values, run);
}

// The start of an Error line of GetGPUInfo.
std::ostream& GpuInfoError()
{
    return Error() << "CRegCaptureControl::GetGPUInfo - ";
}

}  // namespace

std::uint32_t CRegCaptureControl::ReadRegister(std::uint32_t spaceKind, std::uint32_t offset)
{
    // One line for every register of every sample: formatted only when the Debug stream writes.
    if (auto debug = Debug()) {
        debug << "CRegCaptureControl::ReadRegister() - Reading register. space ID = " << std::dec
              << spaceKind << " at 0x" << std::hex << offset << std::dec << std::endl;
    }
    const auto throughPair = [this](const IndirectPair& pair, std::uint32_t address) {
        m_pDevice->MMRegWrite32(pair.index, address);
        return m_pDevice->MMRegRead32(pair.data);
    };
    switch (spaceKind) {
        case kMemoryMapped:
            return m_pDevice->MMRegRead32(offset / 4);
        case kPcieIndirect:
            return m_pDevice->ReadPCIEReg32(offset);
        case kConfiguration:
            return m_pDevice->ReadPCIReg32(offset);
        case kClockGating:
            if (pravik::IsGorvaleFamilyDevice(m_pDevice) || pravik::IsVarrowDevice(m_pDevice)) {
                return throughPair(kNewerClockGating, offset + kNewerClockGatingBase);
            }
            return throughPair(kClockGatingPair, offset);
        default:
            break;
    }
    for (const IndirectPair& pair : kIndirectPairs) {
        if (pair.kind == spaceKind) {
            return throughPair(pair, offset);
        }
    }
    Error() << "CRegCaptureControl::ReadRegister() - Unrecognized/unsupported reigster space ID = "
            << std::dec << spaceKind << std::endl;
    return kCaptureFailureValue;
}

bool CRegCaptureControl::GetGPUInfo(const CaptureItemDef& item, std::uint32_t* value)
{
    bool ok = true;
    *value = GpuInfoValue(item, ok);
    if (!ok) {
        *value = kCaptureFailureValue;
    }
    return ok;
}

std::uint32_t CRegCaptureControl::GpuInfoValue(const CaptureItemDef& item, bool& ok)
{
    switch (item.id) {
        case kGpuInfoSCLK:
        case kGpuInfoMCLK: {
            CClockControl* clock = m_pDevice->GetClockControl();
            std::uint32_t clockValue = 0;
            if (clock == nullptr) {
                GpuInfoError() << "pClockControl not available" << std::endl;
            } else if (!(item.id == kGpuInfoSCLK ? clock->GetSCLK(&clockValue)
                                                 : clock->GetMCLK(&clockValue))) {
                GpuInfoError() << (item.id == kGpuInfoSCLK ? "GetSCLK()" : "GetMCLK()")
                               << " returned false" << std::endl;
            } else {
                return clockValue / 100;
            }
            break;
        }
        case kGpuInfoDpmState:
            return CurrentDpmLevel().value_or(0);
        case kGpuInfoTSSCurrent:
            return ThermalValue(kCurrentThermalSensor, ok);
        case kGpuInfoSimdEnabled:
            return SimdCount(ok);
        case kGpuInfoPcieLinkWidth:
            return PcieStatus(kLinkWidthStatus, "width", ok);
        case kGpuInfoPcieLinkSpeed:
            return PcieStatus(kLinkSpeedStatus, "speed", ok);
        case kGpuInfoSimdInactive:
            return kCaptureFailureValue;
        default:
            if (item.id >= kGpuInfoTSS0 && item.id <= kGpuInfoTSS4) {
                return ThermalValue(kFirstThermalSensor + item.id - kGpuInfoTSS0, ok);
            }
            GpuInfoError() << "unrecognized ID = " << item.id << std::endl;
            break;
    }
    ok = false;
    return kCaptureFailureValue;
}

std::uint32_t CRegCaptureControl::ThermalValue(std::uint32_t sensorId, bool& ok)
{
    CThermalControl* thermal = m_pDevice->GetThermalControl();
    ok = false;
    if (thermal == nullptr) {
        GpuInfoError() << "thermal control does not exist on the target device" << std::endl;
        return kCaptureFailureValue;
    }
    if (!thermal->QueryThermalSensor(sensorId)) {
        GpuInfoError() << "thermal sensor id = " << sensorId
                       << " not supported on the target device." << std::endl;
        return kCaptureFailureValue;
    }
    const double degrees = std::trunc(thermal->GetThermalSensorReading(sensorId));
    if (!(std::abs(degrees) <= std::numeric_limits<std::int32_t>::max())) {
        GpuInfoError() << "thermal sensor id = " << sensorId << " gave no temperature : " << degrees
                       << std::endl;
        return kCaptureFailureValue;
    }
    ok = true;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(degrees));
}

std::uint32_t CRegCaptureControl::SimdCount(bool& ok)
{
    CHWIDControl* hwid = m_pDevice->GetHWIDControl();
    std::uint32_t count = 0;
    ok = false;
    if (hwid == nullptr) {
        GpuInfoError() << "pHWIDControl not available on the target device. Check input files."
                       << std::endl;
        return kCaptureFailureValue;
    }
    if (hwid->GetCUCount(&count)) {
        ok = true;
        return count;
    }
    Warning() << "CRegCaptureControl::GetGPUInfo - Using obselete function GetSIMDCount()."
              << std::endl;
    ok = hwid->GetSIMDCount(&count);
    if (!ok) {
        GpuInfoError() << "pHWIDControl->GetSIMDCount() failed to return CU/SIMD count"
                       << std::endl;
    }
    return count;
}

std::uint32_t CRegCaptureControl::PcieStatus(std::uint32_t selector, const char* what, bool& ok)
{
    CPCIEControl* pcie = m_pDevice->GetPCIEControl();
    std::uint32_t status = 0;
    ok = false;
    if (pcie == nullptr) {
        GpuInfoError() << "pPCIEControl not available on the target device. Check input files."
                       << std::endl;
    } else if (!pcie->GetDebugStatus(selector, &status)) {
        GpuInfoError() << "pPCIEControl->PCIEGetStatus() failed to return PCIE link " << what
                       << std::endl;
    } else {
        ok = true;
    }
    return status;
}

std::optional<std::uint32_t> CRegCaptureControl::CurrentDpmLevel()
{
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    return wattmode == nullptr ? std::nullopt
                               : std::optional<std::uint32_t>(wattmode->GetCurrentDPMState(0));
}

bool CRegCaptureControl::GetRegistry(const CaptureItemDef& item, std::uint32_t* value)
{
    auto error = Error();
    if (item.id != kRegistryItem) {
        error << "CRegCaptureControl::GetRegistry - item ID indicates not a registry key, id = "
              << item.id << std::endl;
        return false;
    }
    const std::string* name = m_registryMap.NameOf(item.space);
    if (name == nullptr) {
        error << "CRegCaptureControl::GetRegistry - registry ID = " << item.space
              << " not available in curent registry map." << std::endl;
        return false;
    }
    if (!pravik::toolroot::Environment()->QueryRegistryEntry(m_pDevice, name->c_str(), value)) {
        error << "CRegCaptureControl::GetRegistry - failed to retrieve registry key \"" << *name
              << "\"" << std::endl;
        return false;
    }
    return true;
}

std::uint32_t CRegCaptureControl::SampleItem(const CaptureItemDef& item, bool& gpuInfoFailed)
{
    std::uint32_t value = kCaptureFailureValue;
    try {
        if (item.id == kRegisterItem) {
            return ReadRegister(item.space, item.offset);
        }
        if (item.id == kRegistryItem) {
            return GetRegistry(item, &value) ? value : kCaptureFailureValue;
        }
        gpuInfoFailed = !GetGPUInfo(item, &value) || gpuInfoFailed;
    } catch (const std::exception& error) {
        Error() << "CRegCaptureControl::SampleItem() - item id = " << std::dec << item.id
                << " could not be read : " << error.what() << std::endl;
        gpuInfoFailed = gpuInfoFailed || item.id > kRegistryItem;
        value = kCaptureFailureValue;
    }
    return value;
}

bool CRegCaptureControl::RegCaptureTakeOneTimeSample()
{
    bool gpuInfoFailed = false;
    // The block holds a value for every one-time item (sized with the list, from a file or a log).
    for (std::size_t k = 0; k < m_oneTimeItemDefs.size(); ++k) {
        m_oneTimeCaptureItemBuf[capturelog::kValueBlockWords + k] =
            SampleItem(m_oneTimeItemDefs[k], gpuInfoFailed);
    }
    return !gpuInfoFailed;
}

bool CRegCaptureControl::RegCaptureTakeSample()
{
    auto error = Error();
    std::optional<std::uint32_t> level = CurrentDpmLevel();
    if (m_captureItemBuf.empty()) {
        error << "CRegCaptureControl::RegCapturePeriodicSample() - Fatal Error : Capture Item "
                 "buffer not allocated!"
              << std::endl;
        return false;
    }
    if (!m_logWriter.IsOpen() || m_logWriter.Failed()) {
        error << "CRegCaptureControl::RegCaptureTakeSample() - no capture log is open for writing"
              << std::endl;
        return false;
    }
    const std::span<const CaptureItemDef> items(m_vCaptureItemDef);
    std::uint32_t* values = m_captureItemBuf.data() + capturelog::kValueBlockWords;
    for (std::uint32_t passes = 0;; ++passes) {
        for (std::size_t k = 0; k < items.size(); ++k) {
            k += ReadRegisterBurst(*m_pDevice, items.subspan(k), values + k);
            if (k == items.size()) {
                break;
            }
            bool gpuInfoFailed = false;
            m_captureItemBuf[capturelog::kValueBlockWords + k] =
                SampleItem(m_vCaptureItemDef[k], gpuInfoFailed);
            if (gpuInfoFailed) {
                error << "CRegCaptureControl::RegCaptureTakeSample() - Unrecognized/unsupported "
                         "GPU INFO ID = "
                      << std::dec << m_vCaptureItemDef[k].id << std::endl;
            }
        }
        if (!level || CurrentDpmLevel() == level) {
            break;
        }
        if (passes >= kMaxSampleTries) {
            error << "CRegCaptureControl::RegCaptureTakeSample() - time out error" << std::endl;
            return false;
        }
        level = CurrentDpmLevel();
    }
    return AppendSampleRecord();
}

bool CRegCaptureControl::AppendSampleRecord()
{
    m_captureItemBuf[0] = m_sampleCounter;
    m_captureItemBuf[1] = 0;
    m_captureItemBuf[2] = static_cast<std::uint32_t>(m_vCaptureItemDef.size());
    m_sampleRecord.clear();
    capturelog::AppendValueRecord(m_captureItemBuf, m_sampleRecord);
    const bool written = m_logWriter.Write(m_sampleRecord);
    const auto position =
        written ? static_cast<std::int64_t>(m_logWriter.Position()) : std::int64_t{-1};
    Debug() << "CRegCaptureControl::RegCaptureTakeSample() - wrote buffer size = " << std::dec
            << m_nCaptureItemBufSize << ", current file pointer = " << position << std::endl;
    ++m_sampleCounter;
    return written;
}

bool CRegCaptureControl::RegCaptureWriteRegistryMap()
{
    return WriteLogRecord(capturelog::RegistryMapRecord(m_registryMap));
}
