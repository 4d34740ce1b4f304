#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/generic_voltage_control.h"

class CRegAccess;

// A regulator whose VID inputs hang on GPU GPIO pins: a voltage becomes the VID of the nearest
// table entry, driven onto the pins through the GPU's GPIO output registers, and the pins'
// input registers give it back. The board classes give the pins, the table, the mask of the
// pins' bits and the writes that finish a VID change. The register accessor is not owned;
// there is no chip to detect.
class CVIDVolt : public CGenericVoltageControl {
public:
    ~CVIDVolt() override;

    bool SetVolt(double volts) override;
    bool GetVolt(double* volts) override;
    bool Detect() override { return true; }
    using CGenericVoltageControl::GetVoltageList;
    virtual bool SetVID(std::uint32_t vid);
    virtual std::uint32_t GetVID();
    virtual std::uint32_t GetVIDPinCount();
    virtual bool GetVoltageList(std::uint32_t* /*millivolts*/, std::uint32_t* /*count*/,
                                std::uint32_t)
    {
        return false;
    }

protected:
    // One pin in VID bit order: the bit it carries now and where it is driven and read.
    struct Pin {
        std::uint32_t value;
        std::uint32_t outputRegister;  // dword indices
        std::uint32_t outputBit;
        std::uint32_t inputRegister;
        std::uint32_t inputBit;
        std::string name;
    };
    struct Entry {
        std::uint32_t vid;
        double volts;
    };

    // logPrefix starts every log line, e.g. "CVIDVoltIlvar::".
    CVIDVolt(CRegAccess* access, const char* logPrefix);

    void AddPin(const char* name, std::uint32_t outputRegister, std::uint32_t outputBit,
                std::uint32_t inputRegister, std::uint32_t inputBit);
    void FillTable(const std::vector<double>& volts);
    void LogPins() const;
    void ListTable(std::uint32_t* millivolts, std::uint32_t* count) const;
    // The board's writes after the pins' output registers have their new values.
    virtual void FinishVIDWrite() = 0;

    CRegAccess* m_pRegAccess;
    std::vector<Pin> m_Pins;
    std::vector<Entry> m_VIDTable;
    std::uint32_t m_PinMask = 0;

private:
    bool WriteVID();
    bool ReadVID();

    const char* m_LogPrefix;
};
