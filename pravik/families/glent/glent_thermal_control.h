#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/thermal_control.h"

// Where an APU's TCC window lies: two configuration dwords of a host-bridge function on bus 0,
// the first taking the 10-bit offset (bit 10 requesting a read), the second the 12-bit data.
struct TccWindowAddress {
    std::uint8_t devfn;
    std::uint32_t offsetRegister;
    std::uint32_t dataRegister;
};

// The thermal control of the Glent APUs: no fan, no board sensor. Sensors 0-7 are the TCEN
// sensors of the TCC window (bit 11 valid, bits 10:0 the code), sensor 8 the GNB temperature
// (MM 0x19E bits 7:0, offset by 49 C). The first TCEN reading or information query sets the
// TCEN power-down disable bit (1) of TCON_CONFIG0 (TCC 0x380) and keeps its previous value for
// RestoreThermalSettings. TCC access is left alone on a chip of ASIC code 51.
class CGlentThermalControl : public CThermalControl {
public:
    static constexpr TccWindowAddress kGlentTccWindow = {0xC5, 0xA4, 0xA8};

    explicit CGlentThermalControl(CGraphicsDevice* device,
                                  const TccWindowAddress& window = kGlentTccWindow);

    // TCON_CONFIG0 as it was before the power-down disable bit was set, once it was.
    virtual void RestoreThermalSettings();
    // (MM 0x19E bits 7:0) - 49.
    double GetRemoteTemperature() override;
    std::uint32_t GetRPMs() override;
    bool GetManualRPMControl() override { return false; }
    // Throws std::runtime_error when switching manual control on.
    bool SetManualRPMControl(bool manual) override;
    std::uint32_t GetFanSpeedSetting() override;
    bool SetFanSpeedSetting(std::uint32_t percent) override;
    std::uint32_t GetThermalSensorCount() override { return 9; }
    bool QueryThermalSensor(std::uint32_t sensor) override { return sensor <= kGnbSensor; }
    double GetThermalSensorReading(std::uint32_t sensor) override;
    bool QueryThermalControlCapability() override { return true; }
    // Items 0-2 the GNB thermal limits (MM 0x1B8), 3-6 the global maximum and thermal-trip
    // records of the TCC window.
    bool GetThermalInfo(std::uint16_t item, std::string& name, std::string& value) override;

    // The 12-bit word at the offset; 0 on a timeout of the valid bit (1000 reads) or a failed
    // access, with a Warning or Error line.
    virtual std::uint32_t ReadTCC(std::uint32_t offset);
    // Writes the word and reads the data register back; a failed access gives an Error line.
    virtual void WriteTCC(std::uint32_t offset, std::uint32_t data);
    // Sets bit 1 of TCON_CONFIG0 once, keeping the value it had.
    virtual void CheckTCENPowerDownDisable();

    // A TCEN code in degrees: code x 0.125 - 49 with the range bit set, else code x 0.08545 - 25.
    static double ConvertTemperature(std::uint32_t code, bool range);

protected:
    static constexpr std::uint32_t kGnbSensor = 8;
    static constexpr std::uint32_t kTconConfig0 = 0x380;

    // ReadTCC and WriteTCC with the owner's class name in their lines, a failed configuration
    // access thrown as std::runtime_error "<owner>::ReadTCC() - ..." or "<owner>::WriteTCC() -
    // ...".
    std::uint32_t ReadTccWord(std::uint32_t offset, const char* owner);
    void WriteTccWord(std::uint32_t offset, std::uint32_t data, const char* owner);
    // Once per control: keeps TCON_CONFIG0, logs "<operation> - current TCON_CONFIG0 = 0x..." and
    // writes it back with the bit set.
    void DisableTconPowerDown(const char* operation, std::uint32_t bit);
    static constexpr std::uint32_t kGnbLimits = 0x1B8;

    // The GNB limits' items 0-2: false for another item.
    static bool GetGnbLimitInfo(std::uint16_t item, std::uint32_t limits, std::string& name,
                                std::string& value);
    // "<value> C" in the stream's default format.
    static std::string Degrees(double value);
    // "TCEN(<tcen>), RS(<rs>)".
    static std::string IdentifierText(std::uint32_t tcen, std::uint32_t rs);
    // The code at the offset converted by the range bit of the TCON_CONFIG0 value.
    double TccTemperature(std::uint32_t codeOffset, std::uint32_t config);

private:
    // The window's data register, or std::runtime_error "<owner><failure>".
    std::uint32_t ReadTccData(const char* owner, const char* failure) const;
    void WriteTccRegister(std::uint32_t reg, std::uint32_t value, const char* owner,
                          const char* failure) const;
    // "TCEN(<bits 5:3>), RS(<bits 2:0>)" of the identifier record at the offset.
    std::string TccIdentifier(std::uint32_t offset);

    TccWindowAddress m_window;
    std::uint32_t m_savedTCONConfig0 = 0;
    bool m_bTCENPowerDownDisabled = false;
    bool m_bTCCAccessDisabled = false;
};
