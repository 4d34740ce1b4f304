#pragma once

#include <array>
#include <cstdint>

#include "pravik/device/controls/device_control.h"

// Reads and sets the supply voltages of a device (volts; currents in amperes). The base
// refuses quietly (0.0, false, outputs untouched), except the two VDDNB operations, which
// throw std::runtime_error; the order of the operations is fixed.
class CVoltageControl : public CDeviceControl {
public:
    // Rails of the operations that take one.
    enum Rail : std::uint32_t { kRailVDDC = 0, kRailVDDCI = 1, kRailMVDDC = 2, kRailMVDDQ = 3 };
    // Regulator types of the presence flags (HasVoltageDeviceType<t>).
    static constexpr std::size_t kVoltageDeviceTypes = 13;

    using CDeviceControl::CDeviceControl;

    virtual double GetVDDC() { return 0.0; }
    virtual double GetVDDCCurrent() { return 0.0; }
    virtual bool SetVDDC(double /*volts*/) { return false; }
    virtual double GetVDDCI() { return 0.0; }
    virtual double GetVDDCICurrent() { return 0.0; }
    virtual bool SetVDDCI(double /*volts*/) { return false; }
    virtual double GetMVDDC() { return 0.0; }
    virtual bool SetMVDDC(double /*volts*/) { return false; }
    virtual double GetMVDDQ() { return 0.0; }
    virtual bool SetMVDDQ(double /*volts*/) { return false; }
    virtual double GetMaxVDDC(std::uint32_t /*voltageId*/) { return 0.0; }
    virtual double GetLeakageVDDC(std::uint32_t /*voltageId*/) { return 0.0; }
    virtual double GetVDDNB(std::uint32_t flags);
    virtual bool SetVDDNB(double volts, std::uint32_t flags);
    virtual bool GetVDDCVID(std::uint32_t* /*vid*/) { return false; }
    // The rail's settable levels in millivolts from list[0] on; the caller has room for 255.
    virtual bool GetVoltageList(std::uint32_t* /*list*/, std::uint32_t* /*count*/,
                                std::uint32_t /*rail*/)
    {
        return false;
    }
    virtual bool GetVDDCRegulatorType(std::uint8_t* /*type*/) { return false; }
    virtual bool GetVoltageTable(char* /*text*/, std::uint32_t /*size*/, std::uint32_t /*rail*/)
    {
        return false;
    }
    virtual bool HasVoltageDeviceType6() { return m_HasVoltageDeviceType[6]; }
    virtual bool HasVoltageDeviceType5() { return m_HasVoltageDeviceType[5]; }
    virtual bool HasVoltageDeviceType7() { return m_HasVoltageDeviceType[7]; }
    virtual bool HasOtherVoltageDevice() { return m_bHasOtherVoltageDevice; }
    virtual bool HasVoltageDeviceType0() { return m_HasVoltageDeviceType[0]; }
    virtual bool HasVoltageDeviceType1() { return m_HasVoltageDeviceType[1]; }
    virtual bool HasVoltageDeviceType2() { return m_HasVoltageDeviceType[2]; }
    virtual bool HasVoltageDeviceType3() { return m_HasVoltageDeviceType[3]; }
    virtual bool HasVoltageDeviceType4() { return m_HasVoltageDeviceType[4]; }
    virtual bool HasVoltageDeviceType8() { return m_HasVoltageDeviceType[8]; }
    virtual bool HasVoltageDeviceType9() { return m_HasVoltageDeviceType[9]; }
    virtual bool HasVoltageDeviceType10() { return m_HasVoltageDeviceType[10]; }
    virtual bool HasVoltageDeviceType11() { return m_HasVoltageDeviceType[11]; }
    virtual bool HasVoltageDeviceType12() { return m_HasVoltageDeviceType[12]; }
    // 0 for the Glent family, 1 for Calvik, Yarrel and Tezlin, 2 elsewhere.
    virtual std::uint32_t GetGNBVoltageInterface() { return 2; }
    virtual bool GetGNBVoltageRequest(std::uint32_t /*requestId*/, std::uint32_t* /*vid*/,
                                      double* /*volts*/, bool* /*firstState*/,
                                      bool* /*secondState*/)
    {
        return false;
    }
    virtual bool SetGNBVoltageRequest(std::uint32_t /*requestId*/, std::uint32_t /*vid*/,
                                      std::uint32_t, bool /*forced*/)
    {
        return false;
    }
    virtual bool GNBVoltage2BitVIDSupported() { return false; }
    virtual bool GetGNBVoltageLevel(std::uint32_t /*level*/, double* /*volts*/) { return false; }
    virtual bool SetGNBVoltageLevel(std::uint32_t /*level*/, double /*volts*/) { return false; }
    virtual bool ApplyGNBVoltageLevel(std::uint32_t /*level*/) { return false; }
    virtual bool GetGNBVoltageFromCNB(double* /*volts*/) { return false; }
    virtual bool SetGNBVoltageFromCNB(double /*volts*/) { return false; }
    virtual bool GetGNBVoltageIDMax(std::uint32_t* /*highestVid*/) { return false; }
    virtual bool GetGNBVoltageFromID(std::uint32_t /*vid*/, double* /*volts*/) { return false; }
    virtual bool VoltToSVID(double /*volts*/, std::uint32_t* /*vid*/) { return false; }
    // The memory-voltage look-up file of a serial-VID regulator.
    virtual bool LoadMVDDLookupTable(const char* /*fileName*/) { return false; }

    // The rails this control reads and writes, which derived controls find while they build.
    bool VDDCSupported = false;
    bool VDDCISupported = false;
    bool MVDDCSupported = false;
    bool MVDDQSupported = false;
    bool VDDNBSupported = false;
    // Capabilities 4 to 7 of the exported capability query, which no control of the library
    // has; a family that gains one sets its flag.
    std::array<bool, 4> FurtherCapabilities{};

protected:
    // The supported flag of the rail.
    bool& RailSupported(Rail rail);

    // Which regulator types the board detection found.
    std::array<bool, kVoltageDeviceTypes> m_HasVoltageDeviceType{};
    bool m_bHasOtherVoltageDevice = false;
};
