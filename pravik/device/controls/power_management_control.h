#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/device/controls/device_control.h"

// Clock and power gating, power numbers, BAPM parameters and power levels of a device, and the
// power-management registers its family lists. Block, power-number, entity and parameter ids
// are the families'. The base answers as a device without any of them (false, 0, 0.0 or
// nothing, outputs untouched); the order of the operations is fixed.
class CPowerManagementControl : public CDeviceControl {
public:
    class CRegister;

    // A bit field of a register; kind is an attribute handed out unchanged.
    class CField {
    public:
        CField(CRegister* owner, std::string name, std::uint32_t kind, std::uint32_t firstBit,
               std::uint32_t lastBit);

        std::string m_name;
        std::uint32_t m_kind;
        std::uint32_t m_firstBit;
        std::uint32_t m_lastBit;
        CRegister* m_pOwner;
    };

    // A register with its value (as last read or to be written) and its fields, which it owns.
    class CRegister {
    public:
        CRegister(CGraphicsDevice* device, std::string name);
        virtual ~CRegister();
        CRegister(const CRegister&) = delete;
        CRegister& operator=(const CRegister&) = delete;

        virtual bool Read() = 0;
        virtual bool Write() = 0;

        // Throws std::runtime_error for an index at or past the field count.
        CField* GetField(std::uint32_t index);
        void AddField(std::unique_ptr<CField> field);
        std::uint32_t GetFieldCount() const { return static_cast<std::uint32_t>(m_fields.size()); }
        const std::string& GetName() const { return m_name; }
        std::vector<std::uint32_t>& GetValues() { return m_values; }

    protected:
        std::vector<std::uint32_t> m_values{0};
        std::string m_name;
        CGraphicsDevice* m_pDevice;
        std::vector<std::unique_ptr<CField>> m_fields;
    };

    using CDeviceControl::CDeviceControl;

    virtual bool QueryClockGating(std::uint32_t /*block*/) { return false; }
    virtual bool QueryClockGatingControl(std::uint32_t /*block*/) { return false; }
    virtual bool GetClockGatingStatus(std::uint32_t /*block*/) { return false; }
    virtual void SetClockGatingControl(std::uint32_t /*block*/, std::uint32_t /*enable*/) {}
    virtual bool QueryPowerGating(std::uint32_t /*block*/) { return false; }
    virtual bool QueryPowerGatingControl(std::uint32_t /*block*/) { return false; }
    virtual bool QueryPowerGatingState(std::uint32_t /*block*/) { return false; }
    virtual bool QueryPowerGatingCount(std::uint32_t /*block*/) { return false; }
    virtual bool GetPowerGatingStatus(std::uint32_t /*block*/) { return false; }
    // False when the block's power gating cannot be switched; the base takes and ignores it.
    virtual bool SetPowerGatingControl(std::uint32_t /*block*/, std::uint32_t /*enable*/)
    {
        return true;
    }
    virtual bool GetPowerGatingState(std::uint32_t /*block*/) { return false; }
    virtual std::uint32_t GetPowerGatingCount(std::uint32_t /*block*/) { return 0; }
    virtual bool QueryPowerNumber(std::uint32_t /*id*/) { return false; }
    virtual bool GetPowerNumber(std::uint32_t /*id*/, std::uint32_t* /*value*/) { return false; }
    virtual bool QueryBAPMEntity(std::uint32_t /*entity*/) { return false; }
    virtual bool QueryBAPMParameter(std::uint32_t /*parameter*/) { return false; }
    virtual double GetVoltBAPMParameter(std::uint32_t /*entity*/, std::uint32_t /*parameter*/)
    {
        return 0.0;
    }
    virtual double ConvertSMUReg(std::uint32_t /*value*/, std::uint32_t /*conversion*/)
    {
        return 0.0;
    }
    virtual bool HasWattmodeControl() { return false; }
    virtual bool SetPowerLevel(std::uint32_t /*level*/) { return false; }
    virtual bool GetPowerLevel(std::uint32_t* /*level*/) { return false; }
    virtual bool GetCurrentPowerLevel(std::uint32_t* /*level*/) { return false; }

    // Field values within a register: refused here; a family that needs them supplies its own.
    virtual bool GetRegFieldValue(CField* /*field*/, std::uint32_t* /*value*/) { return false; }
    virtual bool SetRegFieldValue(CField* /*field*/, std::uint32_t /*value*/) { return false; }

    // The registers in the order the exported register functions index them; null past them.
    std::uint32_t GetRegisterCount() const
    {
        return static_cast<std::uint32_t>(m_registers.size());
    }
    CRegister* GetRegister(std::uint32_t index);

protected:
    std::vector<std::unique_ptr<CRegister>> m_registers;
};
