#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pravik/board/board_codes.h"
#include "pravik/device/controls/generic_voltage_control.h"
#include "pravik/device/controls/reg_access.h"
#include "pravik/device/controls/vantabios_voltage_objects.h"
#include "pravik/device/controls/voltage_control.h"

class CI2CControl;

// The voltage control of a board whose rails are set by discrete regulators on the GPU's I2C
// lines (or, on two older boards, GPIO VID pins): one regulator driver per rail, chosen once by
// Detect from the video BIOS voltage objects and the board rows of the device's family, and
// every rail operation forwarded to it. Copies made by Clone share the regulators and the
// register accessor, which live as long as any copy.
class CHardwareVoltageControl : public CVoltageControl {
public:
    // The device's registers by dword index, for the GPIO VID regulators.
    class CDevRegAccess : public CRegAccess {
    public:
        explicit CDevRegAccess(CGraphicsDevice* device) : m_pDevice(device) {}

        std::uint32_t RegRead32(std::uint32_t index) override;
        void RegWrite32(std::uint32_t index, std::uint32_t value) override;

    private:
        CGraphicsDevice* m_pDevice;
    };

    // Touches no hardware.
    explicit CHardwareVoltageControl(CGraphicsDevice* device);

    // Chooses and probes the board's regulators; true when a rail has one. Runs once, right
    // after construction.
    bool Detect();

    double GetVDDC() override;
    bool SetVDDC(double volts) override;
    double GetVDDCI() override;
    bool SetVDDCI(double volts) override;
    double GetMVDDC() override;
    bool SetMVDDC(double volts) override;
    double GetMVDDQ() override;
    bool SetMVDDQ(double volts) override;
    bool GetVoltageList(std::uint32_t* list, std::uint32_t* count, std::uint32_t rail) override;
    // The video BIOS regulator id of VDDC, when the table has I2C objects and VDDC is there.
    bool GetVDDCRegulatorType(std::uint8_t* id) override;

    std::unique_ptr<CHardwareVoltageControl> Clone() const;

    // Reads the voltage object table once and creates the regulators of its I2C objects.
    void ReadVoltageObjectInfo();
    // The driver of the object's regulator id on its line and address, kept when it answers.
    std::unique_ptr<CGenericVoltageControl> CreateRegulatorFromObject(
        const vbios_voltage::VoltageObject& object, std::uint32_t output);
    bool TranslateDDCLine(std::uint8_t code, std::uint32_t* line);
    void SetVoltageDeviceTypeFlags(std::uint8_t regulatorId);

private:
    using Regulator = std::shared_ptr<CGenericVoltageControl>;
    // The line of the board rows' regulators unless a row names another.
    static constexpr std::uint32_t kRegulatorLine = 8;
    using Maker = std::function<std::unique_ptr<CGenericVoltageControl>()>;

    CHardwareVoltageControl(const CHardwareVoltageControl& other);

    // A regulator object of the table: its id, line code and address.
    struct RegulatorObject {
        vbios_voltage::VoltageObject object;
        std::uint8_t regulatorId;
    };

    Regulator& RegulatorOf(Rail rail) { return m_Regulators[rail]; }
    double ReadRail(Rail rail);
    bool SetRail(Rail rail, double volts);

    // The board rows (hardware_voltage_control_detect.cpp).
    bool BoardIs(board_codes::BoardRow row) const;
    void ReadBoardCode();
    void DetectVarrow();
    void DetectGorvale();
    void DetectBorrak();
    void DetectOstrel();
    void DetectLumet();
    void DetectNambre();
    void DetectFarvale();
    void DetectQuist();
    void DetectMorvane();
    void DetectDiscreteFamily();
    void DetectOrlin();
    void DetectPashel();
    void DetectKettar();
    void DetectIlvar();
    void DetectIlvarVDDC();
    void DetectBoardPair(const Maker& vddc, const Maker& mvddc);
    void DetectSorlen();
    void Finish();

    // Puts the made regulator on the rail in place of the one it held, with the id when given.
    void Create(Rail rail, const Maker& make, std::optional<std::uint8_t> id = std::nullopt);
    // Creates only on an empty rail.
    void Fill(Rail rail, const Maker& make, std::optional<std::uint8_t> id = std::nullopt);
    // Detect of the rail's regulator; one that does not answer is destroyed. True when the rail
    // has an answering regulator.
    bool Probe(Rail rail);
    // Probe, and on an answer the flags of the rail's regulator id.
    bool ProbeWithIdFlags(Rail rail);
    // Probe, and on an answer the flag of the type.
    bool ProbeWithType(Rail rail, std::uint32_t type);
    void SetType(std::uint32_t type, bool on = true) { m_HasVoltageDeviceType[type] = on; }

    // The maker of an I2C regulator driver over the device's I2C control and the arguments.
    template <class Driver, class... Arguments>
    Maker I2CRegulator(Arguments... arguments);
    Maker VT1165(std::uint8_t address, std::uint32_t line = kRegulatorLine);
    Maker VT1556M(std::uint8_t address);
    Maker CHL8228(std::uint8_t address, std::uint8_t output = 1);
    Maker CHL8214(std::uint8_t address);
    Maker CHL8225(std::uint8_t address);
    Maker IR3564(std::uint8_t address, std::uint8_t output);
    Maker UP6266(std::uint8_t address);
    Maker STL6788A(std::uint8_t address, std::uint32_t line = kRegulatorLine);
    template <class Driver>
    Maker BoardRegulator();
    template <class Driver>
    Maker GpioVIDRegulator();

    // Declared first: the GPIO VID regulators use it while they live.
    std::shared_ptr<CDevRegAccess> m_pRegAccess;
    std::array<Regulator, 4> m_Regulators;
    bool m_bDetected = false;
    bool m_bTableRead = false;
    const std::uint8_t* m_pVoltageObjectInfo = nullptr;
    bool m_bI2CObjectsPresent = false;
    std::array<std::optional<RegulatorObject>, 4> m_I2CObjects;
    std::array<std::uint8_t, 4> m_RegulatorIds{};
    std::string m_BoardCode;
};
