#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CGraphicsDevice;

// The current monitors of a board's regulators (amperes); the board-chip drivers implement it.
// Each control finds its sensing chip once, in its constructor, and sets the supported flag
// and the capability flag that names the chip.
class CCurrentControl {
public:
    // Flags of the monitor types (HasCurrentDeviceType<t>, t from 1 to 11; element 12 the spare
    // monitor, element 0 no type).
    static constexpr std::size_t kCurrentDeviceTypes = 13;
    static constexpr std::size_t kSpareCurrentDevice = 12;

    // The rails GetCurrent reads: the core rail, its second telemetry channel, the I/O rail
    // and its second channel.
    enum Source : std::uint32_t {
        kVDDC = 0,
        kVDDCSecondChannel = 1,
        kVDDCI = 2,
        kVDDCISecondChannel = 3,
    };

    explicit CCurrentControl(CGraphicsDevice* device) : m_pDevice(device) {}
    virtual ~CCurrentControl() = default;

    CCurrentControl(const CCurrentControl&) = delete;
    CCurrentControl& operator=(const CCurrentControl&) = delete;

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
    virtual bool HasSpareCurrentDevice() { return m_HasCurrentDeviceType[kSpareCurrentDevice]; }
    // Amperes on the source's rail; 0.0 when the control cannot read one.
    virtual double GetCurrent(std::uint32_t source) = 0;
    // Writes at most size bytes of the chip's firmware text, NUL-terminated.
    virtual void GetFirmwareVersion(char* text, std::uint32_t size);
    virtual bool IsSupported() { return m_bSupported; }

protected:
    CGraphicsDevice* m_pDevice;
    bool m_bSupported = false;
    // Which monitor types the chip detection found, by type number.
    std::array<bool, kCurrentDeviceTypes> m_HasCurrentDeviceType{};
};
