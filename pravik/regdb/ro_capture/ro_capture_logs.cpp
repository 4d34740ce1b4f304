// The CSV logs of a ring-oscillator capture and its single readouts.
#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/regdb/ro_capture_control.h"

namespace {

// 100 MHz in the clock controls' 10 kHz units; an engine clock below 1 MHz reads as no clock.
constexpr std::uint32_t kDefaultClock = 10000;
constexpr std::uint32_t kLowestEngineClock = 100;
constexpr double kLowestVoltage = 0.1;

std::uint32_t DpmState(CGraphicsDevice* device)
{
    CWattmodeControl* wattmode = device->GetWattmodeControl();
    return wattmode == nullptr ? 0 : wattmode->GetCurrentDPMState(0);
}

// The rails' voltages, from the VID voltage control where the voltage control gives none.
void ReadVoltages(CGraphicsDevice* device, double& vddc, double& vddci)
{
    CVoltageControl* voltage = device->GetVoltageControl();
    vddc = voltage == nullptr ? 0.0 : voltage->GetVDDC();
    vddci = voltage == nullptr ? 0.0 : voltage->GetVDDCI();
    if (CVoltageControl* vid = device->GetVIDVoltageControl()) {
        vddc = vddc < kLowestVoltage ? vid->GetVDDC() : vddc;
        vddci = vddci < kLowestVoltage ? vid->GetVDDCI() : vddci;
    }
}

// The temperature of a sensor cut toward zero; 0 without a thermal control or a reading.
long Temperature(CThermalControl* thermal, std::uint32_t sensorId, const char* owner)
{
    if (thermal == nullptr) {
        return 0;
    }
    try {
        const double degrees = std::trunc(thermal->GetThermalSensorReading(sensorId));
        return std::isfinite(degrees) && std::abs(degrees) < 1e9 ? static_cast<long>(degrees) : 0;
    } catch (const std::exception& error) {
        Error() << owner << "::LogUpdate() - no reading of thermal sensor " << std::dec << sensorId
                << " : " << error.what() << std::endl;
        return 0;
    }
}

// A type name from the definition file that is a plain file name.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; });
}

}  // namespace

void CROCaptureControl::ReadClocks(std::uint32_t& engineClock, std::uint32_t& memoryClock,
                                   const std::string& failure)
{
    engineClock = kDefaultClock;
    memoryClock = kDefaultClock;
    CClockControl* clock = m_pDevice->GetClockControl();
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    if (clock == nullptr || !clock->GetClocks(&engine, &memory, ClockGetFlags{1}) ||
        engine < kLowestEngineClock) {
        Error() << failure << std::endl;
        return;
    }
    engineClock = engine;
    memoryClock = memory;
}

bool CROCaptureControl::UpdateROInstanceData(std::uint32_t position)
{
    if (!CheckTypePosition(position, "UpdateROInstanceData")) {
        return false;
    }
    ++m_recordIndex;
    const ROSType& type = m_rosTypes[position];
    PrepareForRODataRead(type.id, type.config_id, type.en_count);
    ReadROData();
    MapBitsToTiles();
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    ReadClocks(engineClock, memoryClock,
               "CROCaptureControl::UpdateROInstanceData() - failed to retrieve current engine and "
               "memory clocks");
    m_tRosen = EnableTime(type, engineClock);
    Debug() << "CROCaptureControl::UpdateROInstanceData() - t_rosen = " << m_tRosen << std::endl;
    return true;
}

double CROCaptureControl::EnableTime(const ROSType& type, std::uint32_t engineClock) const
{
    return (type.en_count + m_layout.enableCountExtra) / (engineClock / 100.0);
}

std::uint32_t CROCaptureControl::GetROSInstanceCount()
{
    Initialize();
    return static_cast<std::uint32_t>(m_roInstanceOrder.size());
}

bool CROCaptureControl::GetROInstanceInfo(std::uint32_t index, std::int32_t* id, std::string& name,
                                          double* x, double* y)
{
    Initialize();
    if (index >= m_roInstanceOrder.size()) {
        Error() << "CROCaptureControl::GetROInstanceInfo() - index = " << std::dec << index
                << " out of range" << std::endl;
        return false;
    }
    const ROInstance& instance = m_roInstances[m_roInstanceOrder[index]];
    *id = instance.id;
    name = instance.name;
    *x = instance.x;
    *y = instance.y;
    return true;
}

bool CROCaptureControl::GetROInstanceData(std::uint32_t index, bool raw, double* value)
{
    Initialize();
    auto error = Error();
    if (index >= m_roInstanceOrder.size()) {
        error << "CROCaptureControl::GetROInstanceData() - index = " << index << " out of range"
              << std::endl;
        return false;
    }
    std::uint32_t count = 0;
    if (!GetTileValue(m_roInstances[m_roInstanceOrder[index]].name, &count)) {
        error << "CROCaptureControl::GetROInstanceData() - cannot obtain RO data at index = "
              << index << std::endl;
        return false;
    }
    if (!raw && m_tRosen <= 0.0) {
        error << "CROCaptureControl::GetROInstanceData() - no readout gave the enable time, no "
                 "frequency at index = "
              << index << std::endl;
        return false;
    }
    *value = raw ? count : count / m_tRosen;
    return true;
}

