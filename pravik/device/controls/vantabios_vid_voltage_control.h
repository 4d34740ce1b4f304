#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "pravik/device/controls/vantabios_voltage_objects.h"
#include "pravik/device/controls/voltage_control.h"

// The core voltage (VDDC) of a board whose video BIOS describes it with a GPIO object of the
// first voltage-object layout: VID pins of one GPIO register, and a base level, a step and a
// list of VID codes per level (or, without a list, a formula). Built by a family after the
// image has been read; the construction reads no hardware.
class CVANTABIOSVIDVoltageControl : public CVoltageControl {
public:
    explicit CVANTABIOSVIDVoltageControl(CGraphicsDevice* device);

    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    // The maximum VDDC of the fitted chip, from the SetVoltage command table.
    double GetMaxVDDC(std::uint32_t voltageId) override;
    bool GetVDDCVID(std::uint32_t* vid) override;
    // Rail 0 only: the VID map's levels in VID order.
    bool GetVoltageList(std::uint32_t* list, std::uint32_t* count, std::uint32_t rail) override;

    virtual bool GetVIDSetting(const vbios_voltage::FormulaObject* object, std::uint32_t* vid);

private:
    double GetVoltageSetting(const vbios_voltage::FormulaObject* object);
    bool SetVoltageSetting(const vbios_voltage::FormulaObject* object, double volts);
    // The VID the formula gives for a target, when at most 32 steps reach it.
    std::optional<std::uint32_t> FormulaVID(const vbios_voltage::FormulaObject& object,
                                            std::uint32_t target);
    void ReadTable();
    void BuildMap();

    bool m_bUseVantaVoltageObjectTable = false;
    std::optional<vbios_voltage::FormulaObject> m_VDDCObject;
    std::map<std::uint32_t, std::uint32_t> m_VIDToVDDC;
};
