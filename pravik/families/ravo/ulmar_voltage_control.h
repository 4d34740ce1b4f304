#pragma once

#include <cstdint>
#include <memory>

#include "pravik/device/controls/reg_access.h"
#include "pravik/device/controls/vantabios_voltage_control.h"

class CADS1112;
class CGenericVoltageControl;

// The voltage control of the Ulmar chips: the video BIOS voltage control, and on the Fasko
// boards with their own regulator (every Fasko id but 0x950F) the core voltage set through the
// GPIO-VID regulator and the core and memory voltages measured by an ADS1112 converter on I2C
// line 4 (input 3 VDDC, input 1 MVDDC). A converter that does not answer is dropped.
class CUlmarVoltageControl : public CVANTABIOSVoltageControl {
public:
    // The regulator's register access through the device, each access on the Debug stream.
    class CDevRegAccess : public CRegAccess {
    public:
        explicit CDevRegAccess(CGraphicsDevice* device) : m_pDevice(device) {}

        std::uint32_t RegRead32(std::uint32_t index) override;
        void RegWrite32(std::uint32_t index, std::uint32_t value) override;

    private:
        CGraphicsDevice* m_pDevice;
    };

    explicit CUlmarVoltageControl(CGraphicsDevice* device);
    ~CUlmarVoltageControl() override;

    // The converter's input 3, else the regulator's voltage (0.0 when it cannot be read), else
    // the video BIOS voltage.
    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    // The converter's input 1, else the video BIOS voltage.
    double GetMVDDC() override;

    bool HasRegulator() const { return m_pRegulator != nullptr; }
    bool HasConverter() const { return m_pConverter != nullptr; }

private:
    // The accessor outlives the regulator that holds it.
    CDevRegAccess m_RegAccess;
    std::unique_ptr<CGenericVoltageControl> m_pRegulator;
    std::unique_ptr<CADS1112> m_pConverter;
};
