#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The current monitors of a board's regulators (amperes); the board-chip drivers implement it.
class CCurrentControl {
public:
    // Current-monitor types of the presence flags (HasCurrentDeviceType<t>, t from 1 to 12).
    static constexpr std::size_t kCurrentDeviceTypes = 13;

    CCurrentControl() = default;
    virtual ~CCurrentControl() = default;

    CCurrentControl(const CCurrentControl&) = delete;
    CCurrentControl& operator=(const CCurrentControl&) = delete;

    // The current of a source: 0 VDDC, 1 its second telemetry channel, 2 VDDCI, 3 its second
    // channel; 0.0 in the base.
    virtual double GetCurrent(std::uint32_t /*source*/) { return 0.0; }

    virtual bool HasCurrentDeviceType8() { return m_HasCurrentDeviceType[8]; }
    virtual bool HasCurrentDeviceType7() { return m_HasCurrentDeviceType[7]; }
    virtual bool HasCurrentDeviceType9() { return m_HasCurrentDeviceType[9]; }
    virtual bool HasCurrentDeviceType1() { return m_HasCurrentDeviceType[1]; }
    virtual bool HasCurrentDeviceType2() { return m_HasCurrentDeviceType[2]; }
    virtual bool HasCurrentDeviceType3() { return m_HasCurrentDeviceType[3]; }
    virtual bool HasCurrentDeviceType4() { return m_HasCurrentDeviceType[4]; }
    virtual bool HasCurrentDeviceType5() { return m_HasCurrentDeviceType[5]; }
    virtual bool HasCurrentDeviceType6() { return m_HasCurrentDeviceType[6]; }
    virtual bool HasCurrentDeviceType11() { return m_HasCurrentDeviceType[11]; }
    virtual bool HasCurrentDeviceType10() { return m_HasCurrentDeviceType[10]; }
    virtual bool HasCurrentDeviceType12() { return m_HasCurrentDeviceType[12]; }

protected:
    // Which monitor types the chip detection found, by type number (element 0 is no type).
    std::array<bool, kCurrentDeviceTypes> m_HasCurrentDeviceType{};
};