std::string CROCaptureControl::LogPathOf(const ROSType& type) const
{
    if (!IsPlainFileName(type.name)) {
        return std::string();
    }
    return (m_outputDirectory.empty() ? std::string(".") : m_outputDirectory) + "/" + type.name +
           ".csv";
}

bool CROCaptureControl::LogReset()
{
    Initialize();
    auto error = Error();
    std::string header = std::string("index,sclk,mclk,vddc,vddci,vddc current,") +
                         m_layout.temperatureColumns +
                         ",ms time start, ms time end, real time start";
    for (const std::uint32_t listed : m_roInstanceOrder) {
        header += "," + m_roInstances[listed].name;
    }
    header += "\n";
    for (ROSType& type : m_rosTypes) {
        if (!type.enabled) {
            continue;
        }
        const std::string path = LogPathOf(type);
        if (path.empty()) {
            error << m_layout.owner
                  << "::LogReset() - refused output file name for ROS type = " << type.name
                  << std::endl;
            return false;
        }
        type.log = std::make_unique<pravik::platform::OutputFile>();
        if (!type.log->Open(path, nullptr) || !type.log->Write(header)) {
            error << m_layout.owner
                  << "::LogReset() - failed to open output file for ROS type = " << type.name
                  << std::endl;
            type.log.reset();
            return false;
        }
    }
    m_recordIndex = 0;
    return true;
}

bool CROCaptureControl::LogFlush()
{
    Initialize();
    for (ROSType& type : m_rosTypes) {
        if (!type.enabled) {
            continue;
        }
        if (!type.log) {
            Error() << "CROCaptureControl::LogFlush() - pOFS is NULL for " << type.name
                    << std::endl;
            return false;
        }
        if (!type.log->Flush()) {
            Error() << "CROCaptureControl::LogFlush() - cannot write the log of ROS type = "
                    << type.name << std::endl;
            return false;
        }
    }
    return true;
}

bool CROCaptureControl::LogClose()
{
    Initialize();
    bool closed = true;
    for (ROSType& type : m_rosTypes) {
        if (!type.enabled) {
            continue;
        }
        if (!type.log) {
            Error() << "CROCaptureControl::LogClose() - pOFS is NULL for " << type.name
                    << std::endl;
            return false;
        }
        if (!type.log->Close()) {
            Error() << "CROCaptureControl::LogClose() - cannot write the log of ROS type = "
                    << type.name << std::endl;
            closed = false;
        }
        type.log.reset();
    }
    return closed;
}

CROCaptureControl::Conditions CROCaptureControl::ReadConditions()
{
    Conditions conditions;
    ReadVoltages(m_pDevice, conditions.vddc, conditions.vddci);
    CCurrentControl* current = m_pDevice->GetCurrentControl();
    conditions.current = current == nullptr ? 0.0 : current->GetCurrent(0);
    CThermalControl* thermal = m_pDevice->GetThermalControl();
    for (const std::uint32_t sensor : m_layout.sensors) {
        conditions.temperatures.push_back(Temperature(thermal, sensor, m_layout.owner));
    }
    return conditions;
}

bool CROCaptureControl::LogUpdate(const std::string& realTime)
{
    Initialize();
    const std::string owner = m_layout.owner;
    ++m_recordIndex;
    bool written = true;
    for (ROSType& type : m_rosTypes) {
        if (!type.enabled) {
            continue;
        }
        if (!type.log) {
            Error() << owner << "::LogUpdate() - pOFS is NULL for ROS type " << type.name
                    << std::endl;
            continue;
        }
        const std::uint32_t before = DpmState(m_pDevice);
        const Conditions conditions = ReadConditions();
        std::uint32_t engineClock = 0;
        std::uint32_t memoryClock = 0;
        ReadClocks(engineClock, memoryClock,
                   owner + "::LogUpdate() - failed to retrieve current engine and memory clocks");
        const std::uint32_t start = m_pDevice->GetMeasuredClock() / 1000;
        PrepareForRODataRead(type.id, type.config_id, type.en_count);
        ReadROData();
        const std::uint32_t end = m_pDevice->GetMeasuredClock() / 1000;
        const std::uint32_t after = DpmState(m_pDevice);
        if (after != before) {
            Error() << owner
                    << "::LogUpdate() - DPM state switching detected, skipping "
                       "collected RO data "
                       "records : old state = "
                    << std::dec << before << ", new_state = " << after << std::endl;
            continue;
        }
        std::ostringstream record;
        record << m_recordIndex << "," << engineClock / 100.0 << "," << memoryClock / 100.0 << ","
               << conditions.vddc << "," << conditions.vddci << "," << conditions.current;
        for (const long temperature : conditions.temperatures) {
            record << "," << temperature;
        }
        record << "," << start << "," << end << "," << realTime;
        MapBitsToTiles();
        m_tRosen = EnableTime(type, engineClock);
        Debug() << owner << "::LogUpdate() - t_rosen = " << m_tRosen << std::endl;
        for (const std::uint32_t listed : m_roInstanceOrder) {
            const ROInstance& instance = m_roInstances[listed];
            std::uint32_t count = 0;
            if (!GetTileValue(instance.name, &count)) {
                Error() << owner << "::LogUpdate() - cannot find RO data for : " << instance.name
                        << std::endl;
            }
            record << ",";
            if (m_frequencyFormat) {
                record << count / m_tRosen;
            } else {
                record << count;
            }
        }
        record << "\n";
        written = type.log->Write(record.str()) && written;
    }
    return written;
}
