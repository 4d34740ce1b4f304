#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "pravik/device/controls/vantabios_voltage_objects.h"
#include "pravik/device/controls/voltage_control.h"

// The four rails of a board whose video BIOS voltage object table has content revision 2:
// GPIO objects of the second layout, each with a table of VID codes and their millivolts.
// Built by a family after the image has been read; the construction runs the SetVoltage
// command table for VDDC codes the table lists twice.
class CVANTABIOSVIDVoltageControlV2 : public CVoltageControl {
public:
    explicit CVANTABIOSVIDVoltageControlV2(CGraphicsDevice* device);

    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    double GetVDDCI() override;
    bool SetVDDCI(double volts) override;
    double GetMVDDC() override;
    bool SetMVDDC(double volts) override;
    double GetMVDDQ() override;
    bool SetMVDDQ(double volts) override;
    double GetMaxVDDC(std::uint32_t voltageId) override;
    bool GetVDDCVID(std::uint32_t* vid) override;
    bool GetVoltageList(std::uint32_t* list, std::uint32_t* count, std::uint32_t rail) override;

    // A GPIO object of the second layout: the control block and its code table.
    struct VoltageObject {
        vbios_voltage::GpioControlBlock control;
        struct Entry {
            std::uint16_t code;
            std::uint16_t millivolts;
        };
        std::vector<Entry> entries;
    };

    virtual bool GetVIDSetting(const VoltageObject* object, std::uint32_t* vid);

private:
    // A rail's object and code map, by the rails of the operations.
    struct RailState {
        std::optional<VoltageObject> object;
        std::map<std::uint32_t, std::uint32_t> levels;
    };

    void ReadTable();
    void BuildMap(Rail rail);
    double GetVoltageSetting(const VoltageObject* object);
    bool SetVoltageSetting(const VoltageObject* object, double volts);
    // The rail of a table voltage type, or none.
    RailState* RailOfType(std::uint8_t voltageType);
    double GetRail(Rail rail);
    bool SetRail(Rail rail, double volts);

    bool m_bUseVantaVoltageObjectTable = false;
    std::array<RailState, 4> m_Rails;
};
